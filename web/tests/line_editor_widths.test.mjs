// Backspace on the page's terminal takes back as many cells as the
// character took there: two for the wide East Asian characters (East Asian
// Width W or F in Unicode 6, as the terminal draws them), one for every
// other (Cyrillic, the euro sign, the half-width forms, and emoji, which
// Unicode 6 has narrow).  The browser's screen test types some of them.
import assert from 'node:assert/strict';
import { test } from 'node:test';
import { createLineEditor } from '../line_editor.js';

const kWidths = [
  [0x41, 1], [0x436, 1], [0x10ff, 1], [0x1100, 2], [0x115f, 2], [0x1160, 1], [0x20ac, 1], [0x2e80, 2], [0x3000, 2],
  [0x303f, 1], [0x3041, 2], [0xa4c6, 2], [0xa4d0, 1], [0xac00, 2], [0xd7a3, 2], [0xd7b0, 1], [0xf900, 2], [0xfe30, 2],
  [0xff01, 2], [0xff61, 1], [0xffe0, 2], [0xffe8, 1], [0x1f300, 1], [0x1f600, 1], [0x1fa70, 1], [0x2328, 1], [0x2329, 2], [0x232a, 2], [0x232b, 1],
  [0xfe0f, 1], [0xfe10, 2], [0xfe19, 2], [0xfe1a, 1], [0x20000, 2], [0x30000, 2],
  // The last code point of each wide range.
  [0xa4cf, 2], [0xfaff, 2], [0xfe4f, 2], [0xfe50, 2], [0xfe6b, 2], [0xfe6f, 2], [0xfe70, 1], [0xff60, 2], [0xffe6, 2], [0x2fffd, 2], [0x3fffd, 2],
  [0x2fffe, 1], [0x3fffe, 1],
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
