#!/bin/bash
# Builds the libFuzzer target with clang 14 and runs it for about a minute on
# a copy of the committed corpus (so nothing is written into the repository).
# A crash, a sanitizer report, a failed property, a hang (10 s per input) or
# more than 2 GiB of memory fails the run; the failing input is printed.
set -euo pipefail
cd "$(dirname "$0")/.."
source .ci/lib/install_missing.sh
install_missing cmake clang-14 libclang-rt-14-dev
root=$PWD
dir=build-fuzz
seconds=${FUZZ_SECONDS:-60}
CC=clang-14 CXX=clang++-14 cmake -S . -B "$dir" -DODECOMPARE_TESTS=OFF -DODECOMPARE_FUZZER=ON \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O1 -g" \
  -DCMAKE_CXX_FLAGS="-fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer"
cmake --build "$dir" -j"$(nproc)" --target odecompare_fuzzer

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp -r tests/fuzz/corpus "$work/corpus"
mkdir "$work/artifacts"
status=0
(cd "$work" && "$root/$dir/tests/fuzz/odecompare_fuzzer" -max_total_time="$seconds" -timeout=10 \
  -rss_limit_mb=2048 -print_final_stats=1 -artifact_prefix="$work/artifacts/" corpus) || status=$?
for artifact in "$work"/artifacts/*; do
  [[ -e $artifact ]] || continue
  echo "== failing input $(basename "$artifact") (base64):"
  base64 "$artifact"
done
exit "$status"
