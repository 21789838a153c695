#!/usr/bin/env bash
# The program's folders call downwards only. From the bottom: number/ and
# host/ (neither includes the other), input/, then output/ and finder/
# (neither includes the other), then the driver, the dialogue and the
# command line in src/ itself. Fails, naming each include that goes up or
# across, and any include cycle among the program's headers.
set -euo pipefail
cd "$(dirname "$0")/../src"

# The rank of a folder, and the folders beside it it may not include.
rank() {
  case $1 in
    number | host) echo 0 ;;
    input) echo 1 ;;
    output | finder) echo 2 ;;
    .) echo 3 ;;
    *) echo "unknown folder $1" >&2; exit 2 ;;
  esac
}

bad=0
while IFS= read -r file; do
  from=$(dirname "$file")
  from=${from#./}
  [ "$from" = "" ] && from=.
  while IFS= read -r included; do
    case $included in
      */*) to=${included%%/*} ;;
      *) to=$from ;;  # a header beside it
    esac
    [ -e "$to/${included##*/}" ] || [ -e "$included" ] || continue  # not the program's
    if [ "$to" != "$from" ] && [ "$(rank "$to")" -ge "$(rank "$from")" ]; then
      echo "$file includes $included: $from may not include $to" >&2
      bad=1
    fi
  done < <(sed -n 's/^#include "\([^"]*\)".*/\1/p' "$file")
done < <(find . -name '*.h' -o -name '*.cpp' | sed 's|^\./||' | sort)

# No source pair includes itself through others (a pair, x.h with x.cpp, is
# one node): a depth-first walk of the graph.
declare -A state=()
cycle=0
visit() {
  local pair=$1 folder included next file
  state[$pair]=open
  folder=$(dirname "$pair")
  while IFS= read -r included; do
    case $included in
      */*) next=$included ;;
      *) next=$folder/$included; next=${next#./} ;;
    esac
    [ -e "$next" ] || continue
    next=${next%.h}
    [ "$next" = "$pair" ] && continue
    if [ "${state[$next]:-}" = open ]; then
      echo "include cycle through ${pair} and ${next}" >&2
      cycle=1
    elif [ -z "${state[$next]:-}" ]; then
      visit "$next"
    fi
  done < <(for file in "$pair.h" "$pair.cpp"; do
    [ -e "$file" ] && sed -n 's/^#include "\([^"]*\)".*/\1/p' "$file"
  done)
  state[$pair]=done
}
while IFS= read -r pair; do
  [ -n "${state[$pair]:-}" ] || visit "$pair"
done < <(find . -name '*.h' -o -name '*.cpp' | sed 's|^\./||; s/\.\(h\|cpp\)$//' | sort -u)

[ $bad -eq 0 ] && [ $cycle -eq 0 ] || exit 1
echo "every include goes down or across its own folder; no include cycle"
