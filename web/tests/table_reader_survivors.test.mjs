// The table reader's runs of rows under node (web/table_reader.js), which
// the plot draws by their least and greatest values: on tables whose
// values grow with x (y' = xy from a = 0, y0 > 0, each method too), from
// fixed-point cells into scientific ones (2^120 and up) and among
// scientific ones of many powers of ten, each run's least value is at its
// first row and its greatest at its last.
//
//   ODECOMPARE_NATIVE=build/odecompare node --test web/tests/
import assert from 'node:assert/strict';
import { spawnSync } from 'node:child_process';
import path from 'node:path';
import { test } from 'node:test';
import { createTableReader } from '../table_reader.js';

const native = path.resolve(process.env.ODECOMPARE_NATIVE ?? 'build/odecompare');

test('on growing values, each run of rows has its least at its first row and its greatest at its last', () => {
  for (const [answers, maxBuckets] of [[['0', '20', '1e30', '3000', 'N'], 64], [['0', '30', '1e40', '900', 'N'], 16]]) {
    const input = answers.map((answer) => `${answer}\n`).join('');
    const output = spawnSync(native, { input, env: { ...process.env, LC_ALL: 'C.UTF-8' }, maxBuffer: 1 << 26 }).stdout;
    const reader = createTableReader(maxBuckets);
    reader.feed(output);
    const table = reader.table();
    const at = answers.join(' ');
    assert.equal(table.rowCount, Number(answers[3]) + 1, at);
    assert.match(table.last.texts[3], /E\+\d{4}$/, `${at}: scientific at the end`);
    assert.ok(table.bucketSize > 1, `${at}: runs of ${table.bucketSize} rows`);
    table.buckets.forEach((bucket, i) => {
      const last = Math.min(bucket.row + table.bucketSize, table.rowCount) - 1;
      bucket.extremes.forEach((e, k) => {
        // Euler's first step adds h x0 y0 = 0: rows 0 and 1 are equal.
        if (!(k === 0 && bucket.row === 0)) assert.equal(e.lowRow, bucket.row, `${at}: run ${i}, method ${k}: the least`);
        assert.equal(e.highRow, last, `${at}: run ${i} (rows ${bucket.row} to ${last}), method ${k}: the greatest`);
      });
    });
  }
});
