# Cross-compiles a static chansep.exe for 64-bit Windows with mingw-w64
# (Debian package g++-mingw-w64-x86-64):
#   cmake -S . -B build-windows -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-x86_64.cmake
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(CMAKE_TRY_COMPILE_PLATFORM_VARIABLES CHANSEP_MINGW_THREADS)
# CHANSEP_MINGW_THREADS=posix picks the compilers with POSIX threads, which
# GoogleTest needs (std::mutex); the program itself builds with either.
if(CHANSEP_MINGW_THREADS)
  set(CMAKE_C_COMPILER x86_64-w64-mingw32-gcc-${CHANSEP_MINGW_THREADS})
  set(CMAKE_CXX_COMPILER x86_64-w64-mingw32-g++-${CHANSEP_MINGW_THREADS})
else()
  set(CMAKE_C_COMPILER x86_64-w64-mingw32-gcc)
  set(CMAKE_CXX_COMPILER x86_64-w64-mingw32-g++)
endif()
set(CMAKE_RC_COMPILER x86_64-w64-mingw32-windres)
set(CMAKE_FIND_ROOT_PATH /usr/x86_64-w64-mingw32)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static")
