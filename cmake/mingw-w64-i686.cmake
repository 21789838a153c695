# Cross-compiles a static chansep.exe for 32-bit Windows with mingw-w64
# (Debian package g++-mingw-w64-i686):
#   cmake -S . -B build-windows32 -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-i686.cmake
set(CMAKE_SYSTEM_PROCESSOR x86)
set(CHANSEP_MINGW_TARGET i686-w64-mingw32)
include(${CMAKE_CURRENT_LIST_DIR}/mingw-w64-common.cmake)
# Doubles in SSE2 registers, as on 64-bit targets: the x87 unit would keep
# 80 bits, and a product rounded straight from those to float can differ
# from the double the exact conversion rounds (by one unit in the last
# place). Every x86 processor since 2001, and every one Windows 8 runs on,
# has SSE2.
set(CMAKE_C_FLAGS_INIT "-msse2 -mfpmath=sse")
set(CMAKE_CXX_FLAGS_INIT "-msse2 -mfpmath=sse")
