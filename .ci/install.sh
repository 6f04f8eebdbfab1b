#!/bin/bash
# Installs what a fresh Debian machine lacks for the README's test command
# and the steps that need no more than the C++ compilers; the other steps
# install their own.
set -euo pipefail
cd "$(dirname "$0")/.."
source .ci/lib/native_build.sh
install_missing "${native_packages[@]}" clang-14 libclang-rt-14-dev libbenchmark-dev valgrind
