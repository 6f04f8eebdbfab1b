#!/bin/bash
# The aarch64 Linux build (g++-aarch64-linux-gnu), where long double is not
# the x87 format and the software real is taken: the program and the tests
# cross-compiled, then the unit tests, the end-to-end transcripts and the
# model comparison run under QEMU's user mode.
set -euo pipefail
cd "$(dirname "$0")/.."
export DEBIAN_FRONTEND=noninteractive

# --- What a fresh Debian 12 machine lacks: the cross compiler, QEMU, and the
# multiarch arm64 C and C++ libraries that the emulated programs load (with
# iconv's modules, which the cross compiler's own libraries lack).
source .ci/install_missing.sh
install_missing g++-aarch64-linux-gnu qemu-user libc6:arm64 libstdc++6:arm64 locales

# --- The build, and its tests under QEMU.
dir=build-aarch64
# Each dialogue starts QEMU afresh, so the model comparison takes 500.
cmake -S . -B "$dir" -DCMAKE_TOOLCHAIN_FILE=cmake/aarch64-linux-gnu.cmake -DODECOMPARE_MODEL_DIALOGUES=500 |
  grep 'odecompare: Real is'
cmake --build "$dir" -j"$(nproc)"
if command -v file >/dev/null; then file "$dir/odecompare"; fi
ctest --test-dir "$dir" --output-on-failure -j"$(nproc)"
