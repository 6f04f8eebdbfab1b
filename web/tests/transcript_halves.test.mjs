// The saved transcript (web/transcript.js) against what it promises, worked
// out from the whole output: up to the limit, every byte; beyond it, the
// whole lines within the first half of the limit, the note, then the whole
// lines within the last half, the note counting every byte between them;
// whatever the pieces the output came in, lines longer than a half
// included, an odd limit and an output of exactly the limit.
import assert from 'node:assert/strict';
import { test } from 'node:test';
import { createTranscript } from '../transcript.js';

const encoder = new TextEncoder();
const note = (count) => `cut ${count}`;

// What is saved of `text` (bytes as latin1 characters) within `limit`.
function expectedSave(text, limit) {
  if (text.length <= limit) return text;
  const half = Math.floor(limit / 2);
  const first = text.slice(0, half);
  const head = first.slice(0, first.lastIndexOf('\n') + 1);
  const last = text.slice(text.length - half);
  const start = last.indexOf('\n');
  const tail = start < 0 ? '' : last.slice(start + 1);
  return `${head}[${note(text.length - head.length - tail.length)}]\r\n${tail}`;
}

const saved = (transcript) => Buffer.concat(transcript.parts(note).map((part) => Buffer.from(part))).toString('latin1');

// Lines of varied lengths, some longer than a half of the smaller limits.
function output(count) {
  let text = '';
  for (let i = 0; i < count; ++i) text += `${i}:${'#'.repeat((i * 37) % (i % 9 === 0 ? 300 : 40))}\r\n`;
  return text + 'Y/N ';
}

test('the saved transcript is its first and last halves\u2019 whole lines, and the note counts the rest', () => {
  for (const limit of [64, 205, 204, 1001, 4096]) {
    for (const sizes of [[1], [3], [2, 7, 1], [64], [1000], [5000, 1]]) {
      for (const count of [3, 40, 400]) {
        const text = output(count);
        const transcript = createTranscript(limit);
        const bytes = encoder.encode(text);
        for (let at = 0, k = 0; at < bytes.length; ++k) {
          const size = sizes[k % sizes.length];
          transcript.append(bytes.subarray(at, at + size));
          at += size;
        }
        const which = `limit ${limit}, pieces of ${sizes.join(', ')}, ${text.length} bytes`;
        assert.equal(saved(transcript), expectedSave(text, limit), which);
        assert.equal(saved(transcript), expectedSave(text, limit), `${which}: saved again`);
        assert.equal(transcript.size(), text.length, which);
        // Saved, then more output, saved again.
        transcript.append(encoder.encode('more\r\n'));
        assert.equal(saved(transcript), expectedSave(text + 'more\r\n', limit), `${which}: after more`);
      }
    }
  }
});

test('an output of exactly the limit is saved whole, one byte more is cut', () => {
  for (const limit of [205, 204, 99]) {
    const text = 'x\r\n'.repeat(Math.floor(limit / 3)) + 'e'.repeat(limit % 3);
    assert.equal(text.length, limit);
    const transcript = createTranscript(limit);
    for (const character of text) transcript.append(encoder.encode(character));
    assert.equal(saved(transcript), text, `limit ${limit}`);
    transcript.append(encoder.encode('!'));
    assert.equal(saved(transcript), expectedSave(text + '!', limit), `limit ${limit}, one byte more`);
  }
});
