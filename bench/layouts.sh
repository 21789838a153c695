#!/usr/bin/env bash
# Counts the instructions chansep's reader spends a field on the benchmark's
# recording written in each layout the options read, against the same data
# in the default layout, measured in the same run with callgrind (exact, and
# free of this VM's timing noise).
#
#   bench/layouts.sh [LINES]      (default 100000 lines x 16 channels)
#
# Each layout's file is the default one rewritten by sed; "reading" is
# read_data_lines with everything it calls (lines, fields, numbers, notes),
# divided by the fields each line holds, the index counted (18 a line in
# the default layout). Last, the instructions a value the channel files
# take to write (write_lines with what it calls, divided by lines x
# channels), from the default layout's run.
set -euo pipefail
lines=${1:-100000}
channels=16
# shellcheck source=bench/common.sh
source "$(dirname "$0")/common.sh"

"$tools/make_input" "$lines" "$channels" 2 > default.txt
# name | options | fields a line holds | how the default file is rewritten
layouts=(
  "default||$((channels + 2))|cat"
  "time first|--no-index|$((channels + 1))|sed -E s/^[0-9]+\x20//"
  "no time|--rate=5000|$((channels + 1))|sed -E s/^([0-9]+)\x20[^\x20]+/\1/"
  "commas|--delimiter=,|$((channels + 2))|sed s/\x20/,/g"
  "semicolons|--delimiter=;|$((channels + 2))|sed s/\x20/;/g"
  "tabs|--delimiter=tab|$((channels + 2))|sed s/\x20/\t/g"
  "decimal commas|--decimal-comma|$((channels + 2))|sed s/\./,/g"
  "time first; semicolons; decimal commas|--no-index --delimiter=; --decimal-comma|$((channels + 1))|sed -E s/^[0-9]+\x20//;s/\x20/;/g;s/\./,/g"
)
answers() { printf '%s out %d 1 1 1' "$1" "$channels"; for ((k = 1; k <= channels; k++)); do printf ' %d.5' "$((k * 10))"; done; printf ' 1 2\n'; }

# Instructions read_data_lines takes, calls included, for one layout.
reading() {
  local file=$1; shift
  answers "$file" > answers.txt
  valgrind --tool=callgrind --callgrind-out-file=cg.out "$bin" "$@" < answers.txt > console.txt 2> /dev/null
  if grep -q Warning console.txt; then echo "warnings in $file: the rewrite is wrong" >&2; exit 1; fi
  callgrind_annotate --inclusive=yes cg.out 2> /dev/null | awk '/read_data_lines/ {gsub(",", "", $1); print $1; exit}'
}

echo "== instructions a field to read $lines lines x $channels channels"
base=""
for entry in "${layouts[@]}"; do
  IFS='|' read -r name options fields rewrite <<< "$entry"
  # shellcheck disable=SC2086
  $rewrite default.txt > layout.txt
  # shellcheck disable=SC2086
  total=$(reading layout.txt $options)
  per=$(awk -v t="$total" -v n="$((lines * fields))" 'BEGIN {printf "%.1f", t / n}')
  [ -n "$base" ] || base=$per
  printf '%-40s %-40s %6s  %.2fx default\n' "$name" "${options:-(none)}" "$per" "$(awk -v a="$per" -v b="$base" 'BEGIN {print a / b}')"
  if [ "$name" = default ]; then
    writing=$(callgrind_annotate --inclusive=yes cg.out 2> /dev/null |
      awk '/write_lines/ {gsub(",", "", $1); print $1; exit}')
  fi
done
echo "== instructions a value to write the channel files"
awk -v t="$writing" -v n="$((lines * channels))" 'BEGIN {printf "%-40s %-40s %6.1f\n", "default", "(none)", t / n}'
