// Backspace on the page's terminal takes back as many cells as the
// character took: two for the wide East Asian characters and emoji (East
// Asian Width W or F), one for every other (Na, N, H, A: Cyrillic, the euro
// sign, the half-width forms).  The widths here are Unicode's, as Python's
// unicodedata.east_asian_width gives them, at the edges of the wide ranges.
import assert from 'node:assert/strict';
import { test } from 'node:test';
import { createLineEditor } from '../line_editor.js';

const kWidths = [
  [0x41, 1], [0x436, 1], [0x10ff, 1], [0x1100, 2], [0x115f, 2], [0x1160, 1], [0x20ac, 1], [0x2e80, 2], [0x3000, 2],
  [0x303f, 1], [0x3041, 2], [0xa4c6, 2], [0xa4d0, 1], [0xac00, 2], [0xd7a3, 2], [0xd7b0, 1], [0xf900, 2], [0xfe30, 2],
  [0xff01, 2], [0xff61, 1], [0xffe0, 2], [0xffe8, 1], [0x1f300, 2], [0x1f600, 2], [0x1fa70, 2], [0x20000, 2], [0x30000, 2],
  // The last code point of each wide range.
  [0xa4cf, 2], [0xfaff, 2], [0xfe4f, 2], [0xff60, 2], [0xffe6, 2], [0x1faff, 2], [0x3fffd, 2],
];

test('Backspace takes back the cells of the character it removes, one or two', () => {
  for (const [code, width] of kWidths) {
    let echo = '';
    const sent = [];
    const editor = createLineEditor({ echo: (text) => { echo += text; }, send: (line) => sent.push(line), interrupt() {}, endOfInput() {} });
    const character = String.fromCodePoint(code);
    editor.typed('a');
    editor.typed(character);
    editor.typed('\x7f');
    editor.typed('\r');
    assert.equal(echo, `a${character}${'\b \b'.repeat(width)}\r\n`, `U+${code.toString(16).toUpperCase()}`);
    assert.deepEqual(sent, ['a']);
  }
});
