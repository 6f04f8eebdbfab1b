#!/bin/bash
# Stryker over the page's JavaScript (web/*.js), the command-line host
# (web/node_host.cjs) and the module's library (platform/web/platform_web.js),
# killed by the page's and the host's tests (web/tests/, node's test runner,
# Chromium included):
#
#   bash web/mutation/run.sh                          # every file
#   bash web/mutation/run.sh --mutate web/real80.js   # some (Stryker's options)
#
# It builds what the tests need (build/ natively, build-web-mutants/ with
# emscripten, web/node_modules by npm ci when Stryker is missing), then runs
# Stryker from the repository's root with web/stryker.config.mjs, three
# mutants at a time.  The report: build-web-mutants/mutation.html and .json,
# and the survivors on the terminal.  Stryker mutates the sources in place
# and puts them back at its end; an interrupted run leaves them mutated
# (git checkout web platform/web mends that).
set -euo pipefail
cd "$(dirname "$0")/../.."
jobs=3
out=build-web-mutants

if grep -q stryNS_ web/*.js web/node_host.cjs platform/web/platform_web.js; then
  echo "the sources are still mutated by an interrupted run: git checkout web platform/web" >&2
  exit 1
fi
[[ -x web/node_modules/.bin/stryker ]] || (cd web && npm ci --no-audit --no-fund)
cmake -S . -B build >/dev/null
cmake --build build -j"$jobs" --target odecompare odecompare-study

# The Russian report of the companion needs the locale; made in a folder of
# our own where the system lacks it.
if ! locale -a 2>/dev/null | grep -qix 'ru_RU\.utf-\?8'; then
  export LOCPATH=$PWD/$out/locales
  mkdir -p "$LOCPATH"
  [[ -f $LOCPATH/ru_RU.UTF-8/LC_CTYPE ]] || localedef --no-archive -i ru_RU -f UTF-8 "$LOCPATH/ru_RU.UTF-8" || true
fi

# The web build that the runner links again from the mutated library, with
# Stryker's helpers (empty until then) in front of the module.
mkdir -p "$out"
: > "$out/stryker_helpers.js"
head -n 2 web/node_host.cjs > "$out/host_head.txt"
cp platform/web/platform_web.js "$out/original_platform_web.js"
emcmake cmake -S . -B "$out" -DCMAKE_EXE_LINKER_FLAGS="--pre-js $PWD/$out/stryker_helpers.js" >/dev/null
cmake --build "$out" -j"$jobs"
rm -rf "$out/sites" "$out/screenshots" "$out/linked" "$out/survivors.txt" "$out/results.txt"

# Stryker puts the files back without their modes: the host is a command.
status=0
nice web/node_modules/.bin/stryker run web/stryker.config.mjs "$@" || status=$?
chmod 755 web/node_host.cjs
exit $status
