#!/bin/bash
# The whole-process benchmark of odecompare.
#
#   bench/run_benchmarks.sh [--quick] [--repetitions N] BUILD_DIR
#
# BUILD_DIR is a build configured with -DODECOMPARE_BENCHMARKS=ON (Release).
# For a = 0, b = 2, y0 = 0.5 and m = 10^6 (two million table lines) it runs,
# side by side in every repetition:
#   - the program with its standard output to a file on disk, then into a pipe
#     drained by a consumer that discards;
#   - the floor: floor_writer writing the program's own output bytes, read into
#     memory beforehand, in 128-byte writes to the same kinds of sink (only its
#     write phase is timed);
#   - the printf alternative (printf_table) to a file.
# It prints medians of the times, lines per second, and the medians of the
# ratios program/floor (wall, file and pipe) and program/printf (user CPU),
# each ratio formed within one repetition so that slow spells of the machine
# cancel.  Then the peak resident set of the program at m = 10^3 and m = 10^7
# (output into a discarding pipe).
# The wall-time target is the build's: 1.25 for the x87 long double, 1.5 for
# the software real (read from the build's CMakeCache.txt).
# --quick uses m = 2*10^4 (10^5 for the memory check) and, unless told
# otherwise, 3 repetitions: it checks that everything runs; its figures are
# not the ones to report.
set -euo pipefail

quick=0
repetitions=
build=
while (($#)); do
    case "$1" in
        --quick) quick=1 ;;
        --repetitions) repetitions=$2; shift ;;
        -h|--help) sed -n '2,/^set -euo/p' "$0" | sed '$d; s/^# \{0,1\}//'; exit 0 ;;
        -*) echo "unknown option $1" >&2; exit 2 ;;
        *) build=$1 ;;
    esac
    shift
done
if [[ -z $build ]]; then
    echo "usage: $0 [--quick] [--repetitions N] BUILD_DIR" >&2
    exit 2
fi

program=$build/odecompare
floor=$build/bench/floor_writer
alternative=$build/bench/printf_table
measure=$build/bench/measure
for tool in "$program" "$floor" "$alternative" "$measure"; do
    [[ -x $tool ]] || { echo "missing $tool: build with -DODECOMPARE_BENCHMARKS=ON" >&2; exit 2; }
done

m=1000000
memory_small=1000
memory_large=10000000
if ((quick)); then
    m=20000
    memory_large=100000
    repetitions=${repetitions:-3}
fi
repetitions=${repetitions:-5}

work=$(mktemp -d "${TMPDIR:-/tmp}/odecompare-bench.XXXXXX")
trap 'rm -rf "$work"' EXIT

answers() { printf '0\n2\n0.5\n%d\nN\n' "$1"; }

# measure ... prints "WALL USER SYS MAXRSS STATUS"; fails unless STATUS is 0.
run() {
    local result
    result=$("$measure" "$@")
    [[ ${result##* } == 0 ]] || { echo "failed (status ${result##* }): ${*}" >&2; exit 1; }
    echo "$result"
}

# The floor's figures are those of its write phase ("write-phase WALL USER SYS"
# on its standard error), with the process's peak resident set.
run_floor() {
    local result phase
    result=$(run "$@" 2>"$work/floor.err")
    phase=$(grep '^write-phase ' "$work/floor.err")
    read -r _ wall user sys <<<"$phase"
    echo "$wall $user $sys $(cut -d' ' -f4- <<<"$result")"
}

# The build's kind of real sets the wall-time target: the x87 long double's
# is 1.25 times the floor, the software real's 1.5 (and only the x87 build
# has a CPU target against printf).
if grep -q '^ODECOMPARE_SOFTWARE_REAL:BOOL=ON$' "$build/CMakeCache.txt" 2>/dev/null; then
    real_kind="the software 80-bit real"
    wall_target=1.5
    printf_target=0
else
    real_kind="the x87 long double"
    wall_target=1.25
    printf_target=0.5
fi

answers "$m" >"$work/input"
run --stdin "$work/input" --stdout "$work/expected" -- "$program" >/dev/null
table_lines=$((5 + 2 * (m + 1)))
found_lines=$(grep -c '|' "$work/expected" || true)
if ((found_lines != table_lines)); then
    echo "the program wrote $found_lines table lines, not $table_lines" >&2
    exit 1
fi
bytes=$(stat -c %s "$work/expected")

echo "odecompare whole-process benchmark"
echo "machine: $(nproc) CPUs, $(lscpu | sed -n 's/^Model name: *//p' | head -1)"
echo "Real: $real_kind"
echo "m = $m: $table_lines table lines, $bytes bytes of output; $repetitions repetitions"
echo

: >"$work/runs"
for ((r = 1; r <= repetitions; r++)); do
    echo "$r program-file $(run --stdin "$work/input" --stdout "$work/out" -- "$program")" >>"$work/runs"
    echo "$r floor-file $(run_floor --stdout "$work/out" -- "$floor" "$work/expected")" >>"$work/runs"
    echo "$r program-pipe $(run --stdin "$work/input" --stdout-pipe -- "$program")" >>"$work/runs"
    echo "$r floor-pipe $(run_floor --stdout-pipe -- "$floor" "$work/expected")" >>"$work/runs"
    echo "$r printf-file $(run --stdout "$work/out" -- "$alternative" "$m")" >>"$work/runs"
    rm -f "$work/out"
    echo "repetition $r of $repetitions done" >&2
done

# Columns of runs: repetition, kind, wall, user, sys, maxrss, status.
awk -v lines="$table_lines" -v wallTarget="$wall_target" -v printfTarget="$printf_target" '
function median(values, count,    sorted, i, j, t) {
    for (i = 1; i <= count; i++) sorted[i] = values[i]
    for (i = 2; i <= count; i++)
        for (j = i; j > 1 && sorted[j - 1] > sorted[j]; j--) { t = sorted[j]; sorted[j] = sorted[j - 1]; sorted[j - 1] = t }
    return count % 2 ? sorted[(count + 1) / 2] : (sorted[count / 2] + sorted[count / 2 + 1]) / 2
}
{
    wall[$2, $1] = $3; user[$2, $1] = $4; sys[$2, $1] = $5
    if ($1 > repetitions) repetitions = $1
}
END {
    split("program-file floor-file program-pipe floor-pipe printf-file", kinds, " ")
    printf "%-14s %9s %9s %9s %14s   (medians)\n", "run", "wall s", "user s", "sys s", "lines/s"
    for (k = 1; k <= 5; k++) {
        kind = kinds[k]
        for (r = 1; r <= repetitions; r++) { w[r] = wall[kind, r]; u[r] = user[kind, r]; s[r] = sys[kind, r] }
        mw = median(w, repetitions)
        printf "%-14s %9.3f %9.3f %9.3f %14.0f\n", kind, mw, median(u, repetitions), median(s, repetitions), lines / mw
    }
    print ""
    print "ratios: the median of the per-repetition ratios (their range; fastest run over fastest run)"
    ratio("program/floor, wall, to a file", wall, "program-file", wall, "floor-file", wallTarget)
    ratio("program/floor, wall, to a pipe", wall, "program-pipe", wall, "floor-pipe", 0)
    ratio("program/printf, user CPU, to a file", user, "program-file", user, "printf-file", printfTarget)
    ratio("program/printf, wall, to a file", wall, "program-file", wall, "printf-file", 0)
    # The floor spends user time too, on the 128-byte writes alone: what is
    # left of the program once that is taken away is its own work.
    for (r = 1; r <= repetitions; r++) own[r] = (user["program-file", r] - user["floor-file", r]) / user["printf-file", r]
    for (r = 1; r <= repetitions; r++) floorShare[r] = user["floor-file", r] / user["printf-file", r]
    printf "  %-38s %6.3f\n", "floor/printf, user CPU (writes alone)", median(floorShare, repetitions)
    printf "  %-38s %6.3f\n", "(program - floor)/printf, user CPU", median(own, repetitions)
}
# The median of the per-repetition ratios, their range, and the ratio of the
# two fastest runs (on a busy machine the least disturbed pair).
function ratio(title, a, ka, b, kb, target,    r, q, low, high, m, bestA, bestB, verdict) {
    low = 1e9; high = 0; bestA = 1e9; bestB = 1e9
    for (r = 1; r <= repetitions; r++) {
        q[r] = a[ka, r] / b[kb, r]
        if (q[r] < low) low = q[r]
        if (q[r] > high) high = q[r]
        if (a[ka, r] < bestA) bestA = a[ka, r]
        if (b[kb, r] < bestB) bestB = b[kb, r]
    }
    m = median(q, repetitions)
    verdict = target > 0 ? sprintf("  target <= %.2f: %s", target, m <= target ? "met" : "missed") : ""
    printf "  %-38s %6.3f  (%.3f to %.3f; best/best %.3f)%s\n", title, m, low, high, bestA / bestB, verdict
}
' "$work/runs"

echo
echo "peak resident set of the program (output into a discarding pipe):"
answers "$memory_small" >"$work/input-small"
answers "$memory_large" >"$work/input-large"
small=$(run --stdin "$work/input-small" --stdout-pipe -- "$program" | cut -d' ' -f4)
large=$(run --stdin "$work/input-large" --stdout-pipe -- "$program" | cut -d' ' -f4)
difference=$((large > small ? large - small : small - large))
printf '  m = %-9d %8d KiB\n  m = %-9d %8d KiB\n' "$memory_small" "$small" "$memory_large" "$large"
printf '  difference %8d KiB   target <= 1024 KiB: %s\n' "$difference" "$( ((difference <= 1024)) && echo met || echo missed)"
