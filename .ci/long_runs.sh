#!/bin/bash
# Long runs and system-level faults of the built program (build/odecompare,
# made by the normal build before this step): m = 10^7 with flat memory,
# m = 2147483647, closed and full standard output, a reader that quits,
# closed or directory standard input, input ending in a token, a disk that
# fills in the middle of a table.  About half a minute.
set -euo pipefail
cd "$(dirname "$0")/.."
program=${1:-build/odecompare}
if [[ ! -x $program ]]; then
  echo "no program at $program: build it first (cmake -S . -B build && cmake --build build)" >&2
  exit 1
fi
python3 tests/long_runs/long_runs.py "$program"
