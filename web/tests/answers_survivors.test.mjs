// The page's reading of the program's answers under node (web/answers.js)
// against the native program's own, for a step count m in hexadecimal: a
// token with a character that is not a hexadecimal digit, wherever it
// stands, is no number (the program reports it and ends, and the page
// knows no problem), and one of hexadecimal digits only is a 32-bit
// two's-complement pattern.
//
//   ODECOMPARE_NATIVE=build/odecompare node --test web/tests/
import assert from 'node:assert/strict';
import { spawnSync } from 'node:child_process';
import path from 'node:path';
import { test } from 'node:test';
import { problemsRead } from '../answers.js';

const native = path.resolve(process.env.ODECOMPARE_NATIVE ?? 'build/odecompare');

// m as typed, and its value (null: not a number).
const kCounts = [
  ['$1G', null], ['x1g', null], ['X2', 2], ['0x1z', null], ['0Xg1', null], ['$', null], ['1x', null],
  ['$FFFFFFFF', -1], ['-$1', -1], ['$0010', 16], ['x80000000', -2147483648], ['$100000000', null],
];

test('a hexadecimal m with a character that is not a digit of it is no number, for the page as for the program', () => {
  for (const [m, value] of kCounts) {
    const input = Buffer.from(`0\n1\n1\n${m}\nN\n`);
    const run = spawnSync(native, { input, env: { ...process.env, LC_ALL: 'C.UTF-8' } });
    const tabled = run.stdout.includes('| 0.000 |');
    assert.equal(tabled, value !== null, `${m}: the native program ${tabled ? 'reads' : 'rejects'} it`);
    const problems = problemsRead(input, true);
    assert.deepEqual(problems.map((problem) => problem.m), value === null ? [] : [value], m);
  }
});
