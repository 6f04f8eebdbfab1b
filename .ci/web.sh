#!/bin/bash
# The web build (emscripten): the module, its command-line host and the
# page's site in build-web/, then
#   - the end-to-end tests and the model comparison against the web build
#     under node, and again under Debian's node 18 where the system's node is
#     another (the Linux build's build/tests/end_to_end_tests, built first
#     when missing);
#   - the page's own modules and the site's gzipped size (node's test runner);
#   - the page in Debian's Chromium, driven by playwright-core, against the
#     native build/odecompare, its orders against build/odecompare-study's
#     report (in English and in Russian); its screenshots are kept in
#     build-web/screenshots/;
#   - the benchmark against the native software real, in quick mode.
set -euo pipefail
cd "$(dirname "$0")/.."
export DEBIAN_FRONTEND=noninteractive
jobs=$(($(nproc) < 4 ? $(nproc) : 4))

# --- What a fresh Debian 12 machine lacks.  Debian's node 18 loads some of
# its own modules from Debian's packages (node-cjs-module-lexer, node-undici).
source .ci/lib/native_build.sh
source .ci/lib/russian_locale.sh
install_missing emscripten chromium node-cjs-module-lexer node-undici cmake g++
command -v node >/dev/null || install_missing nodejs
command -v npm >/dev/null || install_missing npm
native_build end_to_end_tests odecompare odecompare-study
russian_locale

tests=$PWD/build/tests/end_to_end_tests
native=$PWD/build/odecompare
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# --- The page's packages, as web/package-lock.json pins them; the build.
(cd web && npm ci --no-audit --no-fund)
emcmake cmake -S . -B build-web | grep 'odecompare: Real is'
cmake --build build-web -j"$jobs"
program=$PWD/build-web/odecompare

# --- The web build under node.  RUNNER, when given, is a launcher that puts
# another node first on the PATH: the host is a shell script that runs the
# node it finds there (web/node_host.cjs).
run_under_node() {
  local runner=$1
  echo "web build under $($runner node --version)"
  ODECOMPARE_PROGRAM="$program" ODECOMPARE_RUNNER="$runner" ODECOMPARE_CONSOLE_CHARSET=utf8 "$tests" </dev/null
  python3 tests/model/differential.py "$program" --runner "$runner" --count 300 --seed 20261222 </dev/null
}
run_under_node ""

# Debian's own node 18, unpacked into a scratch folder, where the system's
# node is another.
if [[ $(node --version) != v18.* ]]; then
  version=$(apt-cache madison nodejs | awk '$3 ~ /^18\./ { print $3; exit }')
  if [[ -z $version ]]; then
    apt-get update -qq
    version=$(apt-cache madison nodejs | awk '$3 ~ /^18\./ { print $3; exit }')
  fi
  if [[ -n $version ]] && (cd "$work" && apt-get download -qq "nodejs=$version" "libnode108=$version" 2>/dev/null); then
    for package in "$work"/*.deb; do dpkg-deb -x "$package" "$work/node18"; done
    install_missing libuv1 libc-ares2 libnghttp2-14 libbrotli1 libicu72  # what it links with
    run_under_node "env PATH=$work/node18/usr/bin:$PATH LD_LIBRARY_PATH=$work/node18/usr/lib/$(gcc -print-multiarch)"
  else
    echo "Debian's node 18 is not to be had here: the web build is tested under $(node --version) only"
  fi
fi

# --- The page's modules, the site's size, the page in Chromium.
ODECOMPARE_SITE=build-web/site ODECOMPARE_HOST="$program" ODECOMPARE_NATIVE="$native" \
  ODECOMPARE_STUDY="$PWD/build/odecompare-study" ODECOMPARE_SCREENSHOTS=build-web/screenshots node --test web/tests/
ls build-web/screenshots

# --- The benchmark still runs (quick mode: small m, figures not meaningful);
# the real figures come from bench/web_benchmark.sh by hand.
cmake -S . -B build-web-bench -DODECOMPARE_SOFTWARE_REAL=ON -DODECOMPARE_BENCHMARKS=ON -DODECOMPARE_TESTS=OFF \
  -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build build-web-bench -j"$jobs" --target odecompare measure
bash bench/web_benchmark.sh --quick build-web build-web-bench
