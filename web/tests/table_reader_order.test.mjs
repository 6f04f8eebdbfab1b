// The table readers under node (web/table_reader.js), on what the plot and
// the orders take from them: cells ordered by their values, negative and
// scientific ones too; of equal values in a run of rows, the first; on a
// table whose values fall (a negative y0), each run's least at its last
// row and its greatest at its first; what a row line is, and nothing read
// before a table begins; the orders' reader's progress and last rows while
// the output comes, and a wide row that is no header.
//
//   ODECOMPARE_NATIVE=build/odecompare node --test web/tests/
import assert from 'node:assert/strict';
import { spawnSync } from 'node:child_process';
import fs from 'node:fs';
import path from 'node:path';
import { test } from 'node:test';
import { fileURLToPath } from 'node:url';
import { cellKey, cellNumber, createLastRowReader, createTableReader, kHeaderFirstLine, parseRow } from '../table_reader.js';

const native = path.resolve(process.env.ODECOMPARE_NATIVE ?? 'build/odecompare');
const runNative = (answers) => spawnSync(native, {
  input: answers.map((answer) => `${answer}\n`).join(''), maxBuffer: 1 << 26, env: { ...process.env, LC_ALL: 'C.UTF-8' },
}).stdout;

test('cells are ordered by their values: negative, fixed-point, scientific and infinite', () => {
  // Ascending.  2^120 = 1329227995784915872903807060280344576, where the
  // program's cells turn scientific.
  const ascending = ['-Inf', '-9.999E+4931', '-1.000E+4931', '-2.500E+0040', '-1.000E+0040', '-1.330E+0036',
    '-1329227995784915872903807060280344575.999999', '-2.000000', '-0.000001', '0.000000', '0.000001', '1.000000',
    '1329227995784915872903807060280344575.999999', '1.330E+0036', '1.000E+0040', '2.500E+0040', '1.000E+4931', '9.999E+4931', '+Inf'];
  const keys = ascending.map((text) => cellKey(cellNumber(text)));
  for (let i = 1; i < keys.length; ++i) {
    assert.ok(keys[i - 1] < keys[i], `${ascending[i - 1]} before ${ascending[i]}: ${keys[i - 1]}, ${keys[i]}`);
  }
});

// A table as the program writes it: the header's first line after the
// prompt, then rows of x and the three methods' cells between separators.
const kSeparator = '|-------|----------------|----------------|----------------|';
const tableText = (rows) => `m = ${kHeaderFirstLine}\r\n` +
  rows.map((values, i) => `| ${(i / 8).toFixed(3)} | ${values.map((v) => v.toFixed(6)).join(' | ')} |\r\n${kSeparator}\r\n`).join('');

test('of equal values in a run of rows, the plot takes the first, whatever the runs are merged into', () => {
  const rowCount = 45;
  // Plateaus of 3 and of 5 rows, and a constant.
  const value = (i, k) => [Math.floor(i / 3) % 4, -(Math.floor(i / 5) % 3), 7][k];
  const rows = Array.from({ length: rowCount }, (_, i) => [0, 1, 2].map((k) => value(i, k)));
  for (const maxBuckets of [2, 3, 5, 8, 64]) {
    const reader = createTableReader(maxBuckets);
    reader.feed(Buffer.from(tableText(rows)));
    const table = reader.table();
    const size = table.bucketSize;
    assert.equal(table.rowCount, rowCount);
    table.buckets.forEach((bucket, b) => {
      const indices = Array.from({ length: Math.min(size, rowCount - bucket.row) }, (_, j) => bucket.row + j);
      for (let k = 0; k < 3; ++k) {
        const first = (better) => indices.reduce((best, i) => (better(value(i, k), value(best, k)) ? i : best));
        const e = bucket.extremes[k];
        assert.deepEqual([e.lowRow, e.highRow], [first((p, q) => p < q), first((p, q) => p > q)],
          `at most ${maxBuckets} runs: run ${b} (rows ${indices[0]} to ${indices.at(-1)}), method ${k}`);
      }
    });
  }
});

test('on falling values (y0 < 0), each run of rows has its least at its last row and its greatest at its first', () => {
  for (const [answers, maxBuckets] of [[['0', '20', '-1e30', '3000', 'N'], 64], [['0', '30', '-1e40', '900', 'N'], 16]]) {
    const reader = createTableReader(maxBuckets);
    reader.feed(runNative(answers));
    const table = reader.table();
    const at = answers.join(' ');
    assert.equal(table.rowCount, Number(answers[3]) + 1, at);
    assert.match(table.last.texts[3], /^-\d\.\d+E\+\d{4}$/, `${at}: scientific at the end`);
    assert.ok(table.bucketSize > 1, at);
    table.buckets.forEach((bucket, i) => {
      const last = Math.min(bucket.row + table.bucketSize, table.rowCount) - 1;
      bucket.extremes.forEach((e, k) => {
        assert.equal(e.lowRow, last, `${at}: run ${i} (rows ${bucket.row} to ${last}), method ${k}: the least`);
        // Euler's first step adds h x0 y0 = 0: rows 0 and 1 are equal, the first taken.
        assert.equal(e.highRow, bucket.row, `${at}: run ${i}, method ${k}: the greatest`);
      });
    });
  }
});

test('a row is four number cells between bars, and nothing is read before the first table', () => {
  // [line, its cells' texts or null]
  for (const [line, texts] of [
    ['| 0.500 |    1.000000    |    1.125000    |    1.133138    |', ['0.500', '1.000000', '1.125000', '1.133138']],
    ['| 0.500 |   -1.000E+4931 |+Inf|-Inf|', ['0.500', '-1.000E+4931', '+Inf', '-Inf']],
    ['x| 0.500 |    1.000000    |    1.125000    |    1.133138    |', null],
    ['| 0.500 |    1.000000    |    1.125000    |    1.133138    | x', null],
    ['| 0.500 |    1.000000    |    1.125000    |', null],
    ['| 0.500 |    1.000000    |    1.125000    |    1.133138    |    1.0    |', null],
    ['|   X   |  Метод Эйлера  |  Метод Э.-Коши | Метод Р.-Кутта |', null],
    ['| 0.500 |    1.000000    |    1.12e5    |    1.133138    |', null],
    ['| 0.500 |    1.000000    |    Inf    |    1.133138    |', null],
  ]) {
    const row = parseRow(line);
    assert.deepEqual(row && row.texts, texts, line);
  }
  // A row before any header is no table's.
  const reader = createTableReader();
  reader.feed(Buffer.from('| 0.000 |    1.000000    |    1.000000    |    1.000000    |\n'));
  assert.equal(reader.table(), null);
  reader.feed(Buffer.from(tableText([[1, 2, 3]])));
  assert.deepEqual(reader.table().first.texts, ['0.000', '1.000000', '2.000000', '3.000000']);
  assert.equal(reader.table().rowCount, 1);
});

// Two tables of 3 and 4 rows (the program's own transcript).
const twoTables = fs.readFileSync(fileURLToPath(new URL('../../tests/transcripts/two_problems.utf8.out', import.meta.url)));

test('the orders\u2019 reader while the output comes: the tables begun, the last one\u2019s rows so far, its last row so far', () => {
  const text = twoTables.toString('latin1');
  // Cut after each row line of each table: [bytes, tables, rows, last x].
  const cuts = [];
  let tables = 0;
  let rows = 0;
  text.split('\n').reduce((end, line) => {
    const next = end + line.length + 1;
    if (line.includes(kHeaderFirstLine)) {
      tables += 1;
      rows = 0;
    } else if (/^\| \d/.test(line)) {
      rows += 1;
      cuts.push({ at: next, tables, rows, x: line.split('|')[1].trim() });
    }
    return next;
  }, 0);
  assert.deepEqual(cuts.map(({ tables, rows }) => `${tables}:${rows}`), ['1:1', '1:2', '1:3', '2:1', '2:2', '2:3', '2:4']);
  for (const piece of [5, 64, twoTables.length]) {
    const reader = createLastRowReader();
    let fed = 0;
    for (const { at, tables, rows, x } of cuts) {
      // Up to the row's end, in pieces; each time asked, then the next.
      for (; fed < at; fed = Math.min(at, fed + piece)) reader.feed(twoTables.subarray(fed, Math.min(at, fed + piece)));
      assert.deepEqual(reader.progress(), { tables, rows }, `pieces of ${piece}, at x = ${x} of table ${tables}`);
      const last = reader.tables().at(-1).last;
      assert.equal(last && last.texts[0], x, `pieces of ${piece}: table ${tables}'s last row so far`);
    }
  }
});

test('a wide row with a minus sign where the header has a dash is a row, not a table', () => {
  // The second row ends "|-249998875002.250000    |-5208286458616209800000.000000    |":
  // 60 bytes from its end, like the header's first line, a minus where it has a dash.
  const output = runNative(['-1000000', '-999999', '-2', '2', 'N']);
  const rows = output.toString('latin1').split(/\r?\n/).filter((line) => line.startsWith('| '));
  assert.ok(rows.some((line) => line.endsWith('|') && line[line.length - 60 + 25] === '-'), rows.join('\n'));
  const reader = createLastRowReader();
  reader.feed(output);
  assert.deepEqual(reader.tables().map((table) => table.rowCount), [3]);
  assert.deepEqual(reader.progress(), { tables: 1, rows: 3 });
});
