// The orders of problems with an infinite answer, whose tables the program
// completes (every value an infinity of one sign): no y(b) is given, h is
// printf's "inf" or "-inf", no error can be measured and no order
// observed, and two m are no single one.
//
//   ODECOMPARE_NATIVE=build/odecompare node --test web/tests/
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import path from 'node:path';
import { test } from 'node:test';
import { problemsRead } from '../answers.js';
import { analyseStudy } from '../orders.js';
import { createLastRowReader } from '../table_reader.js';
import { studyAnswers } from './study_report.mjs';

const native = path.resolve(process.env.ODECOMPARE_NATIVE ?? 'build/odecompare');

test('an infinite y0 or b: no y(b), h infinite with its sign, nothing measured, no order', () => {
  // {problem, h printed for each m}
  for (const [problem, hTexts] of [
    [{ a: '1', b: '2', y0: '1e5120', m: 2, doublings: 1 }, ['0.5', '0.25']],
    [{ a: '1', b: '2', y0: '-1e5120', m: 1, doublings: 2 }, ['1', '0.5', '0.25']],
    [{ a: '1', b: '1e5120', y0: '1', m: 2, doublings: 1 }, ['inf', 'inf']],
    [{ a: '1', b: '-1e5120', y0: '1', m: 1, doublings: 2 }, ['-inf', '-inf', '-inf']],
  ]) {
    const which = `${problem.a} ${problem.b} ${problem.y0} ${problem.m}`;
    const { counts, input } = studyAnswers(problem);
    const output = execFileSync(native, { input, env: { ...process.env, LC_ALL: 'C.UTF-8' } });
    const reader = createLastRowReader();
    reader.feed(output);
    const tables = reader.tables();
    assert.deepEqual(tables.map((table) => table.rowCount), counts.map((m) => m + 1), `${which}: every table complete`);
    const [read] = problemsRead(Buffer.from(input), true);
    const analysis = analyseStudy(read, counts, tables.map((table) => table.last));
    assert.equal(analysis.exact, null, `${which}: y(b)`);
    assert.equal(analysis.exactText, null, `${which}: y(b)`);
    assert.deepEqual(analysis.rows.map((row) => row.hText), hTexts, `${which}: h`);
    analysis.rows.forEach((row, level) => {
      assert.deepEqual(row.errors.map((error) => [error.measured, error.text, error.below]), Array(3).fill([false, null, false]), `${which}: m = ${row.m}`);
      assert.deepEqual(row.orderTexts, Array(3).fill(level === 0 ? '' : '-'), `${which}: m = ${row.m}`);
    });
    for (const summary of analysis.summaries) {
      assert.deepEqual([summary.single, summary.last, summary.below, summary.unmeasured], [false, null, [], counts], which);
    }
  }
});
