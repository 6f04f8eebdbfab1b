// The plot's data under node, on what the screen shows of it: the ranges
// hold every point with the same margin on either side, and the exact
// solution of y0 = 0 is drawn, as the line y = 0.
//
//   node --test web/tests/
import assert from 'node:assert/strict';
import fs from 'node:fs';
import { test } from 'node:test';
import { fileURLToPath } from 'node:url';
import { problemsRead } from '../answers.js';
import { plotModel } from '../plot.js';
import { createTableReader } from '../table_reader.js';

const fixture = (name, kind) => fs.readFileSync(fileURLToPath(new URL(`../../tests/transcripts/${name}.${kind}`, import.meta.url)));

function modelOf(name) {
  const reader = createTableReader();
  reader.feed(fixture(name, 'utf8.out'));
  const table = reader.table();
  return plotModel(table, problemsRead(fixture(name, 'in'), true)[table.index]);
}

test('the plot\u2019s ranges hold every point, the points in their middle', () => {
  for (const name of ['typical', 'b_below_a', 'm4_table', 'two_problems', 'scientific_values', 'tiny_negative_a']) {
    const model = modelOf(name);
    for (const [axis, values, [low, high]] of [['x', model.xs, model.xRange], ['y', model.series.flat(), model.yRange]]) {
      const shown = values.filter((v) => v !== null && Number.isFinite(v));
      const least = Math.min(...shown);
      const most = Math.max(...shown);
      const at = `${name}, ${axis}: [${low}, ${high}] for [${least}, ${most}]`;
      assert.ok(low < least && most < high, at);
      const margin = Math.max(Math.abs(low), Math.abs(high)) * 1e-12;
      assert.ok(Math.abs((low + high) / 2 - (least + most) / 2) <= margin + (high - low) * 1e-9, `${at}: off the middle`);
    }
  }
});

test('the exact solution of y0 = 0 is the line y = 0 through every point', () => {
  const model = modelOf('y0_zero');
  assert.ok(model.xs.length > 2);
  assert.deepEqual(model.series[3], model.xs.map(() => 0));
});
