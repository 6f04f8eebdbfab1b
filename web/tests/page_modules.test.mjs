// The page's own modules under node: the table reader on committed
// transcripts (made by the independent model in tests/model/), the bounded
// transcript, the plot's data, the terminal's line discipline and output
// queue, the page's texts, and links.
//
//   node --test web/tests/
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import { test } from 'node:test';
import { fileURLToPath } from 'node:url';
import { problemsRead } from '../answers.js';
import { createLineEditor } from '../line_editor.js';
import { plotModel, ticks } from '../plot.js';
import { makeLink, readLink } from '../problem_link.js';
import { cellValue, createTableReader } from '../table_reader.js';
import { createTerminalOutput } from '../terminal_output.js';
import { chooseLanguage, kTexts } from '../texts.js';
import { createTranscript } from '../transcript.js';

const transcript = (name) =>
  fs.readFileSync(fileURLToPath(new URL(`../../tests/transcripts/${name}.utf8.out`, import.meta.url)));
const transcriptInput = (name) =>
  fs.readFileSync(fileURLToPath(new URL(`../../tests/transcripts/${name}.in`, import.meta.url)));

// The last table after feeding `bytes` in pieces of `piece` bytes.
function readTable(bytes, piece, maxBuckets) {
  const reader = createTableReader(maxBuckets);
  for (let at = 0; at < bytes.length; at += piece) reader.feed(bytes.subarray(at, at + piece));
  return reader.table();
}
const values = (row) => row.cells.map((cell) => cell.value);

// a = 0, b = 1, y0 = 1, m = 4: the table given with the methods.
const kQuarterStepRows = [
  [0, 1, 1, 1], [0.25, 1, 1.03125, 1.031743], [0.5, 1.0625, 1.131958, 1.133148],
  [0.75, 1.195313, 1.322092, 1.324782], [1, 1.419434, 1.642286, 1.64871],
];

test('the rows of a table, whatever the pieces the output comes in', () => {
  for (const piece of [1, 2, 7, 128, 1 << 20]) {
    const table = readTable(transcript('m4_table'), piece);
    assert.equal(table.rowCount, 5, `pieces of ${piece}`);
    assert.equal(table.index, 0);
    assert.deepEqual(values(table.first), kQuarterStepRows[0]);
    assert.deepEqual(values(table.last), kQuarterStepRows[4]);
    // Every row a bucket of its own: each method's values, row by row.
    assert.deepEqual(table.buckets.map((bucket) => [bucket.row, ...bucket.extremes.map((e) => e.high.value)]),
      kQuarterStepRows.map((row, i) => [i, ...row.slice(1)]));
  }
});

test('only the last of two tables, and which it is', () => {
  // The second problem: a = 1, b = 2, y0 = 0.5, m = 3.
  const table = readTable(transcript('two_problems'), 64);
  assert.equal(table.index, 1);
  assert.equal(table.rowCount, 4);
  assert.deepEqual(values(table.first), [1, 0.5, 0.5, 0.5]);
  assert.equal(values(table.last)[0], 2);
  // The page finds its problem by that index among the problems read.
  const problems = problemsRead(transcriptInput('two_problems'), true);
  assert.equal(problems[table.index].m, 3);
});

test('cells that push the bars right, scientific cells and infinities', () => {
  const wide = readTable(transcript('wide_cells'), 100);
  assert.deepEqual(values(wide.first), [10, 12345.5, 12345.5, 12345.5]);
  assert.deepEqual(wide.last.texts, ['12.500', '2510380.265625', '158562183.327301', '59237940722.550009']);
  const scientific = readTable(transcript('scientific_values'), 100);
  assert.deepEqual(values(scientific.first), [0, 2e36, 2e36, 2e36]);
  assert.deepEqual(scientific.first.cells[1], { value: 2e36, mantissa: 2, power: 36 });
  assert.deepEqual(values(readTable(transcript('infinite_a'), 100).first), [Infinity, 1, 1, 1]);
  assert.deepEqual(values(readTable(transcript('negative_infinite_a'), 100).first), [-Infinity, 1, 1, 1]);
});

// The reader follows the table's format as solution/table.h declares it: on
// the program's own output, for b < a, a table cut by a failure, and a long
// table read as it comes.
test('the writer\u2019s own tables: b < a, cut by a failure, long', (t) => {
  const downwards = readTable(transcript('b_below_a'), 13);  // a = 1, b = 0, y0 = 1, m = 4
  assert.equal(downwards.rowCount, 5);
  assert.deepEqual(values(downwards.first), [1, 1, 1, 1]);
  assert.deepEqual(downwards.last.texts, ['0.000', '0.499878', '0.606959', '0.606532']);

  const cut = readTable(transcript('overflow_mid_table'), 64);  // a = 0, b = 10, y0 = 1e4925, m = 10
  assert.equal(cut.rowCount, 6);
  assert.deepEqual(cut.last.texts, ['5.000', '1.200E+4927', '5.554E+4928', '8.855E+4929']);
  assert.deepEqual(cut.last.cells[3], { value: Infinity, mantissa: 8.855, power: 4929 });

  const native = process.env.ODECOMPARE_NATIVE;
  if (!native) {
    t.diagnostic('ODECOMPARE_NATIVE is not set: no long table of the program');
    return;
  }
  // y(1) = exp(1/2) = 1.6487212707..., which h = 1/20000 leaves as it is to
  // six decimals for the two higher-order methods.
  const output = execFileSync(native, { input: '0\n1\n1\n20000\nN\n', maxBuffer: 1 << 26 });
  const long = readTable(output, 4096, 1 << 10);
  assert.equal(long.rowCount, 20001);
  assert.deepEqual(values(long.first), [0, 1, 1, 1]);
  assert.equal(long.last.texts[0], '1.000');
  assert.deepEqual(long.last.texts.slice(2), ['1.648721', '1.648721']);
  assert.ok(long.buckets.length <= 1 << 10);
  assert.equal(long.buckets[long.buckets.length - 1].extremes[2].high.value, 1.648721, 'the greatest value is kept');
});

test('cell texts', () => {
  const cases = [
    ['    1.000000', 1], ['-0.000', -0], ['12.250', 12.25], [' 1.000E+0040', 1e40], [' 1.3E+0036', 1.3e36],
    ['-1.189E+4932', -Infinity], ['+Inf', Infinity], ['-Inf', -Infinity],
    ['   X   ', NaN], ['-------', NaN], ['1e5', NaN], ['', NaN], ['  Метод Эйлера  ', NaN],
  ];
  for (const [text, value] of cases) assert.ok(Object.is(cellValue(text), value), `${JSON.stringify(text)}`);
});

// A table of `count` rows whose Euler values are values(i), as the program
// would write it.
function syntheticTable(count, euler, maxBuckets) {
  const header = '|-------|--------------------------------------------------|\r\n';
  let output = 'm = ' + header;
  for (let i = 0; i < count; ++i) {
    output += `| ${(i / 1000).toFixed(3)} |${euler(i).padStart(12)}    |    1.000000    |    1.000000    |\r\n`;
  }
  return readTable(new TextEncoder().encode(output), 4096, maxBuckets);
}

test('a long table keeps each run\u2019s least and greatest value: no peak is lost', () => {
  // The values swing from row to row (Euler's method with |x h| > 2 does),
  // with one peak at row 777 and one trough at row 4321.
  const euler = (i) => (i === 777 ? '99.000000' : i === 4321 ? '-99.000000' : i % 2 ? '-1.000000' : '1.000000');
  const table = syntheticTable(10000, euler, 16);
  assert.equal(table.rowCount, 10000);
  assert.ok(table.buckets.length <= 16);
  assert.equal(table.bucketSize * table.buckets.length >= 10000, true);
  const highs = table.buckets.map((bucket) => bucket.extremes[0].high.value);
  const lows = table.buckets.map((bucket) => bucket.extremes[0].low.value);
  assert.ok(highs.every((v) => v >= 1) && lows.every((v) => v <= -1), 'every run shows the swing');
  const peak = table.buckets.find((bucket) => bucket.extremes[0].high.value === 99);
  assert.equal(peak.extremes[0].highRow, 777);
  const trough = table.buckets.find((bucket) => bucket.extremes[0].low.value === -99);
  assert.equal(trough.extremes[0].lowRow, 4321);
  // The plot draws both, and few points.
  const model = plotModel(table, null);
  assert.ok(model.series[0].includes(99) && model.series[0].includes(-99));
  assert.ok(model.xs.length <= 6 * 16 + 2);
});

const kLineLength = 11;
const lines = (count) => Array.from({ length: count }, (_, i) => `line ${String(i).padStart(4, '0')}\r\n`);
const concat = (parts) => Buffer.concat(parts.map((part) => Buffer.from(part)));

test('a transcript within its limit is kept byte for byte', () => {
  const kept = createTranscript(1000);
  const text = lines(50).join('') + 'Сделать еще проверку (Y/N) ';
  const bytes = new TextEncoder().encode(text);
  for (let at = 0; at < bytes.length; at += 13) kept.append(bytes.subarray(at, at + 13));
  assert.equal(concat(kept.parts()).toString(), text);
  assert.equal(kept.size(), bytes.length);
});

test('a transcript beyond its limit keeps whole lines of its start and end, and says how much is cut', () => {
  // {lines of 11 bytes, limit, piece}: pieces as large as a line or a
  // message, or so small that the tail drops thousands of them.
  for (const { count, limit, piece } of [
    { count: 100, limit: 205, piece: 3 }, { count: 100, limit: 205, piece: 11 },
    { count: 100, limit: 205, piece: 64 }, { count: 100, limit: 205, piece: 1000 },
    { count: 3000, limit: 2005, piece: 1 },
  ]) {
    const all = lines(count);
    const kept = createTranscript(limit);
    const bytes = new TextEncoder().encode(all.join(''));
    for (let at = 0; at < bytes.length; at += piece) kept.append(bytes.subarray(at, at + piece));
    const saved = concat(kept.parts()).toString().split(/(?<=\n)/);
    const which = `${count} lines, limit ${limit}, pieces of ${piece}`;
    const note = saved.findIndex((line) => line.startsWith('[The transcript is cut here'));
    assert.ok(note > 0, `${which}: a note`);
    const head = saved.slice(0, note);
    const tail = saved.slice(note + 1);
    assert.deepEqual(head, all.slice(0, head.length), `${which}: the first lines`);
    assert.deepEqual(tail, all.slice(all.length - tail.length), `${which}: the last lines`);
    const halfInLines = Math.floor(limit / 2 / kLineLength);
    assert.ok(head.length >= halfInLines - 1 && tail.length >= halfInLines - 1, `${which}: about half the limit each`);
    const leftOut = (all.length - head.length - tail.length) * kLineLength;
    assert.equal(saved[note], `[The transcript is cut here: ${leftOut} bytes of the program's output are left out.]\r\n`);
    assert.equal(kept.size(), bytes.length);
  }
});

test('the note on a cut transcript is in the page\u2019s language', () => {
  const kept = createTranscript(205);
  kept.append(new TextEncoder().encode(lines(100).join('')));
  const saved = concat(kept.parts((count) => `Здесь протокол сокращён: пропущено байтов вывода программы: ${count}.`)).toString();
  assert.match(saved, /\r\n\[Здесь протокол сокращён: пропущено байтов вывода программы: \d+\.\]\r\nline/);
});

test('the plot\u2019s data: ascending x, the program\u2019s own abscissas, the exact solution between the rows', () => {
  // b < a: the march runs from 1 down to 0.
  const output = fs.readFileSync(fileURLToPath(new URL('../../tests/transcripts/b_below_a.utf8.out', import.meta.url)));
  const table = readTable(output, 64);
  const [problem] = problemsRead(transcriptInput('b_below_a'), true);
  const model = plotModel(table, problem);
  assert.ok(model.xs.every((x, i) => i === 0 || model.xs[i - 1] <= x), 'ascending');
  assert.equal(model.xs[0], 0);
  assert.equal(model.xs[model.xs.length - 1], 1);
  assert.equal(model.xAxis.mode, 'x');
  assert.deepEqual(model.series[0].filter((y) => y !== null), [0.499878, 0.533203, 0.609375, 0.75, 1]);
  model.xs.forEach((x, i) => assert.ok(Math.abs(model.series[3][i] - Math.exp((x * x - 1) / 2)) < 1e-12, `exact at ${x}`));
  assert.equal(model.markers, true);
});

test('the plot\u2019s ranges are never empty nor beyond a double, whatever the table', () => {
  const native = process.env.ODECOMPARE_NATIVE;
  const cases = [
    'a_equals_b', 'infinite_a', 'negative_infinite_a', 'scientific_values', 'overflow_mid_table', 'denormal_values',
    'wide_cells', 'b_below_a', 'm4_table',
  ].map((name) => ({ name, output: transcript(name), input: transcriptInput(name) }));
  if (native) {
    for (const input of ['0\n1\n3.5\n-5\nN\n', '0\n100\n1\n20\nN\n', '1000000\n1000000.000001\n1\n3\nN\n', '-1e30\n1e30\n0\n4\nN\n',
      '0\n0.001\n1\n4\nN\n', '0\n1\n1e4900\n10\nN\n']) {
      cases.push({ name: JSON.stringify(input), output: execFileSync(native, { input }), input: Buffer.from(input) });
    }
  }
  for (const { name, output, input } of cases) {
    const table = readTable(output, 100);
    if (table === null) continue;
    const problems = problemsRead(input, true);
    for (const problem of [problems[table.index], null]) {
      const model = plotModel(table, problem ?? null);
      for (const [low, high] of [model.xRange, model.yRange]) {
        assert.ok(Number.isFinite(low) && Number.isFinite(high) && high > low, `${name}: [${low}, ${high}]`);
        const { values: marks } = ticks(low, high, 8);
        assert.ok(marks.length >= 2 && marks.length <= 19, `${name}: ${marks.length} ticks on [${low}, ${high}]`);
      }
      for (const series of model.series) assert.ok(series.every((y) => y === null || Number.isFinite(y)), name);
      assert.ok(model.xs.every(Number.isFinite), name);
    }
  }
});

test('ticks: a step of 1, 2 or 5 times a power of ten, labels with the decimals it needs', () => {
  assert.deepEqual(ticks(0, 1, 5), { values: [0, 0.2, 0.4, 0.6000000000000001, 0.8, 1], labels: ['0.0', '0.2', '0.4', '0.6', '0.8', '1.0'] });
  assert.deepEqual(ticks(0.9999995, 1.0000015, 4).labels, ['1.0000000', '1.0000005', '1.0000010', '1.0000015']);
  assert.deepEqual(ticks(-3, 7, 2).labels, ['0', '5']);
  assert.deepEqual(ticks(1, 1, 5), { values: [], labels: [] });
});

// A line editor whose echo, lines sent and signals are recorded.
function recordedEditor() {
  const record = { echo: '', sent: [], interrupted: 0, ended: 0 };
  const editor = createLineEditor({
    echo: (text) => { record.echo += text; },
    send: (line) => record.sent.push(line),
    interrupt: () => { record.interrupted += 1; },
    endOfInput: () => { record.ended += 1; },
  });
  return { editor, record };
}

test('the line editor: keys, Backspace over placeholders and wide characters, Ctrl-C and Ctrl-D', () => {
  const { editor, record } = recordedEditor();
  editor.typed('1,5');
  editor.typed('\x7f');
  editor.typed('\x1b[D');  // an arrow: nothing
  editor.typed('\x01');
  editor.typed('界');
  editor.typed('\x7f');
  editor.typed('\x7f');
  editor.typed('\r');
  assert.deepEqual(record.sent, ['1,']);
  assert.equal(record.echo, '1,5\b \b^A界\b \b\b \b\b \b\b \b\r\n');
  editor.typed('x');
  editor.typed('\x04');  // not on an empty line: nothing
  assert.equal(record.ended, 0);
  editor.typed('\x7f\x04');
  assert.equal(record.ended, 1);
  editor.typed('2\x034');  // Ctrl-C: the rest of the keys are not taken
  assert.equal(record.interrupted, 1);
  assert.equal(editor.text(), '2');
});

test('the line editor: a paste sends a line at each line end; its control characters are characters', () => {
  const { editor, record } = recordedEditor();
  editor.pasted('0\r\n1\r2\n\x1b[2J\x9b\x03\x04\t3');
  assert.deepEqual(record.sent, ['0', '1', '2']);
  assert.equal(editor.text(), '\x1b[2J\x9b\x03\x04\t3');
  assert.equal(record.echo, '0\r\n1\r\n2\r\n^[[2J<9B>^C^D^I3');
  assert.equal(record.interrupted + record.ended, 0);
  editor.typed('\x7f\x7f');  // the 3, then the tab's two cells
  assert.ok(record.echo.endsWith('\b \b\b \b\b \b'));
});

// A terminal that keeps its last `kept` lines, as xterm keeps its rows and
// scrollback: the lines it ends with, after all of `chunks` (LF-separated).
function finalLines(text, kept) {
  return text.split('\n').slice(-kept).join('\n');
}

test('the terminal\u2019s queue drops only lines the terminal would not keep, and acknowledges every byte', async () => {
  for (const { lines: count, piece, kept } of [
    { lines: 50000, piece: 4096, kept: 1000 }, { lines: 300, piece: 17, kept: 1000 }, { lines: 5000, piece: 1 << 20, kept: 100 },
  ]) {
    const text = Array.from({ length: count }, (_, i) => `row ${i}\r\n`).join('') + 'Сделать еще проверку (Y/N) ';
    const bytes = new TextEncoder().encode(text);
    let written = '';
    let acknowledged = 0;
    const pending = [];
    const output = createTerminalOutput({
      write: (chunk, done) => {
        written += new TextDecoder().decode(chunk);
        pending.push(done);  // the terminal parses later
      },
      taken: (n) => { acknowledged += n; },
      keptLines: () => kept,
    });
    for (let at = 0; at < bytes.length; at += piece) {
      output.add(bytes.subarray(at, at + piece), 1);
      if (at % (piece * 30) === 0) while (pending.length) pending.shift()();  // a terminal slower than the program
    }
    output.add(new TextEncoder().encode('Exception EInOutError\r\n'), 2);
    output.addText('^C\r\n');
    while (pending.length) pending.shift()();
    const all = text + 'Exception EInOutError\r\n^C\r\n';
    const which = `${count} lines in pieces of ${piece}, ${kept} kept`;
    assert.equal(finalLines(written, kept), finalLines(all, kept), `${which}: the same last lines`);
    assert.ok(written.endsWith('Exception EInOutError\r\n^C\r\n'), `${which}: the report and the page's text whole`);
    assert.equal(acknowledged, bytes.length + 'Exception EInOutError\r\n'.length, `${which}: every byte of the program`);
    if (count > 10 * kept) assert.ok(written.length < all.length / 2, `${which}: most of it never parsed`);
  }
});

test('the page\u2019s texts: the same in both languages, and the language from the browser', () => {
  assert.deepEqual(Object.keys(kTexts.ru).sort(), Object.keys(kTexts.en).sort());
  // The parameters of the texts that take an object of them.
  const summary = { expected: 2, last: { text: '1.665', from: 8, to: 16, reached: false }, below: [32, 64], unmeasured: [], single: false };
  const parameters = {
    x: '1', steps: 2, m: 3, language: 'ru', counts: [8, 16], rows: 26, k: 1, n: 2, status: 1, b: '2', exact: '7.389',
    name: 'Эйлер — Коши', summary,
  };
  const takesObject = (key) => key.startsWith('errors') || ['ordersRunning', 'ordersDone', 'ordersStopped', 'ordersFailed',
    'ordersCaption', 'ordersSummary'].includes(key);
  for (const [key, russian] of Object.entries(kTexts.ru)) {
    const sample = typeof russian === 'function' ? russian(takesObject(key) ? parameters : 1, 2) : russian;
    if (!['otherLanguage', 'otherLanguageCode', 'axisOffset', 'scaled'].includes(key) && /[a-z]{3}/i.test(kTexts.en[key]?.toString())) {
      assert.match(sample, /[а-яё]{3}/i, `${key} in Russian: ${sample}`);
    }
  }
  assert.equal(chooseLanguage(['ru-RU', 'en-US']), 'ru');
  assert.equal(chooseLanguage(['de-DE', 'ru']), 'ru');
  assert.equal(chooseLanguage(['de-DE', 'fr']), 'en');
  assert.equal(chooseLanguage(['ru-RU'], 'en'), 'en', 'the choice kept');
  assert.equal(chooseLanguage([], 'xx'), 'en');
});

test('links: the answers of a hash in order, decoded, one line each; the link of a problem', () => {
  assert.deepEqual(readLink('#a=0&b=1&y0=1&m=4'), { answers: ['0', '1', '1', '4'], values: { a: '0', b: '1', y0: '1', m: '4' }, doublings: null });
  assert.deepEqual(readLink('#a=0&b=2&y0=1000&m=8&doublings=6').doublings, '6');
  // {hash, the answers typed}: up to the first key missing, the first of
  // two equal keys, "+" a plus, escapes decoded (a malformed one kept),
  // line ends dropped, other keys and words ignored.
  for (const [hash, answers] of [
    ['#a=0&y0=1&m=4', ['0']], ['#b=1&a=0', ['0', '1']], ['#a=1&a=2&b=3', ['1', '3']], ['#a=+.5e1&b=-1e-3', ['+.5e1', '-1e-3']],
    ['#a=%3Cb%3E1%3C%2Fb%3E&b=%E2%88%921', ['<b>1</b>', '\u22121']], ['#a=%E0%A4%A&b=1', ['%E0%A4%A', '1']],
    ['#a=0%0A1%0D%0A&b=2', ['01', '2']], ['#x=1&a=&b=2&junk', ['', '2']], ['a=5', ['5']], ['#%61=7', ['7']],
  ]) {
    assert.deepEqual(readLink(hash).answers, answers, hash);
  }
  for (const hash of ['', '#', '#x=1', '#a', '#doubling=3']) assert.equal(readLink(hash), null, hash);
  const problem = { a: '-0.5', b: '1e+3', y0: '<1&2>', m: '$10' };
  const link = makeLink('http://127.0.0.1:8000/index.html?x#old', problem, '4');
  assert.equal(link, 'http://127.0.0.1:8000/index.html?x#a=-0.5&b=1e%2B3&y0=%3C1%262%3E&m=%2410&doublings=4');
  assert.deepEqual(readLink(new URL(link).hash).values, { ...problem, doublings: '4' }, 'a link reads back as it was made');
  assert.equal(makeLink('http://h/', { a: '0', b: '1', y0: '1', m: '4' }), 'http://h/#a=0&b=1&y0=1&m=4');
});

// The orders' status while they run names the values of m: all of a few,
// and of a long series of doublings its first two and its last.
test('the orders\u2019 running status: a few m named all, a long series by its first two and its last', () => {
  const series = (count) => Array.from({ length: count }, (_, k) => 8 * 2 ** k);
  for (const [language, and] of [['en', 'and'], ['ru', 'и']]) {
    const say = (counts) => kTexts[language].ordersRunning({ counts, rows: 1, language });
    assert.match(say(series(3)), new RegExp(`m = 8, 16 ${and} 32\\D`), language);
    assert.match(say(series(17)), /m = 8, 16, …, 524288\D/, language);
    assert.ok(!say(series(17)).includes('32768'), `${language}: the middle of a long series is left out`);
  }
});

// The orders' summary is a sentence for each method, ended by its full
// stop, and names every m where its error is below the table or cannot be
// measured, however many.
test('the orders\u2019 summary: one sentence, its full stop at the end, every m it speaks of named', () => {
  const series = (count, from = 8) => Array.from({ length: count }, (_, k) => from * 2 ** k);
  const last = { text: '1.998', from: 64, to: 128, reached: true };
  for (const language of ['en', 'ru']) {
    for (const summary of [
      { expected: 2, last, below: [], unmeasured: [], single: false },
      { expected: 4, last: { ...last, reached: false }, below: series(8, 256), unmeasured: [], single: false },
      { expected: 1, last: null, below: [], unmeasured: series(9), single: false },
      { expected: 1, last: null, below: [], unmeasured: [], single: true },
    ]) {
      const sentence = kTexts[language].ordersSummary({ name: 'Euler', summary });
      const which = `${language}: ${sentence}`;
      assert.match(sentence, /[^.]\.$/, which);
      assert.equal(sentence.indexOf('.', sentence.length - 1), sentence.length - 1, which);
      for (const m of [...summary.below, ...summary.unmeasured]) assert.match(sentence, new RegExp(`\\b${m}\\b`), `${which}: m = ${m}`);
    }
  }
});
