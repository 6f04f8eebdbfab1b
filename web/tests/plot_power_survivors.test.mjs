// The plot's y axis under node: it counts in a power of ten chosen from the
// largest value a cell would show, the exact solution's included, so that
// an exact solution of 5·10^-7 or more (a cell's 0.000001) beside methods
// that show 0.000000 is drawn in units of 10^-7, and one below is not;
// tables that have no place on x are drawn against the step's number, in
// their cells' power of ten, without an exact solution it cannot place;
// a table with no finite value still has a y range to split.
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

function modelOf(answers) {
  const input = Buffer.from(answers.map((answer) => `${answer}\n`).join(''));
  const output = spawnSync(native, { input, env: { ...process.env, LC_ALL: 'C.UTF-8' } }).stdout;
  const reader = createTableReader();
  reader.feed(output);
  const table = reader.table();
  return { table, model: plotModel(table, problemsRead(input, true)[table.index]) };
}

// On [0, 1] in one step the exact solution ends at y0·e^(1/2), and every
// method below it: Runge–Kutta's 1.6458 y0 shows 0.000000 for y0 under
// 3.038·10^-7.  y0·e^(1/2) against 5·10^-7, in 50 digits (Python's
// decimal): 3e-7 gives 4.946e-7; 3.0326532985631e-7 gives
// 4.99999999999989e-7; 3.03265329856318e-7 gives 5.0000000000000212e-7;
// 3.035e-7 gives 5.0044e-7.
const kCases = [
  { y0: '3e-7', power: 0 },
  { y0: '3.0326532985631e-7', power: 0 },
  { y0: '3.03265329856318e-7', power: -7 },
  { y0: '3.035e-7', power: -7 },
];

test('the y axis is in units of 10^-7 where only the exact solution reaches a cell\u2019s 0.000001', () => {
  for (const { y0, power } of kCases) {
    const { table, model } = modelOf(['0', '1', y0, '1', 'N']);
    assert.equal(table.rowCount, 2, y0);
    assert.deepEqual(table.last.texts.slice(1), ['0.000000', '0.000000', '0.000000'], y0);
    assert.equal(model.yAxis.power, power, `y0 = ${y0}`);
    // The exact solution's last point in the axis's units.
    const exactEnd = model.series[3].at(-1);
    const expected = Number(y0) * Math.exp(0.5) * 10 ** -power;
    assert.ok(Math.abs(exactEnd - expected) <= Math.abs(expected) * 1e-9, `y0 = ${y0}: ${exactEnd} for ${expected}`);
  }
});

// Tables the plot cannot place on x: an infinite a (its one row at +Inf,
// and no step, m = 0), a step of 10^-4000, which is 0 as a double, and one
// of 5·10^399, beyond a double.  They are drawn against the step's number,
// each method's cells at their rows, the y axis in the cells' power of ten
// (10^40 here) even where no exact solution is drawn beside them.  The
// exact solution is not drawn at x = ±Inf, nor where x moves by a step the
// axis cannot show: at x = 5·10^399 it is y0·e^(1.25·10^799), no line at y0.
const kUnplaced = [
  { answers: ['1e5120', '1', '1e40', '0', 'N'], rows: 1, cells: 1, exact: false },
  { answers: ['-1e5120', '0', '-1e40', '0', 'N'], rows: 1, cells: -1, exact: false },
  { answers: ['0', '1e-4000', '1e40', '2', 'N'], rows: 3, cells: 1 },
  { answers: ['0', '1e400', '1e40', '2'], rows: 2, exact: false },  // cut by an overflow
];

test('tables with no place on x: drawn against the step\u2019s number, the y axis in the cells\u2019 power of ten', () => {
  for (const { answers, rows, cells, exact } of kUnplaced) {
    const at = answers.join(' ');
    const { table, model } = modelOf(answers);
    assert.equal(table.rowCount, rows, at);
    assert.equal(model.xAxis.mode, 'step', at);
    assert.deepEqual(model.xs.filter((_, i) => model.series[0][i] !== null), [...Array(rows).keys()], at);
    if (cells !== undefined) {
      assert.equal(model.yAxis.power, 40, at);
      for (let k = 0; k < 3; ++k) assert.deepEqual(model.series[k].filter((y) => y !== null), Array(rows).fill(cells), `${at}: method ${k}`);
    }
    if (exact === false) assert.deepEqual(model.series[3].filter((y) => y !== null), [], `${at}: no exact solution`);
  }
});

// An infinite y0: its row of +Inf or -Inf cells (the next step's 0 * Inf
// ends the run), no exact solution to draw.  The y axis still has a range
// that its ticks can split, around 0.
test('a table with no finite value: the y axis still spans a range around 0', () => {
  for (const y0 of ['1e5120', '-1e5120']) {
    const { table, model } = modelOf(['0', '1', y0, '3']);
    assert.equal(table.rowCount, 1, y0);
    assert.ok(model.series.flat().every((y) => y === null), `${y0}: nothing to draw`);
    const [low, high] = model.yRange;
    assert.ok(low < 0 && 0 < high, `${y0}: [${low}, ${high}]`);
  }
});
