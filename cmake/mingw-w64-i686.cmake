# Cross-compiling for 32-bit Windows with Debian's mingw-w64 (package
# g++-mingw-w64-i686):
#   cmake -S . -B build-win32 -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-i686.cmake
#
# The win32 thread variant needs no libwinpthread: linked statically, the
# program imports only the system's own DLLs.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR i686)

set(ODECOMPARE_MINGW_PREFIX i686-w64-mingw32)

find_program(ODECOMPARE_MINGW_CXX NAMES ${ODECOMPARE_MINGW_PREFIX}-g++-win32 ${ODECOMPARE_MINGW_PREFIX}-g++ REQUIRED)
find_program(ODECOMPARE_MINGW_CC NAMES ${ODECOMPARE_MINGW_PREFIX}-gcc-win32 ${ODECOMPARE_MINGW_PREFIX}-gcc)
find_program(ODECOMPARE_MINGW_WINDRES NAMES ${ODECOMPARE_MINGW_PREFIX}-windres)

set(CMAKE_CXX_COMPILER ${ODECOMPARE_MINGW_CXX})
if(ODECOMPARE_MINGW_CC)
  set(CMAKE_C_COMPILER ${ODECOMPARE_MINGW_CC})
endif()
if(ODECOMPARE_MINGW_WINDRES)
  set(CMAKE_RC_COMPILER ${ODECOMPARE_MINGW_WINDRES})
endif()

set(CMAKE_FIND_ROOT_PATH /usr/${ODECOMPARE_MINGW_PREFIX})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# Reals are x87 80-bit extended values; keep every operation on the x87.
set(CMAKE_CXX_FLAGS_INIT "-mfpmath=387")
