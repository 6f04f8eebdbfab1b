// The plot's y axis under node (web/plot.js), at the edges of its power of
// ten: the axis counts in units of 10^p from a largest value of 10^9, and
// from below 10^-4, p the power of that value's leading digit, a cell's
// mantissa included (5.000E+0040 is in units of 10^40, not 10^39).  The
// tables have one row at x = +Inf, where no exact solution is drawn, so
// that the cells alone choose the axis.  And the first and the last row
// are drawn with their own cells where they are neither the least nor the
// greatest of their run of rows.
//
//   ODECOMPARE_NATIVE=build/odecompare node --test web/tests/
import assert from 'node:assert/strict';
import { spawnSync } from 'node:child_process';
import path from 'node:path';
import { test } from 'node:test';
import { problemsRead } from '../answers.js';
import { plotModel } from '../plot.js';
import { createTableReader } from '../table_reader.js';

const native = path.resolve(process.env.ODECOMPARE_NATIVE ?? 'build/odecompare');

// [y0, the cells' text, the axis's power, the cells drawn in its units]
const kCases = [
  ['1e9', '1000000000.000000', 9, 1],
  ['999999990', '999999990.000000', 0, 999999990],
  ['-1e9', '-1000000000.000000', 9, -1],
  ['0.0001', '0.000100', 0, 0.0001],
  ['0.00009', '0.000090', -5, 9],
  ['5e40', '5.000E+0040', 40, 5],
  ['-9.5e300', '-9.500E+0300', 300, -9.5],
  ['2.5e4900', '2.500E+4900', 4900, 2.5],
];

test('the y axis\u2019s power of ten at its edges, from the cells\u2019 leading digit', () => {
  for (const [y0, text, power, drawn] of kCases) {
    const input = Buffer.from(['1e5120', '1', y0, '0', 'N'].map((answer) => `${answer}\n`).join(''));
    const output = spawnSync(native, { input, env: { ...process.env, LC_ALL: 'C.UTF-8' } }).stdout;
    const reader = createTableReader();
    reader.feed(output);
    const table = reader.table();
    assert.deepEqual(table.last.texts.slice(1), [text, text, text], y0);
    const model = plotModel(table, problemsRead(input, true)[table.index]);
    assert.equal(model.yAxis.power, power, `y0 = ${y0}`);
    for (let k = 0; k < 3; ++k) {
      const [y] = model.series[k].filter((v) => v !== null);
      assert.ok(Math.abs(y - drawn) <= Math.abs(drawn) * 1e-12, `y0 = ${y0}, method ${k}: ${y} for ${drawn}`);
    }
    assert.deepEqual(model.series[3].filter((v) => v !== null), [], `y0 = ${y0}: no exact solution`);
  }
});

// Runs of 16 rows (at most 4 of 41 rows); x = 0, where y is least, falls
// inside the first run (a = -0.1875) or the last (a = -2.3125), so that
// the row at that end is neither least nor greatest in its run.
test('the first and the last row are drawn with their own cells, every method at its place', () => {
  for (const a of ['-0.1875', '-2.3125']) {
    const answers = [a, String(Number(a) + 2.5), '1', '40', 'N'];
    const input = Buffer.from(answers.map((answer) => `${answer}\n`).join(''));
    const output = spawnSync(native, { input, env: { ...process.env, LC_ALL: 'C.UTF-8' } }).stdout;
    const reader = createTableReader(4);
    reader.feed(output);
    const table = reader.table();
    assert.equal(table.bucketSize, 16, a);
    const model = plotModel(table, problemsRead(input, true)[table.index]);
    assert.equal(model.yAxis.power, 0, a);
    for (const [row, x] of [[table.first, Number(a)], [table.last, Number(a) + 2.5]]) {
      const i = model.xs.findIndex((v) => Math.abs(v - x) < 1e-12);
      assert.ok(i >= 0, `a = ${a}: x = ${x} drawn`);
      assert.deepEqual([0, 1, 2].map((k) => model.series[k][i]), row.texts.slice(1).map(Number), `a = ${a}, x = ${row.texts[0]}`);
    }
  }
});
