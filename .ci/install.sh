#!/bin/bash
# Installs what a fresh Debian machine lacks for the whole CI run.
set -euo pipefail
source "$(dirname "$0")/install_missing.sh"
install_missing cmake g++ clang-14 libclang-rt-14-dev googletest libgtest-dev libbenchmark-dev locales valgrind gnuplot-nox python3 mandoc gettext
