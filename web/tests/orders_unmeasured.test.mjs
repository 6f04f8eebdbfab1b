// The orders of tables whose cells are infinite (y0 read as +Inf: an
// exponent of 5120 or more gives an infinity without a report), under node,
// from the native program's own tables: every error unmeasured, so the
// orders' CSV has m and h and nothing else on each row, and the plot has
// its points' steps but no error, no limit and no guide.
//
//   ODECOMPARE_NATIVE=build/odecompare node --test web/tests/
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import path from 'node:path';
import { test } from 'node:test';
import { problemsRead } from '../answers.js';
import { analyseStudy } from '../orders.js';
import { ordersCsv, plotPoints, studyRequest } from '../orders_view.js';
import { createLastRowReader } from '../table_reader.js';

const native = path.resolve(process.env.ODECOMPARE_NATIVE ?? 'build/odecompare');

function study(texts, doublings) {
  const request = studyRequest(texts, doublings);
  const output = execFileSync(native, { input: request.input, env: { ...process.env, LC_ALL: 'C.UTF-8' } });
  const reader = createLastRowReader();
  reader.feed(output);
  const tables = reader.tables();
  assert.deepEqual(tables.map((table) => table.rowCount), request.counts.map((m) => m + 1));
  const [problem] = problemsRead(request.input, true);
  return analyseStudy(problem, request.counts, tables.map((table) => table.last));
}

test('orders of infinite cells: the CSV has each row\u2019s m and h and empty fields, the plot no error, limit or guide', () => {
  const analysis = study({ a: '1', b: '2', y0: '1e5200', m: '2' }, '2');
  assert.ok(analysis.rows.every((row) => row.errors.every((error) => !error.measured)));
  const lines = ordersCsv(analysis).split('\r\n');
  assert.equal(lines.pop(), '');
  assert.equal(lines.length, 4);
  // h = (2 - 1) / m for m = 2, 4, 8.
  assert.deepEqual(lines.slice(1), ['2,0.5', '4,0.25', '8,0.125'].map((start) => start + ','.repeat(9)));
  const { points, guides } = plotPoints(analysis);
  assert.deepEqual(points.map((point) => point.logH.toFixed(6)), [0.5, 0.25, 0.125].map((h) => Math.log10(h).toFixed(6)));
  assert.deepEqual(points.map((point) => point.errors), [[null, null, null], [null, null, null], [null, null, null]]);
  assert.deepEqual(points.map((point) => point.limit), [null, null, null]);
  assert.deepEqual(guides, []);
});
