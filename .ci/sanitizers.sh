#!/bin/bash
# The whole test suite built with AddressSanitizer and UndefinedBehaviorSanitizer,
# in a build directory of its own.  Any sanitizer report fails the run: UBSan
# does not recover, ASan aborts, and the end-to-end tests see the aborted
# program's status.
set -euo pipefail
cd "$(dirname "$0")/.."
source .ci/lib/native_build.sh
install_missing "${native_packages[@]}" clang-14 libclang-rt-14-dev
dir=build-sanitize
compiler=()
if command -v clang++-14 >/dev/null; then compiler=(-DCMAKE_C_COMPILER=clang-14 -DCMAKE_CXX_COMPILER=clang++-14); fi
sanitize="-fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer"
cmake -S . -B "$dir" "${compiler[@]}" \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O1 -g" \
  -DCMAKE_CXX_FLAGS="$sanitize" -DCMAKE_EXE_LINKER_FLAGS="$sanitize"
cmake --build "$dir" -j"$(nproc)"
export ASAN_OPTIONS=abort_on_error=1:detect_leaks=1:detect_stack_use_after_return=1:strict_string_checks=1:check_initialization_order=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
export LSAN_OPTIONS=suppressions=$PWD/.ci/lib/lsan_suppressions.txt:print_suppressions=0
ctest --test-dir "$dir" --output-on-failure -j"$(nproc)"
