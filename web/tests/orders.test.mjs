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
import { logRange, logTicks } from '../error_plot.js';
import { analyseStudy, cellHalfUnit, methodError } from '../orders.js';
import { ordersCsv, plotPoints, studyRequest } from '../orders_view.js';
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

test('what the orders\u2019 form asks for: the answers as given, m doubled, or why not', () => {
  const texts = (m, a = '0') => ({ a, b: '2', y0: '1000', m });
  const study = studyRequest(texts(' 8 '), '3');
  assert.deepEqual(study.counts, [8, 16, 32, 64]);
  assert.equal(new TextDecoder().decode(study.input), '0\n2\n1000\n 8 \nY\n0\n2\n1000\n16\nY\n0\n2\n1000\n32\nY\n0\n2\n1000\n64\nN\n');
  // m as the program reads it: hexadecimal, a sign, the rest of the line skipped.
  assert.deepEqual(studyRequest(texts('$10'), '1').counts, [16, 32]);
  assert.deepEqual(studyRequest(texts('+4 junk'), '0').counts, [4]);
  // What the program cannot read goes to it as it is; its report judges it.
  assert.deepEqual(studyRequest(texts('4', 'abc'), '2').counts, [4, 8, 16]);
  assert.deepEqual(studyRequest(texts('four'), '2').counts, ['four']);
  for (const [m, doublings, why] of [
    ['', '2', 'ordersNeedAll'], ['4', ' ', 'ordersNeedAll'], ['4', 'x', 'ordersBadDoublings'], ['4', '31', 'ordersBadDoublings'],
    ['4', '-1', 'ordersBadDoublings'], ['0', '2', 'ordersBadM'], ['-8', '2', 'ordersBadM'], ['3', '30', 'ordersTooMany'],
  ]) {
    assert.equal(studyRequest(texts(m), doublings).invalid?.[0], why, `m = ${JSON.stringify(m)}, K = ${JSON.stringify(doublings)}`);
  }
  assert.deepEqual(studyRequest(texts('1'), '30').counts.at(-1), 2 ** 30, 'the most the program counts');
  assert.deepEqual(studyRequest(texts('2147483647'), '0').counts, [2147483647]);
});

test('the orders as CSV and as points of the log-log plot', () => {
  const problem = { a: '0', b: '1', y0: '1', m: 4, doublings: 2, shows: '' };
  const study = pageStudy(problem);
  const report = studyReport(problem);
  const [header, ...rows] = ordersCsv(study).split('\r\n').slice(0, -1).map((line) => line.split(','));
  assert.equal(header.length, 11);
  assert.deepEqual(rows.map((fields) => fields[0]), ['4', '8', '16']);
  assert.deepEqual(rows.map((fields) => fields[1]), ['0.25', '0.125', '0.0625']);
  rows.forEach((fields, i) => {
    for (let k = 0; k < 3; ++k) {
      const error = report.rows[i].errors[k];
      assert.deepEqual(fields.slice(2 + 3 * k, 5 + 3 * k), [error.replace('*', ''), error.endsWith('*') ? '1' : '0',
        report.rows[i].orders[k] === '-' ? '' : report.rows[i].orders[k]], `row ${i}, method ${k}`);
    }
  });
  // log10 |h| and log10 e; hollow where below; each method's guide through
  // its coarsest error that the table shows, none where there is none.
  const { points, guides } = plotPoints(study);
  assert.deepEqual(points.map((point) => point.logH.toFixed(6)), ['-0.602060', '-0.903090', '-1.204120']);
  assert.equal(points[0].errors[0].log.toFixed(6), Math.log10(0.2292871).toFixed(6));
  assert.deepEqual(points.map((point) => point.errors.map((error) => error.below)),
    report.rows.map((row) => row.errors.map((error) => error.endsWith('*'))));
  assert.deepEqual(points.map((point) => point.limit), [Math.log10(5e-5), Math.log10(5e-5), Math.log10(5e-5)]);
  assert.deepEqual(guides.map(({ method, order, logH }) => [method, order, logH]), [[0, 1, points[0].logH], [1, 2, points[0].logH]]);
});

test('the log axes\u2019 ticks: decades, fewer where many, 2 and 5 where few', () => {
  const at = (ticks) => ticks.map((tick) => `${tick.label}@${tick.at.toFixed(3)}`);
  assert.deepEqual(at(logTicks(-3.2, -0.1, 8)), ['10⁻³@-3.000', '10⁻²@-2.000', '10⁻¹@-1.000']);
  assert.deepEqual(at(logTicks(-12.5, 4.2, 8)).map((tick) => tick.split('@')[0]), ['10⁻¹⁰', '10⁻⁵', '10⁰'], 'every fifth');
  assert.deepEqual(at(logTicks(-12.5, 4.2, 9)).map((tick) => tick.split('@')[0]), ['10⁻¹²', '10⁻¹⁰', '10⁻⁸', '10⁻⁶', '10⁻⁴', '10⁻²', '10⁰', '10²', '10⁴']);
  assert.deepEqual(at(logTicks(-1.9, -1.1, 8)), ['2·10⁻²@-1.699', '5·10⁻²@-1.301']);
  assert.deepEqual(at(logTicks(-2.2, -0.5, 8)), ['10⁻²@-2.000', '10⁻¹@-1.000']);
  assert.deepEqual(logTicks(-4900.3, -4800.1, 5).map((tick) => tick.label), ['10⁻⁴⁹⁰⁰', '10⁻⁴⁸⁵⁰'], 'beyond a double');
  assert.deepEqual(logRange([]), [-1, 0]);
  assert.deepEqual(logRange([null, 2, NaN]), [1.85, 2.15]);
  const [low, high] = logRange([-10, 0]);
  assert.ok(low < -10 && high > 0 && high - low < 11.5);
});
