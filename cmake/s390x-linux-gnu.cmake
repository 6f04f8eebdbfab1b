# IBM Z Linux (Debian's s390x: 64-bit, big-endian), with g++-s390x-linux-gnu:
#   cmake -S . -B build-s390x -DCMAKE_TOOLCHAIN_FILE=cmake/s390x-linux-gnu.cmake
# The rest, and how the tests run, in cmake/linux-cross.cmake.
set(CMAKE_SYSTEM_PROCESSOR s390x)
set(ODECOMPARE_CROSS_TRIPLET s390x-linux-gnu)
set(ODECOMPARE_QEMU_NAME qemu-s390x)
include(${CMAKE_CURRENT_LIST_DIR}/linux-cross.cmake)
