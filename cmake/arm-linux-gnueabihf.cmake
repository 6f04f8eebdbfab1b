# 32-bit ARM Linux (Debian's armhf), with g++-arm-linux-gnueabihf:
#   cmake -S . -B build-armhf -DCMAKE_TOOLCHAIN_FILE=cmake/arm-linux-gnueabihf.cmake
# The rest, and how the tests run, in cmake/linux-cross.cmake.
set(CMAKE_SYSTEM_PROCESSOR arm)
set(ODECOMPARE_CROSS_TRIPLET arm-linux-gnueabihf)
set(ODECOMPARE_QEMU_NAME qemu-arm)
include(${CMAKE_CURRENT_LIST_DIR}/linux-cross.cmake)

# GCC's note that passing some aggregates changed in GCC 7.1 concerns only
# linking with objects built by older compilers.
set(CMAKE_CXX_FLAGS_INIT "-Wno-psabi")
