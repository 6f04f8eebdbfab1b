// The page's record of what it sent to the program's standard input
// (createInputRecord), appended a line at a time as the student enters
// them, or pasted at once: the problems it lists are those the program has
// read so far; an answer not yet sent is not guessed, and after the end of
// input a missing number reads as 0, as the program reads it.
import assert from 'node:assert/strict';
import { test } from 'node:test';
import { createInputRecord } from '../answers.js';

const bytes = (text) => new TextEncoder().encode(text);
const shown = (record) => record.problems().map(({ m, texts }) => [texts.a, texts.b, texts.y0, texts.m, m]);

test('the problems read so far, line by line, before and after the end of input', () => {
  for (const [lines, before, after] of [
    [['0\n', '1\n', '1\n'], [], [['0', '1', '1', '', 0]]],
    [['0\n', '1\n', '1\n', '4\n'], [['0', '1', '1', '4', 4]], [['0', '1', '1', '4', 4]]],
    [['0\n', '1\n', '1\n', '4\n', 'Y\n', '2\n'], [['0', '1', '1', '4', 4]], [['0', '1', '1', '4', 4], ['2', '', '', '', 0]]],
    [['0\n', '1\n', '1\n', '4\n', 'N\n', '2\n'], [['0', '1', '1', '4', 4]], [['0', '1', '1', '4', 4]]],
  ]) {
    const record = createInputRecord();
    for (const line of lines) record.append(bytes(line));
    assert.deepEqual(shown(record), before, `${JSON.stringify(lines)} before the end`);
    record.end();
    assert.deepEqual(shown(record), after, `${JSON.stringify(lines)} after the end`);
  }
});

test('each line appended is read, however many, and a paste longer than the record grows it', () => {
  const record = createInputRecord();
  const expected = [];
  for (let k = 1; k <= 60; ++k) {
    record.append(bytes(`${k}\n`));
    record.append(bytes(`${k + 1}.5\n`));
    record.append(bytes('-1e-3\n'));
    assert.equal(record.problems().length, k - 1, `before problem ${k}'s m`);
    record.append(bytes(`${k * 7}\nY\n`));
    expected.push([String(k), `${k + 1}.5`, '-1e-3', String(k * 7), k * 7]);
    assert.deepEqual(shown(record), expected, `after problem ${k}`);
  }
  const pasted = createInputRecord();
  pasted.append(bytes('1\n'));  // b's token is cut at 64 bytes, the rest of its line skipped
  pasted.append(bytes(`${'0'.repeat(600)}2\n3\n4\nN\n`));
  assert.deepEqual(shown(pasted), [['1', '0'.repeat(64), '3', '4', 4]]);
});
