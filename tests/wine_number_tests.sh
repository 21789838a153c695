#!/usr/bin/env bash
# Builds the number tests for Windows with mingw-w64 and GoogleTest from its
# sources, and runs them under Wine.
#
#   tests/wine_number_tests.sh ARCH WINE      ARCH: x86_64 or i686
#   e.g. tests/wine_number_tests.sh i686 /usr/lib/wine/wine
set -euo pipefail
arch=$1
wine=$2
root=$(cd "$(dirname "$0")/.." && pwd)
build="$root/build-windows-tests-$arch"
cmake -S "$root" -B "$build" -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-w64-$arch.cmake" \
  -DCHANSEP_MINGW_THREADS=posix -DCMAKE_BUILD_TYPE=Release -DCHANSEP_TESTS=ON \
  -DCHANSEP_GTEST_SOURCE=/usr/src/googletest >/dev/null
cmake --build "$build" -j2 --target number_bits_test number_parse_test decimal17_test \
  number_render_test >/dev/null
export WINEDEBUG=-all
if [ "$(basename "$wine")" = wine ]; then
  export WINEARCH=win32 WINEPREFIX=${WINEPREFIX:-$HOME/.wine-win32}
fi
status=0
for t in number_bits_test number_parse_test decimal17_test number_render_test; do
  echo "== $t ($arch) under Wine"
  "$wine" "$build/tests/$t.exe" --gtest_brief=1 </dev/null || status=1
done
exit $status
