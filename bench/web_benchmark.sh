#!/bin/bash
# The web build under node against the native build with the software real.
#
#   bench/web_benchmark.sh [--quick] [--repetitions N] [--node NODE] WEB_BUILD NATIVE_BUILD
#
# WEB_BUILD is the web build (its command-line host WEB_BUILD/odecompare),
# NATIVE_BUILD a native build configured with -DODECOMPARE_SOFTWARE_REAL=ON
# -DODECOMPARE_BENCHMARKS=ON (its program, and bench/measure to time runs).
# For a = 0, b = 2, y0 = 0.5 and m = 10^6 (two million table lines, 124 MB)
# it runs, side by side in every repetition, each with its standard output
# to a file on disk:
#   - the native program;
#   - the web build under node (NODE, default the node on the PATH);
#   - node's floor: a node script writing the program's own output bytes,
#     read into memory beforehand, in 128-byte writes, as the web build's
#     host must (only its write phase is timed).
# It checks that both programs wrote the same bytes, then prints the medians
# of the times and of the per-repetition ratios web/native (the target: at
# most 1.5, wall time) and web/node's floor.
# Then the page (WEB_BUILD/site) in headless Chromium, by
# bench/page_benchmark.mjs: m = 10^5 from Enter to the exit status at a
# desktop's and a phone's size (the target: within 1 s at the desktop's),
# the longest main-thread task meanwhile (the target: none over 50 ms), the
# orders view for m = 8 and K = 16 doublings, about a million rows in all
# (the target: within 3 s at the desktop's size, no task over 50 ms), and
# the page's heap during 60 s of m = 2^31 - 1 (the target: under 100 MB).
# --quick uses m = 2*10^4 (10^4, K = 10 and a 6 s long run for the page)
# and, unless told otherwise, 3 repetitions (1 for the page): it checks that
# everything runs; its figures are not the ones to report.
set -euo pipefail

quick=0
repetitions=
node=node
builds=()
while (($#)); do
    case "$1" in
        --quick) quick=1 ;;
        --repetitions) repetitions=$2; shift ;;
        --node) node=$2; shift ;;
        -h|--help) sed -n '2,/^set -euo/p' "$0" | sed '$d; s/^# \{0,1\}//'; exit 0 ;;
        -*) echo "unknown option $1" >&2; exit 2 ;;
        *) builds+=("$1") ;;
    esac
    shift
done
if ((${#builds[@]} != 2)); then
    echo "usage: $0 [--quick] [--repetitions N] [--node NODE] WEB_BUILD NATIVE_BUILD" >&2
    exit 2
fi
web=${builds[0]}/odecompare
native=${builds[1]}/odecompare
measure=${builds[1]}/bench/measure
floor=$(dirname "$0")/node_floor_writer.js
node=$(command -v "$node") || { echo "no node" >&2; exit 2; }  # measure does not search the PATH
[[ -f $web ]] || { echo "missing $web: the web build" >&2; exit 2; }
for tool in "$native" "$measure"; do
    [[ -x $tool ]] || { echo "missing $tool: build with -DODECOMPARE_BENCHMARKS=ON" >&2; exit 2; }
done
grep -q '^ODECOMPARE_SOFTWARE_REAL:BOOL=ON$' "${builds[1]}/CMakeCache.txt" ||
    { echo "${builds[1]} is not configured with -DODECOMPARE_SOFTWARE_REAL=ON" >&2; exit 2; }

m=1000000
if ((quick)); then
    m=20000
    repetitions=${repetitions:-3}
fi
repetitions=${repetitions:-5}

work=$(mktemp -d "${TMPDIR:-/tmp}/odecompare-web-bench.XXXXXX")
trap 'rm -rf "$work"' EXIT
printf '0\n2\n0.5\n%d\nN\n' "$m" >"$work/input"

# measure ... prints "WALL USER SYS MAXRSS STATUS"; fails unless STATUS is 0.
run() {
    local result
    result=$("$measure" "$@")
    [[ ${result##* } == 0 ]] || { echo "failed (status ${result##* }): ${*}" >&2; exit 1; }
    echo "$result"
}

run --stdin "$work/input" --stdout "$work/expected" -- "$native" >/dev/null
run --stdin "$work/input" --stdout "$work/web" -- "$node" "$web" >/dev/null
cmp "$work/expected" "$work/web" || { echo "the web build wrote other bytes than the native one" >&2; exit 1; }
rm -f "$work/web"

echo "odecompare: the web build under node against the native build (software real)"
echo "machine: $(nproc) CPUs, $(lscpu | sed -n 's/^Model name: *//p' | head -1); node $("$node" --version)"
echo "m = $m: $(stat -c %s "$work/expected") bytes of output to a file; $repetitions repetitions"
echo

: >"$work/runs"
for ((r = 1; r <= repetitions; r++)); do
    echo "$r native $(run --stdin "$work/input" --stdout "$work/out" -- "$native")" >>"$work/runs"
    echo "$r web $(run --stdin "$work/input" --stdout "$work/out" -- "$node" "$web")" >>"$work/runs"
    phase=$("$node" "$floor" "$work/expected" 2>&1 >"$work/out")
    echo "$r node-floor ${phase#write-phase } 0 0" >>"$work/runs"
    rm -f "$work/out"
    echo "repetition $r of $repetitions done" >&2
done

# Columns of runs: repetition, kind, wall, user, sys, maxrss, status.  In
# quick mode the target is not judged: node's start dominates a short run.
target=1.5
((quick)) && target=0
awk -v target="$target" '
function median(values, count,    sorted, i, j, t) {
    for (i = 1; i <= count; i++) sorted[i] = values[i]
    for (i = 2; i <= count; i++)
        for (j = i; j > 1 && sorted[j - 1] > sorted[j]; j--) { t = sorted[j]; sorted[j] = sorted[j - 1]; sorted[j - 1] = t }
    return count % 2 ? sorted[(count + 1) / 2] : (sorted[count / 2] + sorted[count / 2 + 1]) / 2
}
{
    wall[$2, $1] = $3; user[$2, $1] = $4; sys[$2, $1] = $5; rss[$2, $1] = $6
    if ($1 > repetitions) repetitions = $1
}
END {
    split("native web node-floor", kinds, " ")
    printf "%-12s %9s %9s %9s %11s   (medians)\n", "run", "wall s", "user s", "sys s", "peak KiB"
    for (k = 1; k <= 3; k++) {
        kind = kinds[k]
        for (r = 1; r <= repetitions; r++) { w[r] = wall[kind, r]; u[r] = user[kind, r]; s[r] = sys[kind, r]; p[r] = rss[kind, r] }
        printf "%-12s %9.3f %9.3f %9.3f %11d\n", kind, median(w, repetitions), median(u, repetitions), median(s, repetitions), median(p, repetitions)
    }
    print ""
    print "ratios of wall times: the median of the per-repetition ratios (their range)"
    ratio("web/native", "web", "native", target)
    ratio("node floor/native", "node-floor", "native", 0)
    ratio("web/node floor", "web", "node-floor", 0)
}
function ratio(title, ka, kb, target,    r, q, low, high, m, verdict) {
    low = 1e9; high = 0
    for (r = 1; r <= repetitions; r++) {
        q[r] = wall[ka, r] / wall[kb, r]
        if (q[r] < low) low = q[r]
        if (q[r] > high) high = q[r]
    }
    m = median(q, repetitions)
    verdict = target > 0 ? sprintf("  target <= %.2f: %s", target, m <= target ? "met" : "missed") : ""
    printf "  %-20s %6.3f  (%.3f to %.3f)%s\n", title, m, low, high, verdict
}
' "$work/runs"

# --- The page, in Debian's Chromium (as the page's tests drive it).
echo
site=${builds[0]}/site
if [[ ! -f $site/index.html ]]; then
    echo "no page: $site has no site (npm ci in web/, then configure and build again)"
elif ! command -v "${CHROMIUM:-/usr/bin/chromium}" >/dev/null; then
    echo "no page: no Chromium (${CHROMIUM:-/usr/bin/chromium})"
else
    page_options=()
    ((quick)) && page_options+=(--quick)
    ((quick)) || page_options+=(--repetitions "$repetitions")
    "$node" "$(dirname "$0")/page_benchmark.mjs" "${page_options[@]}" "$site"
fi
