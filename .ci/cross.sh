#!/bin/bash
# cross.sh ARCH: the Linux build for another processor, ARCH one of
#   aarch64  64-bit ARM
#   s390x    IBM Z: 64-bit, big-endian
#   armhf    32-bit ARM: no 128-bit integer
#   ppc64el  POWER, little-endian: long double a pair of doubles
# cross-compiled with Debian's g++ for it, its tests run under QEMU's user
# mode with a root of the target's own libraries (.ci/lib/target_root.sh): the
# unit tests, the end-to-end transcripts and the model comparison.  None of
# these processors has the x87's long double, so every build takes the
# software real.
set -euo pipefail
cd "$(dirname "$0")/.."
export DEBIAN_FRONTEND=noninteractive

# Each model dialogue starts QEMU afresh, which costs more than the dialogue.
case ${1:-} in
  aarch64) triplet=aarch64-linux-gnu debian=arm64 dialogues=300 ;;
  s390x) triplet=s390x-linux-gnu debian=s390x dialogues=300 ;;
  armhf) triplet=arm-linux-gnueabihf debian=armhf dialogues=300 ;;
  ppc64el) triplet=powerpc64le-linux-gnu debian=ppc64el dialogues=300 ;;
  *) echo "usage: cross.sh aarch64|s390x|armhf|ppc64el" >&2; exit 2 ;;
esac
dir=build-$1

# --- What a fresh Debian 12 machine lacks: the cross compiler, QEMU, and
# localedef's sources for the code page tests' locale.
source .ci/lib/install_missing.sh
install_missing "g++-$triplet" qemu-user locales
bash .ci/lib/target_root.sh "$debian" "$dir/target-root"

# --- The build, and its tests under QEMU.
cmake -S . -B "$dir" -DCMAKE_TOOLCHAIN_FILE="cmake/$triplet.cmake" -DODECOMPARE_TARGET_ROOT="$PWD/$dir/target-root" \
  -DODECOMPARE_MODEL_DIALOGUES=$dialogues | grep 'odecompare: '
cmake --build "$dir" -j"$(nproc)"
if command -v file >/dev/null; then file "$dir/odecompare"; fi
ctest --test-dir "$dir" --output-on-failure -j"$(nproc)"
