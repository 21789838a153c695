# What both mingw-w64 toolchain files share; each sets CHANSEP_MINGW_TARGET
# (the compilers' prefix) and CMAKE_SYSTEM_PROCESSOR first.
set(CMAKE_SYSTEM_NAME Windows)
# CHANSEP_MINGW_THREADS=posix picks the compilers with POSIX threads, which
# GoogleTest needs (std::mutex); the program itself builds with either.
set(CMAKE_TRY_COMPILE_PLATFORM_VARIABLES CHANSEP_MINGW_THREADS)
if(CHANSEP_MINGW_THREADS)
  set(suffix -${CHANSEP_MINGW_THREADS})
else()
  set(suffix "")
endif()
set(CMAKE_C_COMPILER ${CHANSEP_MINGW_TARGET}-gcc${suffix})
set(CMAKE_CXX_COMPILER ${CHANSEP_MINGW_TARGET}-g++${suffix})
set(CMAKE_RC_COMPILER ${CHANSEP_MINGW_TARGET}-windres)
set(CMAKE_FIND_ROOT_PATH /usr/${CHANSEP_MINGW_TARGET})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static")
