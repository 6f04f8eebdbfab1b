# Cross-compiling for 64-bit ARM Linux with Debian's g++-aarch64-linux-gnu:
#   cmake -S . -B build-aarch64 -DCMAKE_TOOLCHAIN_FILE=cmake/aarch64-linux-gnu.cmake
#
# long double is not the x87 format there, so the build takes the software
# real.  The tests run under QEMU's user mode (package qemu-user) with the
# host's multiarch arm64 libraries (libc6:arm64, libstdc++6:arm64), whose
# iconv modules the code page conversion needs; the cross compiler's own
# directory has none.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR aarch64)

set(ODECOMPARE_CROSS_PREFIX aarch64-linux-gnu)
find_program(ODECOMPARE_CROSS_CXX NAMES ${ODECOMPARE_CROSS_PREFIX}-g++ REQUIRED)
find_program(ODECOMPARE_CROSS_CC NAMES ${ODECOMPARE_CROSS_PREFIX}-gcc)
set(CMAKE_CXX_COMPILER ${ODECOMPARE_CROSS_CXX})
if(ODECOMPARE_CROSS_CC)
  set(CMAKE_C_COMPILER ${ODECOMPARE_CROSS_CC})
endif()

set(CMAKE_FIND_ROOT_PATH /usr/${ODECOMPARE_CROSS_PREFIX})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

find_program(ODECOMPARE_QEMU NAMES qemu-aarch64 qemu-aarch64-static)
if(ODECOMPARE_QEMU)
  set(CMAKE_CROSSCOMPILING_EMULATOR ${ODECOMPARE_QEMU} -L /)
endif()
