#!/usr/bin/env bash
# A batch of full-size recordings, as a lab converts them: six recordings
# of 1,000,000 lines x 16 channels converted one at a time and two at a
# time, beside the I/O floor of the same batch (each recording read once
# and as many bytes as chansep writes written into 16 files), measured in
# the same run. Prints files per second and CPU seconds per file (user +
# system) for both, medians and best runs.
#
#   bench/batch.sh [RUNS]     (default 3 runs of each; needs ~4.5 GB in $TMPDIR)
#
# Before each timed batch, 2 GB of memory is touched and freed (untimed),
# as bench/run.sh does and for the same reason: this VM gives freed memory
# back to its host, and a command that gets such pages pays a host fault per
# page. CHANSEP_BENCH_WARM=0 times without it.
set -euo pipefail
runs=${1:-3}
files=6
# shellcheck source=bench/common.sh
source "$(dirname "$0")/common.sh"

# The recordings, each in a folder of its own with its answers: scaling on,
# a factor per channel, means removed, two header lines.
"$tools/make_input" 1000000 16 2 > input.txt
for ((i = 1; i <= files; i++)); do
  mkdir "r$i"
  cp input.txt "r$i/input.txt"
  {
    printf 'input.txt out 16 1 1 1'
    for ((k = 1; k <= 16; k++)); do printf ' %s' "$((k * 10)).5"; done
    printf ' 1 2\n'
  } > "r$i/answers.txt"
done
rm input.txt
(cd r1 && "$bin" --no-wait < answers.txt > /dev/null)
out_bytes=$(cat r1/out.[0-9]* | wc -c)
in_bytes=$(stat -c %s r1/input.txt)

# One recording converted, or its I/O floor, in folder $1.
convert_one() { (cd "$1" && "$bin" --no-wait < answers.txt > /dev/null); }
floor_one() {
  (cd "$1" && "$tools/io_floor" read input.txt && "$tools/io_floor" write "$out_bytes" 16 floor)
}
export -f convert_one floor_one
export bin tools out_bytes

# Runs `what` (convert_one or floor_one) over the folders, `parallel` at a
# time, and prints "wall_seconds cpu_seconds" of the whole batch (the CPU
# of every process it waited for).
batch() {
  local what=$1 parallel=$2
  rm -f r*/out.* r*/floor.*
  sync
  warm
  local start end
  start=$(date +%s%N)
  /usr/bin/time -f '%U %S' -o "$work/time" \
    bash -c "printf 'r%d\n' \$(seq $files) | xargs -P $parallel -I{} bash -c '$what {}'"
  end=$(date +%s%N)
  awk -v a="$start" -v b="$end" -v t="$(cat "$work/time")" \
    'BEGIN {split(t, c, " "); printf "%.4f %.4f\n", (b - a) / 1e9, c[1] + c[2]}'
}

echo "machine: $(nproc) cores, $(awk '/MemTotal/ {printf "%.0f GiB", $2/1048576}' /proc/meminfo)"
echo "$files recordings of 1,000,000 lines x 16 channels: $((in_bytes / 1000000)) MB in, $((out_bytes / 1000000)) MB out each"
for parallel in 1 2; do
  : > ours_wall; : > ours_cpu; : > floor_wall; : > floor_cpu
  for ((i = 1; i <= runs; i++)); do
    read -r w c < <(batch floor_one "$parallel")
    echo "$w" >> floor_wall; echo "$c" >> floor_cpu
    read -r w c < <(batch convert_one "$parallel")
    echo "$w" >> ours_wall; echo "$c" >> ours_cpu
  done
  echo
  echo "== $parallel at a time, $runs runs"
  for who in ours floor; do
    name=$([ "$who" = ours ] && echo "chansep  " || echo "I/O floor")
    awk -v n="$files" -v name="$name" -v mw="$(median < ${who}_wall)" -v bw="$(best < ${who}_wall)" \
      -v mc="$(median < ${who}_cpu)" -v bc="$(best < ${who}_cpu)" 'BEGIN {
        printf "%s  %.2f files/s (best %.2f)   CPU %.3f s a file (best %.3f)\n",
          name, n / mw, n / bw, mc / n, bc / n }'
  done
  awk -v a="$(median < ours_wall)" -v b="$(median < floor_wall)" \
    -v c="$(median < ours_cpu)" -v d="$(median < floor_cpu)" \
    'BEGIN {printf "ratio to the floor: %.2f in time, %.2f in CPU (medians)\n", a / b, c / d}'
done
