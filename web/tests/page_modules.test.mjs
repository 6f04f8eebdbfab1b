// The page's own modules under node: the table reader on committed
// transcripts (made by the independent model in tests/model/), the bounded
// transcript, and the plot's start values and data.
//
//   node --test web/tests/
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import { test } from 'node:test';
import { fileURLToPath } from 'node:url';
import { formatError, lastRowErrors, plotData, startOf } from '../plot.js';
import { cellValue, createTableReader } from '../table_reader.js';
import { createTranscript } from '../transcript.js';

const transcript = (name) =>
  fs.readFileSync(fileURLToPath(new URL(`../../tests/transcripts/${name}.utf8.out`, import.meta.url)));

// The rows of the last table after feeding `bytes` in pieces of `piece` bytes.
function readTable(bytes, piece, maxRows) {
  const reader = createTableReader(maxRows);
  for (let at = 0; at < bytes.length; at += piece) reader.feed(bytes.subarray(at, at + piece));
  return reader.table();
}

const rowsOf = (table) => table.columns[0].map((x, i) => [x, ...table.columns.slice(1).map((column) => column[i])]);

// a = 0, b = 1, y0 = 1, m = 4: the table given with the methods.
const kQuarterStepRows = [
  [0, 1, 1, 1], [0.25, 1, 1.03125, 1.031743], [0.5, 1.0625, 1.131958, 1.133148],
  [0.75, 1.195313, 1.322092, 1.324782], [1, 1.419434, 1.642286, 1.64871],
];

test('the rows of a table, whatever the pieces the output comes in', () => {
  for (const piece of [1, 2, 7, 128, 1 << 20]) {
    const table = readTable(transcript('m4_table'), piece);
    assert.deepEqual(rowsOf(table), kQuarterStepRows, `pieces of ${piece}`);
    assert.equal(table.rowCount, 5);
    assert.deepEqual(table.first, kQuarterStepRows[0]);
    assert.deepEqual(table.last, kQuarterStepRows[4]);
  }
});

test('only the last of two tables', () => {
  // The second problem: a = 1, b = 2, y0 = 0.5, m = 3.
  const table = readTable(transcript('two_problems'), 64);
  assert.equal(table.rowCount, 4);
  assert.deepEqual(table.first, [1, 0.5, 0.5, 0.5]);
  assert.equal(table.last[0], 2);
});

test('cells that push the bars right, scientific cells and infinities', () => {
  const wide = readTable(transcript('wide_cells'), 100);
  assert.deepEqual(wide.first, [10, 12345.5, 12345.5, 12345.5]);
  assert.deepEqual(wide.last, [12.5, 2510380.265625, 158562183.327301, 59237940722.550009]);
  const scientific = readTable(transcript('scientific_values'), 100);
  assert.deepEqual(scientific.first, [0, 2e36, 2e36, 2e36]);
  assert.deepEqual(readTable(transcript('infinite_a'), 100).first, [Infinity, 1, 1, 1]);
  assert.deepEqual(readTable(transcript('negative_infinite_a'), 100).first, [-Infinity, 1, 1, 1]);
});

// The reader follows the table's format as solution/table.h declares it: on
// the program's own output, for b < a, a table cut by a failure, and a long
// table read as it comes.
test('the writer\u2019s own tables: b < a, cut by a failure, long', (t) => {
  const downwards = readTable(transcript('b_below_a'), 13);  // a = 1, b = 0, y0 = 1, m = 4
  assert.equal(downwards.rowCount, 5);
  assert.deepEqual(downwards.first, [1, 1, 1, 1]);
  assert.deepEqual(downwards.lastTexts, ['0.000', '0.499878', '0.606959', '0.606532']);

  const cut = readTable(transcript('overflow_mid_table'), 64);  // a = 0, b = 10, y0 = 1e4925, m = 10
  assert.equal(cut.rowCount, 6);
  assert.deepEqual(cut.lastTexts, ['5.000', '1.200E+4927', '5.554E+4928', '8.855E+4929']);
  assert.deepEqual(cut.last, [5, Infinity, Infinity, Infinity]);

  const native = process.env.ODECOMPARE_NATIVE;
  if (!native) {
    t.diagnostic('ODECOMPARE_NATIVE is not set: no long table of the program');
    return;
  }
  // y(1) = exp(1/2) = 1.6487212707..., which h = 1/20000 leaves as it is to
  // six decimals for the two higher-order methods.
  const output = execFileSync(native, { input: '0\n1\n1\n20000\nN\n', maxBuffer: 1 << 26 });
  const long = readTable(output, 4096, 1 << 10);
  assert.equal(long.rowCount, 20001);
  assert.deepEqual(long.first, [0, 1, 1, 1]);
  assert.equal(long.lastTexts[0], '1.000');
  assert.deepEqual(long.lastTexts.slice(2), ['1.648721', '1.648721']);
  assert.ok(long.columns[0].length <= 1 << 10);
});

test('cell texts', () => {
  const cases = [
    ['    1.000000', 1], ['-0.000', -0], ['12.250', 12.25], [' 1.000E+0040', 1e40], [' 1.3E+0036', 1.3e36],
    ['-1.189E+4932', -Infinity], ['+Inf', Infinity], ['-Inf', -Infinity],
    ['   X   ', NaN], ['-------', NaN], ['1e5', NaN], ['', NaN], ['  Метод Эйлера  ', NaN],
  ];
  for (const [text, value] of cases) assert.ok(Object.is(cellValue(text), value), `${JSON.stringify(text)}`);
});

test('a long table keeps every 2^k-th row, its first and its last', () => {
  const header = '|-------|--------------------------------------------------|\r\n';
  let output = 'm = ' + header;
  for (let k = 0; k < 10; ++k) output += `| ${k}.000 |    0.000000    |    0.000000    |    0.000000    |\r\n`;
  const table = readTable(new TextEncoder().encode(output), 50, 4);
  // 4 rows fill the table: every other is dropped (0, 2 kept); then rows 4
  // and 6 fill it again: every fourth is kept (0, 4), then row 8.
  assert.deepEqual(table.columns[0], [0, 4, 8]);
  assert.equal(table.rowCount, 10);
  assert.deepEqual(table.last, [9, 0, 0, 0]);
  assert.deepEqual(plotData(table, { a: 0, y0: 0 })[0].filter((x, i, xs) => xs.indexOf(x) === i && Number.isInteger(x)),
    [0, 4, 8, 9], 'the last row is drawn');
});

const kLineLength = 11;
const lines = (count) => Array.from({ length: count }, (_, i) => `line ${String(i).padStart(4, '0')}\r\n`);
const concat = (parts) => Buffer.concat(parts.map((part) => Buffer.from(part)));

test('a transcript within its limit is kept byte for byte', () => {
  const kept = createTranscript(1000);
  const text = lines(50).join('') + 'Сделать еще проверку (Y/N) ';
  const bytes = new TextEncoder().encode(text);
  for (let at = 0; at < bytes.length; at += 13) kept.append(bytes.subarray(at, at + 13));
  assert.equal(concat(kept.parts()).toString(), text);
  assert.equal(kept.size(), bytes.length);
});

test('a transcript beyond its limit keeps whole lines of its start and end, and says how much is cut', () => {
  // {lines of 11 bytes, limit, piece}: pieces as large as a line or a
  // message, or so small that the tail drops thousands of them.
  for (const { count, limit, piece } of [
    { count: 100, limit: 205, piece: 3 }, { count: 100, limit: 205, piece: 11 },
    { count: 100, limit: 205, piece: 64 }, { count: 100, limit: 205, piece: 1000 },
    { count: 3000, limit: 2005, piece: 1 },
  ]) {
    const all = lines(count);
    const kept = createTranscript(limit);
    const bytes = new TextEncoder().encode(all.join(''));
    for (let at = 0; at < bytes.length; at += piece) kept.append(bytes.subarray(at, at + piece));
    const saved = concat(kept.parts()).toString().split(/(?<=\n)/);
    const which = `${count} lines, limit ${limit}, pieces of ${piece}`;
    const note = saved.findIndex((line) => line.startsWith('[The transcript is cut here'));
    assert.ok(note > 0, `${which}: a note`);
    const head = saved.slice(0, note);
    const tail = saved.slice(note + 1);
    assert.deepEqual(head, all.slice(0, head.length), `${which}: the first lines`);
    assert.deepEqual(tail, all.slice(all.length - tail.length), `${which}: the last lines`);
    const halfInLines = Math.floor(limit / 2 / kLineLength);
    assert.ok(head.length >= halfInLines - 1 && tail.length >= halfInLines - 1, `${which}: about half the limit each`);
    const leftOut = (all.length - head.length - tail.length) * kLineLength;
    assert.equal(saved[note], `[The transcript is cut here: ${leftOut} bytes of the program's output are left out.]\r\n`);
    assert.equal(kept.size(), bytes.length);
  }
});

test('the exact solution starts from the typed answers only when the table shows them', () => {
  const table = { first: [0, 1, 1, 1], last: [1, 1.419434, 1.642286, 1.64871] };
  assert.deepEqual(startOf(table, { a: 0.0004, y0: 1.0000004 }), { a: 0.0004, y0: 1.0000004 });
  assert.deepEqual(startOf(table, { a: 5, y0: NaN }), { a: 0, y0: 1 });
  assert.deepEqual(startOf(table, {}), { a: 0, y0: 1 });
  // y(1) = exp(1/2) = 1.6487212707...
  const { exact, errors } = lastRowErrors(table, { a: 0, y0: 1 });
  assert.ok(Math.abs(exact - 1.6487212707001282) < 1e-15);
  assert.deepEqual(errors.map((error) => error.toFixed(7)), ['0.2292873', '0.0064353', '0.0000113']);
  // Shown in one notation, four significant digits each.
  assert.deepEqual(errors.map(formatError), ['2.293e-1', '6.435e-3', '1.127e-5']);
});

test('an error shown: four significant digits, whatever its size', () => {
  for (const [value, text] of [
    [0.2292872707, '2.293e-1'], [12.5, '1.250e+1'], [59237940722.55, '5.924e+10'],
    [0.00099995, '1.000e-3'],  // the double lies above the tie: a carry into the next power
    [0, '0.000e+0'], [Infinity, 'Infinity'], [NaN, 'NaN'],
  ]) assert.equal(formatError(value), text, String(value));
});

test('the last row’s cells as the table shows them', () => {
  for (const [name, texts] of [
    ['m4_table', ['1.000', '1.419434', '1.642286', '1.648710']],
    ['wide_cells', ['12.500', '2510380.265625', '158562183.327301', '59237940722.550009']],
    ['scientific_values', ['1.000', '2.839E+0036', '3.285E+0036', '3.297E+0036']],
  ]) assert.deepEqual(readTable(transcript(name), 50).lastTexts, texts, name);
});

test('the plot data run up in x, with the exact solution between the rows', () => {
  // b < a: the march runs from 1 down to 0.
  const table = {
    columns: [[1, 0.5, 0], [2, 1.5, 1.2], [2, 1.6, 1.3], [2, 1.7, 1.4]], stride: 1, rowCount: 3,
    first: [1, 2, 2, 2], last: [0, 1.2, 1.3, 1.4],
  };
  const [xs, euler, , , exact] = plotData(table, { a: 1, y0: 2 });
  assert.ok(xs.every((x, i) => i === 0 || xs[i - 1] <= x), 'ascending');
  assert.equal(xs[0], 0);
  assert.equal(xs[xs.length - 1], 1);
  assert.deepEqual(euler.filter((y) => y !== null), [1.2, 1.5, 2]);
  assert.ok(exact.every((y, i) => Math.abs(y - 2 * Math.exp((xs[i] ** 2 - 1) / 2)) < 1e-12));
});
