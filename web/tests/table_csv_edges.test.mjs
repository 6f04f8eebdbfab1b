// The last table as CSV at its edges: a file whose lines fill its pieces
// exactly ends with its last row's line end, no blank line after it.
//
//   ODECOMPARE_NATIVE=build/odecompare node --test web/tests/
import assert from 'node:assert/strict';
import { spawnSync } from 'node:child_process';
import path from 'node:path';
import { test } from 'node:test';
import { problemsRead } from '../answers.js';
import { tableCsv } from '../table_csv.js';
import { createTableReader } from '../table_reader.js';
import { createTranscript } from '../transcript.js';

const native = path.resolve(process.env.ODECOMPARE_NATIVE ?? 'build/odecompare');

test('a CSV of 4096 lines, or one more or less, has a line for each row and the header, and nothing after', async () => {
  // m + 2 lines: the header and m + 1 rows.
  for (const m of [4093, 4094, 4095]) {
    const input = `0\n1\n1\n${m}\nN\n`;
    const output = spawnSync(native, { input, maxBuffer: 1 << 26, env: { ...process.env, LC_ALL: 'C.UTF-8' } }).stdout;
    const transcript = createTranscript(1 << 26);
    const reader = createTableReader();
    transcript.append(output);
    reader.feed(output);
    const table = reader.table();
    const { parts, rows, cut } = await tableCsv({
      sections: transcript.sections(), table, problem: problemsRead(Buffer.from(input), true)[table.index], cutNote: () => 'cut',
    });
    const text = parts.join('');
    assert.equal(rows, m + 1, `m = ${m}`);
    assert.equal(cut, null);
    assert.match(text, /,[^,\r\n]+\r\n$/, `m = ${m}: the last line is a row's`);
    assert.equal(text.split('\r\n').length, m + 3, `m = ${m}: the header, the rows and the end of the last`);
    assert.ok(!text.includes('\r\n\r\n'), `m = ${m}: no blank line`);
  }
});
