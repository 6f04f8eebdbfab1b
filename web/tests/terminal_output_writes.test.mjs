// The terminal's output queue (web/terminal_output.js) against a terminal
// that parses when the test lets it: while it is busy the program's lines
// pile up, and of those waiting only the last keptLines() lines are given
// to it, whatever the pieces they came in (the oldest of them may have lost
// its start, as the terminal drops it anyway); nothing is dropped of the
// failure report or after it, nor of the page's own text; each write is at
// most 32 KiB, as much as waits of one kind, cut at a line end; every byte
// of the program is acknowledged once the terminal has it, and the page's
// text never is; nothing more is written once the queue is cancelled.
import assert from 'node:assert/strict';
import { test } from 'node:test';
import { createTerminalOutput } from '../terminal_output.js';

const kPiece = 32 * 1024;
const encoder = new TextEncoder();
const decoder = new TextDecoder();
const lineEnds = (text) => text.split('\n').length - 1;

// A queue and a terminal that holds each write until flush() is called.
function slowTerminal(kept) {
  const record = { writes: [], acknowledged: 0 };
  const pending = [];
  const output = createTerminalOutput({
    write: (bytes, done) => {
      record.writes.push(decoder.decode(bytes));
      pending.push(done);
    },
    taken: (count) => { record.acknowledged += count; },
    keptLines: () => kept,
  });
  // The terminal parses everything it is given, and what follows.
  record.flush = () => {
    for (let rounds = 0; pending.length > 0; ++rounds) {
      assert.ok(rounds < 10000, 'the queue writes on and on');
      pending.shift()();
    }
  };
  // What the terminal was given since the last call.
  let seen = 0;
  record.since = () => {
    const text = record.writes.slice(seen).join('');
    seen = record.writes.length;
    return text;
  };
  return { output, record };
}

// Lines of varied lengths, numbered, with CR LF as the program writes them.
const programLines = (first, count) => Array.from({ length: count }, (_, i) => `${first + i}|${'='.repeat((first + i) % 23)}\r\n`).join('');

// A text in pieces of the given sizes, round and round.
function pieces(text, sizes) {
  const bytes = encoder.encode(text);
  const list = [];
  for (let at = 0, k = 0; at < bytes.length; ++k) {
    const size = sizes[k % sizes.length];
    list.push(bytes.subarray(at, at + size));
    at += size;
  }
  return list;
}

test('of the lines that wait, the last keptLines() reach the terminal, in any pieces, round after round', () => {
  for (const { kept, sizes } of [
    { kept: 40, sizes: [1] }, { kept: 40, sizes: [2, 1, 5] }, { kept: 25, sizes: [7, 64, 3, 200] },
    { kept: 100, sizes: [4096] }, { kept: 7, sizes: [13, 1, 1, 29] }, { kept: 3, sizes: [1000] },
    { kept: 5000, sizes: [40000, 7] },  // pieces longer than a write, cut while none is dropped
  ]) {
    const { output, record } = slowTerminal(kept);
    let program = 0;
    let next = 0;
    // Rounds: many lines while the terminal is busy, one line, a few lines.
    for (const count of [500, 1, 3 * kept, kept - 1, 900, kept, kept + 1]) {
      const which = `${kept} kept, pieces of ${sizes.join(', ')}, ${count} lines`;
      const text = programLines(next, count) + 'p = ';  // and the start of a line
      next += count;
      output.add(encoder.encode('>'), 1);  // written at once: the terminal was idle
      assert.equal(record.since(), '>', `${which}: the first piece at once`);
      for (const piece of pieces(text, sizes)) output.add(piece, 1);
      record.flush();
      const waited = text;
      const written = record.since();
      assert.ok(waited.endsWith(written), `${which}: the end of what waited, in order`);
      assert.equal(lineEnds(written), Math.min(kept, lineEnds(waited)), `${which}: its last lines`);
      program += 1 + encoder.encode(text).length;
      assert.equal(record.acknowledged, program, `${which}: every byte acknowledged`);
      // The line begun is ended before the next round.
      output.add(encoder.encode('\r\n'), 1);
      program += 2;
      record.flush();
      record.since();
    }
  }
});

test('nothing is dropped of the page\u2019s text, of the report or after it; only the program\u2019s bytes are acknowledged', () => {
  const kept = 10;
  const { output, record } = slowTerminal(kept);
  output.add(encoder.encode('a = '), 1);  // the terminal is busy from here on
  record.since();
  // The student's echo waits behind the program's lines, and lines of its own.
  const before = programLines(0, 300);
  for (const piece of pieces(before, [17])) output.add(piece, 1);
  output.addText('1\r\n2\r\n3\r\n4\r\n5\r\n6\r\n7\r\n8\r\n9\r\n10\r\n11\r\n12\r\n');
  record.flush();
  const written = record.since();
  assert.ok(written.endsWith('1\r\n2\r\n3\r\n4\r\n5\r\n6\r\n7\r\n8\r\n9\r\n10\r\n11\r\n12\r\n'), 'the echo whole');
  const program = written.slice(0, -'1\r\n2\r\n3\r\n4\r\n5\r\n6\r\n7\r\n8\r\n9\r\n10\r\n11\r\n12\r\n'.length);
  assert.ok(before.endsWith(program) && lineEnds(program) === kept, `the program's last lines: ${program}`);
  assert.equal(record.acknowledged, 4 + encoder.encode(before).length, 'the program\u2019s bytes, not the echo');
  // An echo first, the program's lines after it: the echo is shown, then
  // the last of those lines.
  output.add(encoder.encode('y'), 1);
  record.since();
  output.addText('7\r\n8\r\n9\r\n');
  const behind = programLines(300, 200);
  for (const piece of pieces(behind, [23])) output.add(piece, 1);
  record.flush();
  const shown = record.since();
  assert.ok(shown.startsWith('7\r\n8\r\n9\r\n'), `the echo before the lines behind it: ${shown.slice(0, 40)}`);
  const rest = shown.slice('7\r\n8\r\n9\r\n'.length);
  assert.ok(behind.endsWith(rest) && lineEnds(rest) >= kept && lineEnds(rest) < 100, `the lines behind the echo: ${rest}`);
  // The report, then more of the program's lines than the terminal keeps.
  output.add(encoder.encode('x'), 1);
  record.since();
  const report = 'Exception EInOutError in module odecompare at 0000ABCD.\r\nDisk full.\r\n';
  const after = programLines(300, 50);
  for (const piece of pieces(report + after, [9])) output.add(piece, 2);
  output.addText('^C\r\n');
  record.flush();
  assert.equal(record.since(), report + after + '^C\r\n', 'all of the report and after it');
  assert.equal(record.acknowledged, 6 + encoder.encode(before + behind + report + after).length);
});

test('each write is at most 32 KiB: all that waits of one kind up to that, a longer piece cut at a line end', () => {
  // Pieces that wait together: joined, each write as large as the next
  // piece lets it (1024-byte pieces fill one exactly).
  for (const size of [1024, 1000, 4095, 40000]) {
    const { output, record } = slowTerminal(1 << 30);
    output.add(encoder.encode('start\r\n'), 1);
    const line = 'y'.repeat(size - 1) + '\n';
    const count = Math.ceil(300000 / size);
    for (let i = 0; i < count; ++i) output.add(encoder.encode(line), 1);
    record.flush();
    const writes = record.writes.slice(1);
    assert.equal(writes.join(''), line.repeat(count), `pieces of ${size}`);
    writes.forEach((text, i) => {
      assert.ok(text.length <= kPiece, `pieces of ${size}: write ${i} of ${text.length} bytes`);
      if (i < writes.length - 1) {
        assert.ok(text.length + Math.min(size, kPiece) > kPiece, `pieces of ${size}: write ${i} of ${text.length} bytes, room left`);
        if (size <= kPiece) assert.ok(text.endsWith('\n'), `pieces of ${size}: write ${i} ends a line`);
      }
    });
  }
  // One long piece: cut at the last line end within 32 KiB, or at 32 KiB
  // where its line is longer; the echo between is a write of its own.
  for (const text of [programLines(0, 12000), 'z'.repeat(100000) + '\r\n', 'q'.repeat(kPiece - 1) + '\n' + 'r'.repeat(kPiece) + '\n',
    'q'.repeat(kPiece - 1) + '\n']) {
    const { output, record } = slowTerminal(1 << 30);
    output.add(encoder.encode('start\r\n'), 1);
    output.add(encoder.encode(text), 1);
    output.addText('echo');
    output.add(encoder.encode('end\r\n'), 1);
    record.flush();
    const expected = [];
    let rest = text;
    while (rest.length > kPiece) {
      const cut = rest.lastIndexOf('\n', kPiece - 1) + 1 || kPiece;
      expected.push(rest.slice(0, cut));
      rest = rest.slice(cut);
    }
    expected.push(rest, 'echo', 'end\r\n');
    assert.deepEqual(record.writes.slice(1).map((write) => write.length), expected.map((write) => write.length));
    assert.deepEqual(record.writes.slice(1), expected);
    assert.equal(record.acknowledged, 7 + text.length + 5, 'the program\u2019s bytes, not the echo');
  }
});

test('once cancelled, nothing more that waited is written', () => {
  const { output, record } = slowTerminal(100);
  output.add(encoder.encode('a = '), 1);
  output.add(encoder.encode(programLines(0, 20)), 1);
  output.addText('5\r\n');
  output.cancel();
  record.flush();
  assert.deepEqual(record.writes, ['a = ']);
});
