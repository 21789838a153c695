# shellcheck shell=bash disable=SC2034
# Sourced by the benchmark scripts: builds the Release binary and the bench
# tools in build-bench, sets `bin` and `tools`, makes a work folder (`work`,
# removed on exit) and enters it; median, best and warm for the timings.
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build="$root/build-bench"
cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release -DCHANSEP_BENCH=ON -DCHANSEP_TESTS=OFF >/dev/null
cmake --build "$build" -j2 >/dev/null
bin="$build/chansep"
tools="$build/bench"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work" || exit

median() { sort -g | awk '{v[NR]=$1} END {print (NR%2) ? v[(NR+1)/2] : (v[NR/2]+v[NR/2+1])/2}'; }
best() { sort -g | head -1; }
# Touches and frees $warm_bytes of memory (untimed) before a timed command:
# this VM gives freed memory back to its host, and a command that gets such
# pages pays a host fault per page. CHANSEP_BENCH_WARM=0 turns it off.
warm_bytes=${CHANSEP_BENCH_WARM:-2000000000}
warm() { if [ "$warm_bytes" != 0 ]; then "$tools/io_floor" warm "$warm_bytes"; fi; }
