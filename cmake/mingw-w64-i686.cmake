# Cross-compiles a static chansep.exe for 32-bit Windows with mingw-w64
# (Debian package g++-mingw-w64-i686):
#   cmake -S . -B build-windows32 -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-i686.cmake
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86)
set(CMAKE_TRY_COMPILE_PLATFORM_VARIABLES CHANSEP_MINGW_THREADS)
# CHANSEP_MINGW_THREADS=posix picks the compilers with POSIX threads, which
# GoogleTest needs (std::mutex); the program itself builds with either.
if(CHANSEP_MINGW_THREADS)
  set(CMAKE_C_COMPILER i686-w64-mingw32-gcc-${CHANSEP_MINGW_THREADS})
  set(CMAKE_CXX_COMPILER i686-w64-mingw32-g++-${CHANSEP_MINGW_THREADS})
else()
  set(CMAKE_C_COMPILER i686-w64-mingw32-gcc)
  set(CMAKE_CXX_COMPILER i686-w64-mingw32-g++)
endif()
set(CMAKE_RC_COMPILER i686-w64-mingw32-windres)
set(CMAKE_FIND_ROOT_PATH /usr/i686-w64-mingw32)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static")
# Doubles in SSE2 registers, as on 64-bit targets: the x87 unit would keep
# 80 bits, and a product rounded straight from those to float can differ
# from the double the exact conversion rounds (by one unit in the last
# place). Every x86 processor since 2001, and every one Windows 8 runs on,
# has SSE2.
set(CMAKE_C_FLAGS_INIT "-msse2 -mfpmath=sse")
set(CMAKE_CXX_FLAGS_INIT "-msse2 -mfpmath=sse")
