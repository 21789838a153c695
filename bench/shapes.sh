#!/usr/bin/env bash
# The number shapes real exporters write, against the canonical layout in
# the same run: instructions a field to read (read_data_lines with all it
# calls, callgrind: exact, free of this VM's timing noise, divided by the
# fields a line holds) at LINES lines, and the wall time a file of TIMED
# lines takes (best and median of RUNS, memory warmed and the outputs of
# the run before removed before each).
#
#   bench/shapes.sh [LINES [TIMED [RUNS]]]   (default 100000 1000000 5)
#
# bench/make_shapes.cpp says what each shape holds.
set -euo pipefail
lines=${1:-100000}
timed=${2:-1000000}
runs=${3:-5}
# shellcheck source=bench/common.sh
source "$(dirname "$0")/common.sh"

# name | options | channels | fields a line holds
shapes=(
  "canonical||16|18"
  "phone|--no-index --delimiter=,|4|5"
  "counts|--no-index --delimiter=, --time-unit=ms|6|7"
  "epoch|--no-index --delimiter=, --time-unit=ms --relative-time|3|4"
  "repr||4|6"
  "exponent||4|6"
  "comma|--no-index --delimiter=; --decimal-comma|4|5"
  "clock|--no-index --delimiter=,|3|4"
  "mixed||16|18"
)

# Writes shape $1 at $2 lines into $3.
make() {
  if [ "$1" = canonical ]; then
    "$tools/make_input" "$2" 16 1 > "$3"
  else
    "$tools/make_shapes" "$1" "$2" > "$3"
  fi
}

# Instructions read_data_lines takes for file $1 of $2 channels, options after.
reading() {
  local file=$1 channels=$2
  shift 2
  printf '%s out %d 2 2 1\n' "$file" "$channels" > answers.txt
  valgrind --tool=callgrind --callgrind-out-file=cg.out "$bin" "$@" < answers.txt > console.txt 2> /dev/null
  if grep -q Warning console.txt; then echo "warnings in $file" >&2; cat console.txt >&2; exit 1; fi
  callgrind_annotate --inclusive=yes cg.out 2> /dev/null | awk '/read_data_lines/ {gsub(",", "", $1); print $1; exit}'
}

# Seconds a run on file $1 of $2 channels takes, options after: best and
# median of $runs.
timing() {
  local file=$1 channels=$2 times=()
  shift 2
  printf '%s out %d 2 2 1\n' "$file" "$channels" > answers.txt
  for ((r = 0; r < runs; r++)); do
    rm -f out.*  # no old outputs to write over
    warm
    local start end
    start=$(date +%s.%N)
    "$bin" "$@" < answers.txt > /dev/null
    end=$(date +%s.%N)
    times+=("$(awk -v a="$start" -v b="$end" 'BEGIN {print b - a}')")
  done
  printf '%s\n' "${times[@]}" | best
  printf '%s\n' "${times[@]}" | median
}

printf '%-10s %-52s %9s %7s %9s %9s\n' shape options "instr/fld" "x canon" "best s" "median s"
base=""
for entry in "${shapes[@]}"; do
  IFS='|' read -r name options channels fields <<< "$entry"
  make "$name" "$lines" small.txt
  # shellcheck disable=SC2086
  total=$(reading small.txt "$channels" $options)
  per=$(awk -v t="$total" -v n="$((lines * fields))" 'BEGIN {printf "%.1f", t / n}')
  [ -n "$base" ] || base=$per
  make "$name" "$timed" big.txt
  # shellcheck disable=SC2086
  mapfile -t wall < <(timing big.txt "$channels" $options)
  printf '%-10s %-52s %9s %7.2f %9.3f %9.3f\n' "$name" "${options:-(none)}" "$per" \
    "$(awk -v a="$per" -v b="$base" 'BEGIN {print a / b}')" "${wall[0]}" "${wall[1]}"
  rm -f small.txt big.txt out.*
done
