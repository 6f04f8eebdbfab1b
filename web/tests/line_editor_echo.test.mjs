// The terminal's line (web/line_editor.js): a control character that
// reaches the line, pasted, is sent as it is and shown by a placeholder
// that the terminal cannot take as a command: C0 as ^ and the character
// 0x40 above it, DEL as ^?, C1 as <XX> in upper-case hexadecimal; the
// characters after C1 are themselves.  Backspace takes back all of a
// placeholder's cells, and LF typed (Ctrl-J) ends the line as CR does.
import assert from 'node:assert/strict';
import { test } from 'node:test';
import { createLineEditor } from '../line_editor.js';

const kEchoes = [
  ['\x00', '^@'], ['\x01', '^A'], ['\x1b', '^['], ['\x1f', '^_'], [' ', ' '], ['~', '~'], ['\x7f', '^?'],
  ['\x80', '<80>'], ['\x8a', '<8A>'], ['\x9b', '<9B>'], ['\x9f', '<9F>'], ['\xa0', '\xa0'], ['ÿ', 'ÿ'],
];

function recorded() {
  const record = { echo: '', sent: [] };
  const editor = createLineEditor({
    echo: (text) => { record.echo += text; },
    send: (line) => record.sent.push(line),
    interrupt: () => assert.fail('no interrupt'),
    endOfInput: () => assert.fail('no end of input'),
  });
  return { editor, record };
}

test('a pasted control character is sent as it is, shown by its placeholder, and taken back whole', () => {
  for (const [character, shown] of kEchoes) {
    const which = `U+${character.codePointAt(0).toString(16).padStart(4, '0')}`;
    const { editor, record } = recorded();
    editor.pasted(`1${character}2`);
    assert.equal(record.echo, `1${shown}2`, which);
    editor.typed('\x7f\x7f');
    assert.equal(record.echo, `1${shown}2\b \b${'\b \b'.repeat(shown.length)}`, which);
    editor.pasted(character);
    editor.typed('\r');
    assert.deepEqual(record.sent, [`1${character}`], which);
  }
});

test('LF typed ends the line as CR does; CR LF typed ends it once, then an empty line', () => {
  const { editor, record } = recorded();
  editor.typed('4');
  editor.typed('\n');
  editor.typed('5\r\n');
  assert.deepEqual(record.sent, ['4', '5', '']);
  assert.equal(record.echo, '4\r\n5\r\n\r\n');
});
