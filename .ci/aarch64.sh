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
packages=(g++-aarch64-linux-gnu qemu-user libc6:arm64 libstdc++6:arm64 locales)
missing=()
for package in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed" || missing+=("$package")
done
if ((${#missing[@]})); then
  dpkg --print-foreign-architectures | grep -qx arm64 || dpkg --add-architecture arm64
  apt-get update -qq
  apt-get install -y -qq "${missing[@]}" >/dev/null
fi

# --- The build, and its tests under QEMU.
dir=build-aarch64
# Each dialogue starts QEMU afresh, so the model comparison takes 500.
cmake -S . -B "$dir" -DCMAKE_TOOLCHAIN_FILE=cmake/aarch64-linux-gnu.cmake -DODECOMPARE_MODEL_DIALOGUES=500 |
  grep 'odecompare: Real is'
cmake --build "$dir" -j"$(nproc)"
if command -v file >/dev/null; then file "$dir/odecompare"; fi
ctest --test-dir "$dir" --output-on-failure -j"$(nproc)"
