# The part shared by the toolchain files for Linux on other processors, with
# Debian's cross compilers (package g++-TRIPLET).  Each toolchain file sets
#   CMAKE_SYSTEM_PROCESSOR    the processor,
#   ODECOMPARE_CROSS_TRIPLET  the compiler's prefix (aarch64-linux-gnu),
#   ODECOMPARE_QEMU_NAME      QEMU's user-mode emulator for it (qemu-aarch64)
# and then includes this file.
#
# The tests run under that emulator (package qemu-user) with the target's
# own C and C++ libraries: configure with -DODECOMPARE_TARGET_ROOT=DIR, a
# folder holding them as .ci/lib/target_root.sh makes it (or / where the host
# has the target's multiarch libc6 and libstdc++6 installed).  The cross
# compiler's own directory is no such root: it has no iconv modules, which
# the code page conversion needs.  Without a root the build has no tests.
set(CMAKE_SYSTEM_NAME Linux)

find_program(ODECOMPARE_CROSS_CXX NAMES ${ODECOMPARE_CROSS_TRIPLET}-g++ REQUIRED)
find_program(ODECOMPARE_CROSS_CC NAMES ${ODECOMPARE_CROSS_TRIPLET}-gcc)
set(CMAKE_CXX_COMPILER ${ODECOMPARE_CROSS_CXX})
if(ODECOMPARE_CROSS_CC)
  set(CMAKE_C_COMPILER ${ODECOMPARE_CROSS_CC})
endif()

set(CMAKE_FIND_ROOT_PATH /usr/${ODECOMPARE_CROSS_TRIPLET})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

set(ODECOMPARE_TARGET_ROOT "" CACHE PATH "The target's C and C++ libraries for QEMU's -L (see cmake/linux-cross.cmake)")
find_program(ODECOMPARE_QEMU NAMES ${ODECOMPARE_QEMU_NAME} ${ODECOMPARE_QEMU_NAME}-static)
if(ODECOMPARE_QEMU AND ODECOMPARE_TARGET_ROOT)
  set(CMAKE_CROSSCOMPILING_EMULATOR ${ODECOMPARE_QEMU} -L ${ODECOMPARE_TARGET_ROOT})
endif()
