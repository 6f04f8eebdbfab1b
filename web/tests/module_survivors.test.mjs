// The page's modules under node, on what their callers rely on and the
// other tests leave open: the extended reals' infinities and zeros, the
// plot's buckets whatever their number, the orders' last rows, the CSV's
// progress, and the texts that take numbers.
//
//   ODECOMPARE_NATIVE=build/odecompare node --test web/tests/
import assert from 'node:assert/strict';
import { spawnSync } from 'node:child_process';
import fs from 'node:fs';
import path from 'node:path';
import { test } from 'node:test';
import { fileURLToPath } from 'node:url';
import { add, divide, fromInteger, infinity, RealFault, zero } from '../real80.js';
import { tableCsv } from '../table_csv.js';
import { createLastRowReader, createTableReader, kHeaderFirstLine } from '../table_reader.js';
import { kTexts, text } from '../texts.js';
import { createTranscript } from '../transcript.js';

const native = path.resolve(process.env.ODECOMPARE_NATIVE ?? 'build/odecompare');
const runNative = (input) =>
  spawnSync(native, { input, maxBuffer: 1 << 26, env: { ...process.env, LC_ALL: 'C.UTF-8' } }).stdout;

const faultOf = (operation) => {
  try {
    operation();
  } catch (error) {
    if (error instanceof RealFault) return error.kind;
    throw error;
  }
  return null;
};

test('reals: a sum with an infinity, a quotient by zero', () => {
  const one = fromInteger(1);
  const minusTwo = fromInteger(-2);
  const plus = infinity(false);
  const minus = infinity(true);
  // [operation, the infinity's sign it gives, or the fault it raises]
  for (const [name, operation, expected] of [
    ['inf + inf', () => add(plus, plus), '+inf'],
    ['-inf + -inf', () => add(minus, minus), '-inf'],
    ['inf + 1', () => add(plus, one), '+inf'],
    ['-2 + inf', () => add(minusTwo, plus), '+inf'],
    ['1 + -inf', () => add(one, minus), '-inf'],
    ['inf + -inf', () => add(plus, minus), 'EInvalidOp'],
    ['-inf + inf', () => add(minus, plus), 'EInvalidOp'],
    ['1 / 0', () => divide(one, zero()), 'EZeroDivide'],
    ['-2 / -0', () => divide(minusTwo, zero(true)), 'EZeroDivide'],
    ['0 / 0', () => divide(zero(), zero()), 'EInvalidOp'],
    ['-0 / 0', () => divide(zero(true), zero()), 'EInvalidOp'],
  ]) {
    let result = null;
    const fault = faultOf(() => { result = operation(); });
    if (expected.startsWith('E')) {
      assert.equal(fault, expected, name);
    } else {
      assert.equal(fault, null, name);
      assert.equal(result.inf, true, name);
      assert.equal(result.neg, expected === '-inf', name);
    }
  }
});

// A table's output as the program writes it: the header's first line, then
// rows of four cells (x and the three methods).
const rowLine = (i, values) => `| ${(i / 8).toFixed(3)} | ${values.map((v) => v.toFixed(6)).join(' | ')} |\r\n`;
const swing = (i) => [Math.sin(i * 0.7) * 10, Math.cos(i * 1.3) * 5, ((i * 37) % 23) - 11];

test('the plot\u2019s buckets: runs of equal rows from the first, each with its least and greatest, for any bound', () => {
  const rows = 45;
  for (const maxBuckets of [2, 3, 4, 5, 7, 64]) {
    const reader = createTableReader(maxBuckets);
    reader.feed(Buffer.from(`${kHeaderFirstLine}\r\n`));
    for (let i = 0; i < rows; ++i) reader.feed(Buffer.from(rowLine(i, swing(i))));
    const table = reader.table();
    // The fewest rows a bucket can stand for: a power of two, as few buckets as the bound allows.
    let size = 1;
    while (Math.ceil(rows / size) > maxBuckets) size *= 2;
    const at = `at most ${maxBuckets} buckets`;
    assert.equal(table.bucketSize, size, at);
    assert.equal(table.buckets.length, Math.ceil(rows / size), at);
    table.buckets.forEach((bucket, b) => {
      assert.equal(bucket.row, b * size, `${at}: bucket ${b}`);
      const indices = Array.from({ length: Math.min(size, rows - b * size) }, (_, j) => b * size + j);
      for (let k = 0; k < 3; ++k) {
        // Values as the cells show them; the first row of equal ones.
        const shown = (i) => Number(swing(i)[k].toFixed(6));
        const low = indices.reduce((best, i) => (shown(i) < shown(best) ? i : best));
        const high = indices.reduce((best, i) => (shown(i) > shown(best) ? i : best));
        const e = bucket.extremes[k];
        assert.deepEqual([e.lowRow, e.highRow], [low, high], `${at}: bucket ${b}, method ${k}`);
        assert.deepEqual([e.low.value, e.high.value], [shown(low), shown(high)], `${at}: bucket ${b}, method ${k}`);
      }
    });
  }
});

test('the orders\u2019 reader: each table\u2019s row count and last row, a table without rows too, asked again', () => {
  const fixture = fs.readFileSync(fileURLToPath(new URL('../../tests/transcripts/two_problems.utf8.out', import.meta.url)));
  // The first problem's header once more, cut before its first row.
  const text = fixture.toString('utf8');
  const header = text.slice(text.indexOf(kHeaderFirstLine), text.indexOf('| 0.000 |'));
  const output = Buffer.concat([fixture, Buffer.from(header)]);
  const expected = [
    { rowCount: 3, last: ['1.000', '1.250000', '1.617188', '1.648528'] },
    { rowCount: 4, last: ['2.000', '1.497942', '2.133153', '2.239247'] },
    { rowCount: 0, last: null },
  ];
  for (const piece of [1, 7, 100, output.length]) {
    const reader = createLastRowReader();
    for (let at = 0; at < output.length; at += piece) reader.feed(output.subarray(at, at + piece));
    for (const time of ['first', 'second']) {
      const tables = reader.tables().map(({ rowCount, last }) => ({ rowCount, last: last && last.texts }));
      assert.deepEqual(tables, expected, `pieces of ${piece}, asked a ${time} time`);
    }
  }
});

test('the CSV\u2019s progress: a few fractions while a long table is written, rising, then 1', async () => {
  const input = '0\n1\n1\n5000\nN\n';
  const output = runNative(input);
  const transcript = createTranscript(1 << 24);
  const reader = createTableReader();
  transcript.append(output);
  reader.feed(output);
  const fractions = [];
  const { rows } = await tableCsv({
    sections: transcript.sections(), table: reader.table(), problem: null,
    cutNote: () => '', onProgress: (fraction) => fractions.push(fraction),
  });
  assert.equal(rows, 5001);
  assert.equal(fractions.at(-1), 1);
  const during = fractions.slice(0, -1);
  assert.ok(during.length >= 3, `some progress before the end: ${during.length} reports`);
  assert.ok(during.length <= 50, `not a report for every row: ${during.length}`);
  during.forEach((fraction, i) => {
    assert.ok(fraction > 0 && fraction < 1, `${fraction}`);
    if (i > 0) assert.ok(fraction > during[i - 1], 'rising');
  });
});

test('the texts that take numbers show them, and the orders\u2019 note its limit, in both languages', () => {
  // Half a unit of the sixth decimal, and 100 of them.
  const half = 0.5e-6;
  const limit = `100 × ${half.toExponential()} = ${Number((100 * half).toPrecision(12)).toExponential()}`;
  for (const language of Object.keys(kTexts)) {
    const note = text(language, 'ordersNote');
    assert.ok(note.includes(limit), `${language}: ${note}`);
    assert.match(note, /\.$/, `${language}: the note's last sentence is whole`);
    for (const most of [30, 12]) {
      assert.match(text(language, 'ordersBadDoublings', most), new RegExp(`\\b0\\b.*\\b${most}\\b`), `${language}: K up to ${most}`);
    }
    // Every text is something to show: no empty string.
    for (const [key, entry] of Object.entries(kTexts[language])) {
      if (typeof entry === 'string' && key !== 'axisOffset') assert.notEqual(entry.trim(), '', `${language}: ${key}`);
    }
  }
});
