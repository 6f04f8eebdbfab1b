#!/usr/bin/env python3
"""The page's mutation score per file from a run's results.

    python3 web/mutation/score.py [build-web-mutants/results.txt]

Reads the runner's log of every mutant's end (killed, survived, timeout)
and web/mutation/equivalent.txt, and prints for each file the mutants
tested, those killed (a timeout counts as killed), the survivors, how many
of them are equivalent, and the score over the mutants that change
behaviour: killed / (tested - equivalent).  The survivors that are not
equivalent are listed after the table.
"""
import collections
import os
import re
import sys

here = os.path.dirname(os.path.abspath(__file__))
results = sys.argv[1] if len(sys.argv) > 1 else os.path.join(here, '..', '..', 'build-web-mutants', 'results.txt')

equivalent = set()
with open(os.path.join(here, 'equivalent.txt'), encoding='utf-8') as listed:
    for line in listed:
        match = re.match(r'(\S+):(\d+) (\w+),', line)
        if match:
            equivalent.add((match[1], int(match[2]), match[3]))

counts = collections.defaultdict(collections.Counter)
open_survivors = []
with open(results, encoding='utf-8') as log:
    for line in log:
        match = re.match(r'(\w+) (\S+):(\d+):\d+ (\w+) \((\d+)\)', line)
        if not match:
            continue
        status, file, number, mutator = match[1], match[2], int(match[3]), match[4]
        counts[file]['tested'] += 1
        if status in ('killed', 'timeout'):
            counts[file]['killed'] += 1
        elif (file, number, mutator) in equivalent:
            counts[file]['equivalent'] += 1
        else:
            counts[file]['survived'] += 1
            open_survivors.append(line.strip())

total = collections.Counter()
print(f"{'file':32} {'tested':>6} {'killed':>6} {'equiv.':>6} {'surv.':>6} {'score':>7}")
for file in sorted(counts):
    c = counts[file]
    total.update(c)
    changing = c['tested'] - c['equivalent']
    score = f"{100 * c['killed'] / changing:.1f}%" if changing else '-'
    print(f"{file:32} {c['tested']:6} {c['killed']:6} {c['equivalent']:6} {c['survived']:6} {score:>7}")
changing = total['tested'] - total['equivalent']
if changing:
    print(f"{'all':32} {total['tested']:6} {total['killed']:6} {total['equivalent']:6} {total['survived']:6} "
          f"{100 * total['killed'] / changing:.1f}%")
for line in open_survivors:
    print('survived:', line.split(' ', 1)[1])
