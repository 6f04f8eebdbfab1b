#!/bin/bash
# The benchmarks still build and run (quick mode: small m, figures not
# meaningful); the real figures come from bench/run_benchmarks.sh by hand.
set -euo pipefail
cd "$(dirname "$0")/.."
source .ci/lib/install_missing.sh
install_missing cmake g++ libbenchmark-dev
cmake -S . -B build-bench -DODECOMPARE_BENCHMARKS=ON -DODECOMPARE_TESTS=OFF -DCMAKE_BUILD_TYPE=Release
cmake --build build-bench -j"$(nproc)"
bash bench/run_benchmarks.sh --quick build-bench
build-bench/bench/console_bench --benchmark_min_time=0.01
