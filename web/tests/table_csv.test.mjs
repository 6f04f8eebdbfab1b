// The last table as CSV under node: which table, which rows, each with its
// own node, when the transcript keeps the whole output and when it keeps
// only its start and end (the nodes held to the table's own x cells, which
// show them to 3 decimals), and every row's numbers against the model's.
//
//   ODECOMPARE_NATIVE=build/odecompare node --test web/tests/
import assert from 'node:assert/strict';
import { spawnSync } from 'node:child_process';
import path from 'node:path';
import { test } from 'node:test';
import { problemsRead } from '../answers.js';
import { kCsvHeader, tableCsv } from '../table_csv.js';
import { createTableReader } from '../table_reader.js';
import { createTranscript } from '../transcript.js';
import { expectNear, modelRows } from './model_rows.mjs';

const native = path.resolve(process.env.ODECOMPARE_NATIVE ?? 'build/odecompare');

// The CSV of the last table of the native program's output for `input`,
// kept by a transcript of `limit` bytes, fed in pieces as the page is.
async function csvOf(input, limit) {
  const output = spawnSync(native, { input, maxBuffer: 1 << 26, env: { ...process.env, LC_ALL: 'C.UTF-8' } }).stdout;
  const transcript = createTranscript(limit);
  const reader = createTableReader();
  for (let at = 0; at < output.length; at += 65536) {
    transcript.append(output.subarray(at, at + 65536));
    reader.feed(output.subarray(at, at + 65536));
  }
  const table = reader.table();
  const problems = problemsRead(Buffer.from(input), true);
  const { parts, rows, cut } = await tableCsv({
    sections: transcript.sections(), table, problem: problems[table.index],
    cutNote: (first, last) => `[rows ${first} to ${last} are left out]`,
  });
  const rowLines = output.toString('utf8').split('\r\n').filter((line) => /^\| -?\d+\.\d{3} \|/.test(line));
  return { lines: parts.join('').split('\r\n').slice(0, -1), rows, cut, table, rowLines };
}

// The x cell a node's text rounds to (3 decimals), for nodes of a few digits.
const shownX = (text) => {
  const value = Number(text);
  const rounded = (Math.round(Math.abs(value) * 1000) / 1000).toFixed(3);
  return value < 0 && rounded !== '0.000' ? `-${rounded}` : rounded;
};

test('the CSV of a whole table: a header, every row, its node in full', async () => {
  const { lines, rows, cut, rowLines } = await csvOf('0\n1\n1\n10\nY\n-1\n0.7\n2\n13\nN\n', 1 << 20);
  assert.equal(cut, null);
  assert.equal(lines[0], kCsvHeader);
  assert.equal(rows, 14, 'the last table only');
  assert.equal(lines.length, 15);
  lines.slice(1).forEach((line, i) => {
    const fields = line.split(',');
    const cells = rowLines[11 + i].split('|').slice(1, 5).map((cell) => cell.trim());
    assert.deepEqual(fields.slice(1, 4), cells.slice(1), `row ${i}`);
    assert.equal(shownX(fields[0]), cells[0], `row ${i}: ${fields[0]}`);
    assert.equal(fields.length, 8);
  });
  // h = 1.7 / 13 is no binary fraction: the nodes show it to 21 digits.
  assert.match(lines[2].split(',')[0], /^-0\.869230769230769230\d{3}$/);
  assert.equal(lines[1].split(',')[0], '-1');
});

test('the CSV of a table longer than the transcript: its first and last rows, a line for the rows left out', async () => {
  const { lines, rows, cut, table, rowLines } = await csvOf('0\n2\n1\n2000\nN\n', 60000);
  const note = lines.findIndex((line) => line.startsWith('[rows'));
  assert.ok(note > 1, 'a note between the rows kept');
  const [, first, last] = /^\[rows (\d+) to (\d+) are left out\]$/.exec(lines[note]);
  assert.equal(Number(first), note, 'the rows before the note are the first ones');
  const after = lines.length - note - 1;
  assert.equal(Number(last), table.rowCount - after, 'the rows after it are the last ones');
  assert.deepEqual(cut, { first: Number(first), last: Number(last) });
  assert.equal(rows, lines.length - 2);
  assert.ok(rows < 1000, `${rows} rows kept of 2001`);
  lines.slice(1).forEach((line, k) => {
    if (k + 1 === note) return;
    const index = k + 1 < note ? k : table.rowCount - (lines.length - 1 - k);
    const fields = line.split(',');
    assert.equal(shownX(fields[0]), rowLines[index].split('|')[1].trim(), `row ${index}: ${fields[0]}`);
    assert.deepEqual(fields.slice(1, 4), rowLines[index].split('|').slice(2, 5).map((cell) => cell.trim()), `row ${index}`);
  });
  // The last node is b up to the additions' rounding (h = 0.001 is no binary fraction).
  assert.match(lines[lines.length - 1].split(',')[0], /^2\.0{16}\d+$/);
});

test('the CSV when the last table\u2019s header was left out with the middle of the output', async () => {
  // The first table fills the start that is kept; the second's header is
  // in the middle, left out; its last rows are kept.
  const { lines, table, rowLines } = await csvOf('0\n1\n1\n1500\nY\n0\n3\n1\n1500\nN\n', 120000);
  assert.equal(table.index, 1);
  assert.match(lines[1], /^\[rows 1 to \d+ are left out\]$/);
  const kept = lines.length - 2;
  const firstKept = table.rowCount - kept;
  assert.equal(lines[1], `[rows 1 to ${firstKept} are left out]`);
  lines.slice(2).forEach((line, k) => {
    const fields = line.split(',');
    const cells = rowLines[1501 + firstKept + k].split('|').slice(1, 5).map((cell) => cell.trim());
    assert.equal(shownX(fields[0]), cells[0], `row ${firstKept + k}: ${fields[0]}`);
    assert.deepEqual(fields.slice(1, 4), cells.slice(1));
  });
  assert.match(lines[lines.length - 1].split(',')[0], /^3\.0{16}\d+$/);
});

test('the CSV of a table cut by a failure, of one row, and of infinite values', async () => {
  const cut = await csvOf('0\n10\n1e4925\n10\n', 1 << 20);  // the overflow ends the table at its 6th row
  assert.equal(cut.rows, 6);
  assert.deepEqual(cut.lines[6].split(','), ['5', '1.200E+4927', '5.554E+4928', '8.855E+4929',
    cut.lines[6].split(',')[4], ...cut.lines[6].split(',').slice(5)]);
  assert.match(cut.lines[6].split(',')[4], /^\d\.\d{16}e\+4930$/, 'the exact value beyond a double');
  const one = await csvOf('0\n1\n3.5\n-5\nN\n', 1 << 20);
  assert.deepEqual(one.lines.slice(1), ['0,3.500000,3.500000,3.500000,3.5,0.000e+00,0.000e+00,0.000e+00']);
  const infinite = await csvOf('1e4931\n1e4932\n1\n1\nN\n', 1 << 20);
  assert.equal(infinite.lines.length, infinite.rows + 1);
  for (const line of infinite.lines.slice(1)) assert.equal(line.split(',').length, 8, line);
});

// Every row's node, exact value and errors against the model: the march of
// the exact value from node to node, through 0, with long steps (each
// computed whole), down to tiny values, a negative y0, a y0 of 0 (whose
// exact solution is 0 everywhere).
test('each row\u2019s node, exact value and errors are the model\u2019s', async () => {
  for (const { a, b, y0, m } of [
    { a: '0', b: '1', y0: '1', m: 4 }, { a: '0', b: '0.3333', y0: '1', m: 10 }, { a: '1', b: '0', y0: '-2.5', m: 4 },
    { a: '-5', b: '5', y0: '1', m: 200 }, { a: '0', b: '100', y0: '1', m: 20 }, { a: '30', b: '0', y0: '1', m: 60 },
    { a: '0', b: '2', y0: '1e13', m: 8 }, { a: '0', b: '1', y0: '2e36', m: 4 }, { a: '-1', b: '2', y0: '0', m: 3 },
    { a: '0.5', b: '0', y0: '-0', m: 2 },
  ]) {
    const input = `${a}\n${b}\n${y0}\n${m}\nN\n`;
    const { lines } = await csvOf(input, 1 << 20);
    const model = modelRows(input, m);
    assert.equal(lines.length, m + 2);
    lines.slice(1).forEach((line, i) => {
      const which = `${a} ${b} ${y0} ${m}, row ${i}`;
      const fields = line.split(',');
      expectNear(fields[0], model[i].x, 21, `${which}: x`);
      assert.deepEqual(fields.slice(1, 4), model[i].methods.map((method) => method.cell), which);
      expectNear(fields[4], model[i].exact, 17, `${which}: the exact value`);
      assert.deepEqual(fields.slice(5), model[i].methods.map((method) => method.errorText), which);
    });
  }
});
