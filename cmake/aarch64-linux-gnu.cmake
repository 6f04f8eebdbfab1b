# 64-bit ARM Linux (Debian's arm64), with g++-aarch64-linux-gnu:
#   cmake -S . -B build-aarch64 -DCMAKE_TOOLCHAIN_FILE=cmake/aarch64-linux-gnu.cmake
# The rest, and how the tests run, in cmake/linux-cross.cmake.
set(CMAKE_SYSTEM_PROCESSOR aarch64)
set(ODECOMPARE_CROSS_TRIPLET aarch64-linux-gnu)
set(ODECOMPARE_QEMU_NAME qemu-aarch64)
include(${CMAKE_CURRENT_LIST_DIR}/linux-cross.cmake)
