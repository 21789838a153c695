#!/usr/bin/env bash
# What --plot costs: a run of LINES lines x 16 channels (scaled, means
# removed) with and without it, in the same session: wall time (best and
# median of RUNS, memory warmed before each), peak memory, and the share of
# the run's instructions the picture takes (write_plot_file with all it
# calls, callgrind, at a tenth of the lines).
#
#   bench/plot.sh [LINES [RUNS]]   (default 1000000 5)
set -euo pipefail
lines=${1:-1000000}
runs=${2:-5}
channels=16
# shellcheck source=bench/common.sh
source "$(dirname "$0")/common.sh"

answers() {
  printf '%s out %d 1 1 1' "$1" "$channels"
  for ((k = 1; k <= channels; k++)); do printf ' %d.5' "$((k * 10))"; done
  printf ' 1 2\n'
}

# "seconds kib" of a run on file $1, options after.
measure() {
  local file=$1 start end
  shift
  answers "$file" > answers.txt
  # Outputs that replace older ones cost the kernel their pages: none there.
  rm -f out.*
  warm
  start=$(date +%s%N)
  /usr/bin/time -f '%M' -o time.txt "$bin" "$@" < answers.txt > /dev/null
  end=$(date +%s%N)
  echo "$(awk -v a="$start" -v b="$end" 'BEGIN {printf "%.4f", (b - a) / 1e9}') $(cat time.txt)"
}

"$tools/make_input" "$lines" "$channels" 2 > big.txt
declare -A seconds memory
for ((r = 0; r < runs; r++)); do
  # Alternated, so that a slow spell of the VM falls on both.
  for variant in plain plot; do
    options=()
    [ "$variant" = plot ] && options=(--plot)
    read -r s kib < <(measure big.txt "${options[@]}")
    seconds[$variant]+="$s "
    memory[$variant]=$kib
  done
done

echo "== $lines lines x $channels channels, $runs runs each"
printf '%-8s %9s %9s %10s\n' run "best s" "median s" "peak MiB"
for variant in plain plot; do
  printf '%-8s %9.3f %9.3f %10d\n' "$variant" \
    "$(tr ' ' '\n' <<< "${seconds[$variant]}" | grep . | best)" \
    "$(tr ' ' '\n' <<< "${seconds[$variant]}" | grep . | median)" \
    "$((memory[$variant] / 1024))"
done
plain=$(tr ' ' '\n' <<< "${seconds[plain]}" | grep . | median)
plot=$(tr ' ' '\n' <<< "${seconds[plot]}" | grep . | median)
echo "median with --plot: $(awk -v a="$plot" -v b="$plain" 'BEGIN {printf "%.3f", a / b}')x the run without"
ls -l out.svg | awk '{print "picture: " $5 " bytes"}'

small=$((lines / 10))
head -n $((small + 2)) big.txt > small.txt
answers small.txt > answers.txt
valgrind --tool=callgrind --callgrind-out-file=cg.out "$bin" --plot < answers.txt > /dev/null 2>&1
total=$(callgrind_annotate cg.out 2> /dev/null | awk '/PROGRAM TOTALS/ {gsub(",", "", $1); print $1; exit}')
picture=$(callgrind_annotate --inclusive=yes cg.out 2> /dev/null |
  awk '/write_plot_file/ {gsub(",", "", $1); print $1; exit}')
echo "instructions at $small lines: $total in all, $picture for the picture ($(awk -v a="$picture" -v b="$total" 'BEGIN {printf "%.1f", 100 * a / b}') %), $(awk -v a="$picture" -v n="$((small * channels))" 'BEGIN {printf "%.1f", a / n}') a value"
