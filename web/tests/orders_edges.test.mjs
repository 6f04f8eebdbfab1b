// The orders at their edges.  Problems with an infinite answer, whose
// tables the program completes (every value an infinity of one sign): no
// y(b) is given, h is printf's "inf" or "-inf", no error can be measured
// and no order observed, and two m are no single one.  An error below the
// table's limit at one m and above it at the next (Runge-Kutta's one step
// over a symmetric interval is exact): no order from it, as
// odecompare-study reports.
//
//   ODECOMPARE_NATIVE=build/odecompare ODECOMPARE_STUDY=build/odecompare-study node --test web/tests/
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import path from 'node:path';
import { test } from 'node:test';
import { problemsRead } from '../answers.js';
import { analyseStudy } from '../orders.js';
import { createLastRowReader } from '../table_reader.js';
import { studyAnswers, studyReport } from './study_report.mjs';

const native = path.resolve(process.env.ODECOMPARE_NATIVE ?? 'build/odecompare');

// The page's study of a problem from the native program's tables.
function pageStudy(problem) {
  const { counts, input } = studyAnswers(problem);
  const output = execFileSync(native, { input, env: { ...process.env, LC_ALL: 'C.UTF-8' } });
  const reader = createLastRowReader();
  reader.feed(output);
  const tables = reader.tables();
  assert.deepEqual(tables.map((table) => table.rowCount), counts.map((m) => m + 1), 'every table complete');
  const [read] = problemsRead(Buffer.from(input), true);
  return { counts, analysis: analyseStudy(read, counts, tables.map((table) => table.last)) };
}

test('an infinite y0 or b: no y(b), h infinite with its sign, nothing measured, no order', () => {
  // {problem, h printed for each m}
  for (const [problem, hTexts] of [
    [{ a: '1', b: '2', y0: '1e5120', m: 2, doublings: 1 }, ['0.5', '0.25']],
    [{ a: '1', b: '2', y0: '-1e5120', m: 1, doublings: 2 }, ['1', '0.5', '0.25']],
    [{ a: '1', b: '1e5120', y0: '1', m: 2, doublings: 1 }, ['inf', 'inf']],
    [{ a: '1', b: '-1e5120', y0: '1', m: 1, doublings: 2 }, ['-inf', '-inf', '-inf']],
  ]) {
    const which = `${problem.a} ${problem.b} ${problem.y0} ${problem.m}`;
    const { counts, analysis } = pageStudy(problem);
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

test('an error below the table\u2019s limit, then one above it: no order between them, as odecompare-study has it', () => {
  for (const problem of [{ a: '-1', b: '1', y0: '1', m: 1, doublings: 2 }, { a: '-1', b: '1', y0: '-3', m: 1, doublings: 1 }]) {
    const which = `${problem.a} ${problem.b} ${problem.y0} ${problem.m}`;
    const report = studyReport(problem);
    const { analysis } = pageStudy(problem);
    assert.equal(report.rows[0].errors[2], '0.000e+00*', `${which}: Runge-Kutta exact at the first m`);
    assert.ok(!report.rows[1].errors[2].endsWith('*'), `${which}: and above the limit at the next`);
    analysis.rows.forEach((row, i) => {
      assert.deepEqual([...row.errors.map((error) => error.text), ...row.orderTexts], [...report.rows[i].errors, ...report.rows[i].orders], `${which}: m = ${row.m}`);
    });
    analysis.summaries.forEach((summary, k) => {
      const theirs = report.summaries[k];
      assert.deepEqual(summary.last ? [summary.last.text, summary.last.from, summary.last.to] : null,
        theirs.order === null ? null : [theirs.order, theirs.from, theirs.to], `${which}: ${theirs.block}`);
      assert.deepEqual(summary.below, theirs.below, `${which}: ${theirs.block}`);
    });
  }
});
