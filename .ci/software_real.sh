#!/bin/bash
# The software real forced on x86: the whole test suite (unit tests,
# end-to-end transcripts, the model comparison) must pass byte for byte as
# with the x87 long double.
set -euo pipefail
cd "$(dirname "$0")/.."
source .ci/lib/native_build.sh
install_missing "${native_packages[@]}"
dir=build-software-real
cmake -S . -B "$dir" -DODECOMPARE_SOFTWARE_REAL=ON | grep 'odecompare: Real is'
cmake --build "$dir" -j"$(nproc)"
ctest --test-dir "$dir" --output-on-failure -j"$(nproc)"
