// The orders' numbers under node: the page's analysis of the program's own
// tables against odecompare-study's report for the same problem, run here
// (web/tests/study_report.mjs); the C library's notations the report uses;
// the reader of each table's last row against the page's table reader.
//
//   ODECOMPARE_NATIVE=build/odecompare ODECOMPARE_STUDY=build/odecompare-study node --test web/tests/
import assert from 'node:assert/strict';
import { execFileSync, spawnSync } from 'node:child_process';
import fs from 'node:fs';
import path from 'node:path';
import { test } from 'node:test';
import { fileURLToPath } from 'node:url';
import { problemsRead } from '../answers.js';
import { decimalOfReal, eText, gText } from '../decimal_text.js';
import { cellDecimal } from '../exact.js';
import { analyseStudy, cellHalfUnit, methodError } from '../orders.js';
import { parseReal } from '../real80.js';
import { createLastRowReader, createTableReader } from '../table_reader.js';
import { studyAnswers, studyReport } from './study_report.mjs';

const native = path.resolve(process.env.ODECOMPARE_NATIVE ?? 'build/odecompare');

// Each table's last row of the program's output, read in pieces.
function lastRows(output, piece) {
  const reader = createLastRowReader();
  for (let at = 0; at < output.length; at += piece) reader.feed(output.subarray(at, at + piece));
  return reader.tables();
}

// The page's study of a problem, from the native program's tables.
function pageStudy(problem) {
  const { counts, input } = studyAnswers(problem);
  const output = execFileSync(native, { input, maxBuffer: 1 << 28, env: { ...process.env, LC_ALL: 'C.UTF-8' } });
  const tables = lastRows(output, 4093);
  assert.deepEqual(tables.map((table) => table.rowCount), counts.map((m) => m + 1));
  const [read] = problemsRead(Buffer.from(input), true);
  return analyseStudy(read, counts, tables.map((table) => table.last));
}

// {problem, what it shows}
const kProblems = [
  { a: '0', b: '2', y0: '1000', m: 8, doublings: 4, shows: 'the README\u2019s study: y0 lifts the errors above the table' },
  { a: '0', b: '1', y0: '1', m: 4, doublings: 4, shows: 'Runge\u2013Kutta below the table from the first m' },
  { a: '1', b: '0', y0: '1', m: 4, doublings: 4, shows: 'b < a, an order not yet near its own' },
  { a: '0', b: '0.3333', y0: '1', m: 10, doublings: 3, shows: 'a step that is not a binary fraction' },
  { a: '0', b: '1', y0: '2e36', m: 4, doublings: 2, shows: 'scientific cells' },
  { a: '-1', b: '1', y0: '1e13', m: 16, doublings: 5, shows: 'cells of 20 digits (the 18th counts), orders of 3 and 5' },
  { a: '0', b: '1', y0: '1', m: 4, doublings: 0, shows: 'a single m' },
  { a: '2', b: '-1.5', y0: '-3', m: 7, doublings: 3, shows: 'a negative y0, m not a power of two' },
];

test('the orders of the program\u2019s own tables are odecompare-study\u2019s, to its last digit', () => {
  for (const problem of kProblems) {
    const which = `${problem.a} ${problem.b} ${problem.y0} ${problem.m} (${problem.doublings} doublings): ${problem.shows}`;
    const report = studyReport(problem);
    const mine = pageStudy(problem);
    assert.equal(mine.exactText, report.exact, `${which}: y(b)`);
    assert.equal(mine.rows.length, report.rows.length, which);
    mine.rows.forEach((row, i) => {
      assert.deepEqual([row.m, row.hText, ...row.errors.map((error) => error.text ?? 'n/a'), ...row.orderTexts],
        [report.rows[i].m, report.rows[i].h, ...report.rows[i].errors, ...report.rows[i].orders], `${which}: m = ${row.m}`);
    });
    mine.summaries.forEach((summary, k) => {
      const theirs = report.summaries[k];
      assert.deepEqual(summary.last ? [summary.last.text, summary.last.from, summary.last.to, summary.last.reached] : null,
        theirs.order === null ? null : [theirs.order, theirs.from, theirs.to, theirs.near], `${which}: ${theirs.block}`);
      assert.deepEqual(summary.below, theirs.below, `${which}: ${theirs.block}`);
      assert.deepEqual(summary.unmeasured, theirs.unmeasured, `${which}: ${theirs.block}`);
      assert.equal(summary.single, problem.doublings === 0);
    });
  }
});

test('half a unit of a cell\u2019s last digit, and the mark below 100 of them', () => {
  const half = (text) => {
    const value = cellHalfUnit(text);
    return value === null ? null : `${value.digits}e${value.exp10}`;
  };
  // {cell, half a unit as 5e<exponent>}: six decimals, the 18th significant
  // digit of a long cell, the fourth of a scientific one.
  for (const [cell, expected] of [
    ['1.648710', '5e-7'], ['-0.000001', '5e-7'], ['0.000000', '5e-7'], ['12345678901.123456', '5e-7'],
    ['123456789012.123456', '5e-7'], ['1234567890123.123456', '5e-6'], ['-98765432109876543210.000000', '5e1'],
    ['2.839E+0036', '5e32'], ['-1.000E-0005', '5e-9'], ['+Inf', null], ['-Inf', null], ['1,5', null],
  ]) {
    assert.equal(half(cell), expected, cell);
  }
  const exact = cellDecimal('1.64872127070013');
  assert.deepEqual(methodError('1.648710', exact),
    { measured: true, value: cellDecimal('0.00001127070013'), limit: { neg: false, digits: 500n, exp10: -7n }, below: true, text: '1.127e-05*' });
  assert.equal(methodError('1.648671', exact).text, '5.027e-05', 'just above the limit');
  assert.equal(methodError('1.648672', exact).text, '4.927e-05*', 'just below');
  assert.equal(methodError('1.648721', cellDecimal('1.648721')).text, '0.000e+00*');
  assert.equal(methodError('+Inf', exact).measured, false);
  assert.equal(methodError('1.0', { infinite: true, neg: false }).measured, false);
});

// printf of the shell (the C library's, on long doubles) against the page's,
// for values whose binary form is exact, so that both start from the same
// number: ties, carries, both notations of %g.
test('%.3e and %.6g as the C library writes them', () => {
  const values = ['1234565', '1234575', '0.0078125', '0.00000095367431640625', '0.000152587890625', '999999.5', '9999995',
    '0.5', '100000', '1000000', '-0.015625', '3.5e-4940', '0', '-0', '12345678901234567890', '2.5', '0.0001', '1e300'];
  for (const text of values) {
    const real = parseReal(Buffer.from(text));
    const decimal = decimalOfReal(real);
    for (const format of ['%.3e', '%.6g', '%.15g', '%.0e', '%.1g']) {
      const expected = spawnSync('printf', [format, decimalText(decimal)], { encoding: 'utf8', env: { ...process.env, LC_ALL: 'C' } }).stdout;
      const digits = Number(format.slice(2, -1));
      const mine = format.endsWith('e') ? eText(decimal, digits) : gText(decimal, digits);
      assert.equal(mine, expected, `${format} of ${text}`);
    }
  }
});

// A decimal value's exact text, for printf to read.
function decimalText({ neg, digits, exp10 }) {
  return `${neg ? '-' : ''}${digits}e${exp10}`;
}

const transcript = (name) =>
  fs.readFileSync(fileURLToPath(new URL(`../../tests/transcripts/${name}.utf8.out`, import.meta.url)));

test('the last row of each table, in any pieces, as the table reader reads the last table', () => {
  for (const name of ['two_problems', 'b_below_a', 'overflow_mid_table', 'wide_cells', 'scientific_values', 'infinite_a',
    'negative_infinite_a', 'a_equals_b', 'denormal_values', 'm4_table', 'end_of_input_after_b']) {
    const output = transcript(name);
    const whole = createTableReader();
    whole.feed(output);
    const expected = whole.table();
    for (const piece of [1, 3, 61, 62, 64, 4096, 1 << 20]) {
      const tables = lastRows(output, piece);
      const which = `${name} in pieces of ${piece}`;
      assert.equal(tables.length, expected === null ? 0 : expected.index + 1, which);
      if (expected === null) continue;
      const last = tables[tables.length - 1];
      assert.equal(last.rowCount, expected.rowCount, which);
      assert.deepEqual(last.last?.texts ?? null, expected.last?.texts ?? null, which);
    }
  }
  // Two tables: the first one's last row too (a = 0, b = 1, y0 = 1, m = 2).
  const [first] = lastRows(transcript('two_problems'), 7);
  assert.deepEqual(first.last.texts, ['1.000', '1.250000', '1.617188', '1.648528']);
  assert.equal(first.rowCount, 3);
});
