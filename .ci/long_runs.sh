#!/bin/bash
# Long runs and system-level faults of the built program (PROGRAM, by
# default build/odecompare, built first when missing): m = 10^7 with flat memory,
# m = 2147483647, closed and full standard output, a reader that quits,
# closed or directory standard input, input ending in a token, a disk that
# fills in the middle of a table.  About half a minute.
set -euo pipefail
cd "$(dirname "$0")/.."
if [[ $# -eq 0 ]]; then
  source .ci/lib/native_build.sh
  native_build odecompare
fi
program=${1:-build/odecompare}
[[ -x $program ]] || { echo "no program at $program" >&2; exit 1; }
python3 tests/long_runs/long_runs.py "$program"
