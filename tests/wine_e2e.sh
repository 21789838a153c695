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
# The end-to-end test programs, and of the terminal ones the Windows key wait.
status=0
while read -r label program; do
  case $label in
    end_to_end) filter='*' ;;
    terminal) filter='*windows*:*own*' ;;
    *) continue ;;
  esac
  echo "== $program under Wine"
  "$build/tests/$program" --gtest_brief=1 "--gtest_filter=$filter" </dev/null || status=1
done < "$build/tests/test_programs.txt"
# Names in any language once more with the console in code page 850 (a
# German Windows: ANSI code page 1252, console 850), in a Wine prefix of
# its own, since the other tests expect the English system messages.
echo "== names under code page 850"
german_prefix=${WINEPREFIX:-$HOME/.wine}-850
WINEPREFIX=$german_prefix LANG=de_DE.UTF-8 LC_ALL=de_DE.UTF-8 \
  "$build/tests/names_test" --gtest_brief=1 </dev/null || status=1
WINEPREFIX=$german_prefix LANG=de_DE.UTF-8 LC_ALL=de_DE.UTF-8 \
  "$build/tests/platform_posix_test" --gtest_brief=1 --gtest_filter='*any_language*' </dev/null ||
  status=1
exit $status
