# 64-bit little-endian POWER Linux (Debian's ppc64el), with
# g++-powerpc64le-linux-gnu:
#   cmake -S . -B build-ppc64el -DCMAKE_TOOLCHAIN_FILE=cmake/powerpc64le-linux-gnu.cmake
# The rest, and how the tests run, in cmake/linux-cross.cmake.
set(CMAKE_SYSTEM_PROCESSOR ppc64le)
set(ODECOMPARE_CROSS_TRIPLET powerpc64le-linux-gnu)
set(ODECOMPARE_QEMU_NAME qemu-ppc64le)
include(${CMAKE_CURRENT_LIST_DIR}/linux-cross.cmake)
