#!/usr/bin/env bash
# Runs the end-to-end tests against the Windows build under Wine. The test
# programs are the native ones from BUILD; they run CHANSEP_EXE through wine64
# (or WINE, e.g. /usr/lib/wine/wine for a 32-bit exe, which gets a 32-bit
# Wine prefix of its own) and expect CR LF line ends in every text the
# program writes.
#
#   tests/wine_e2e.sh CHANSEP_EXE BUILD
#   WINE=/usr/lib/wine/wine tests/wine_e2e.sh build-windows32/chansep.exe BUILD
set -euo pipefail
exe=$(realpath "$1")
build=$(realpath "$2")
wine=${WINE:-/usr/lib/wine/wine64}
export WINEDEBUG=-all
if [ "$(basename "$wine")" = wine ]; then
  export WINEARCH=win32 WINEPREFIX=${WINEPREFIX:-$HOME/.wine-win32}
fi
export CHANSEP_RUNNER="$wine" CHANSEP_UNDER_TEST="$exe" CHANSEP_TEXT_LINE_END=crlf
# One wine server for all the runs, detached from this script's output.
setsid "$(dirname "$wine")/wineserver" -p </dev/null >/dev/null 2>&1 || true
trap '"$(dirname "$wine")/wineserver" -k >/dev/null 2>&1 || true' EXIT
status=0
for t in chansep_test channel_files_test parameter_file_test hostile_input_test; do
  echo "== $t under Wine"
  "$build/tests/$t" --gtest_brief=1 </dev/null || status=1
done
echo "== the Windows key wait on a pseudo-terminal under Wine"
"$build/tests/platform_posix_test" --gtest_brief=1 \
  --gtest_filter=terminal.the_windows_key_wait_ends_with_one_key </dev/null || status=1
exit $status
