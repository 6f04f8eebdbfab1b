// The orders in a real browser (web/tests/browser_support.mjs), on their
// states as the student sees them: the progress bar's value while they run;
// Stop naming the table it stopped; orders that fail at a later table; a
// study started while another runs; the status's counts when the language
// changes; the marked errors greyed and described by their note; the
// terminal's problem taken, or none; the first table opened with its m as
// typed (the others open with their own).
import assert from 'node:assert/strict';
import { test } from 'node:test';
import {
  expectTranscript, maskAddress, nativeRun, openPage, typeAnswer, typeInTerminal, useSiteInBrowser, waitForAnswer, waitForEnd,
} from './browser_support.mjs';
import { studyReport } from './study_report.mjs';

const session = useSiteInBrowser();

const waitForState = (page, state, timeout = 120000) => page.waitForSelector(`#orders[data-state="${state}"]`, { timeout });
const waitForQuestion = (page, timeout = 30000) => page.waitForSelector('body[data-waiting]:not([data-typing])', { timeout });

async function fillOrders(page, problem) {
  for (const key of ['a', 'b', 'y0', 'm', 'doublings']) await page.fill(`#orders-${key}`, String(problem[key]));
}

// The orders' table as the screen shows it: [{m, h, errors, orders}].
const shownRows = (page) => page.locator('#orders-table tbody tr').evaluateAll((rows) => rows.map((row) => {
  const cells = [...row.children].map((cell) => cell.textContent.trim());
  return { m: Number(cells[0]), h: cells[1], errors: [cells[2], cells[4], cells[6]], orders: [cells[3], cells[5], cells[7]] };
}));

// The rows of the tables m, 2m, ..., 2^K m: m + 1 each.
const rowsOf = (m, doublings) => Array.from({ length: doublings + 1 }, (_, k) => m * 2 ** k + 1);
const sum = (values) => values.reduce((total, value) => total + value, 0);

// Until the page has `count` workers (the orders' runs have one each).
async function waitForWorkers(page, count, timeout = 10000) {
  const end = Date.now() + timeout;
  while (page.workers().length !== count && Date.now() < end) await new Promise((resolve) => setTimeout(resolve, 50));
  return page.workers().length;
}

test('the progress bar while the orders run: the rows of the tables done, and no more than the table being written', async () => {
  const page = await openPage(session.browser, session.address);
  const m = 100000;
  const doublings = 3;
  await fillOrders(page, { a: '0', b: '1', y0: '1', m, doublings });
  await page.click('#orders-run');
  // Looked at in the page, as often as it draws, until the runs end.
  const samples = await page.evaluate(() => new Promise((resolve) => {
    const samples = [];
    const look = () => {
      if (document.getElementById('orders').dataset.state !== 'running') {
        resolve(samples);
        return;
      }
      const bar = document.getElementById('orders-progress');
      samples.push({ value: bar.value, max: bar.max, tables: Number(document.getElementById('orders-table').dataset.rows ?? 0) });
      requestAnimationFrame(look);
    };
    look();
  }));
  const rows = rowsOf(m, doublings);
  assert.ok(samples.length >= 3, `${samples.length} looks while running`);
  let before = 0;
  for (const { value, max, tables } of samples) {
    const which = `${value} of ${max} with ${tables} tables done`;
    assert.equal(max, sum(rows), which);
    assert.ok(value >= sum(rows.slice(0, tables)), `${which}: at least the tables done`);
    assert.ok(value <= sum(rows.slice(0, tables + 1)), `${which}: at most the table being written`);
    assert.ok(value >= before, `${which}: never back`);
    before = value;
  }
  assert.ok(samples.some(({ value, max }) => value > 0 && value < max), 'some progress shown between');
  await waitForState(page, 'done');
  assert.deepEqual(page.problems, []);
});

test('Stop names the table it stopped in: the one after the tables shown', async () => {
  const page = await openPage(session.browser, session.address);
  await fillOrders(page, { a: '0', b: '2', y0: '1000', m: 8, doublings: 16 });
  await page.click('#orders-run');
  await page.waitForFunction(() => Number(document.getElementById('orders-table').dataset.rows) >= 6, null, { polling: 20 });
  await page.click('#orders-stop');
  const status = await page.textContent('#orders-status');
  const [, m, k] = /^Stopped at m = (\d+) \(table (\d+) of 17\)/.exec(status) ?? [];
  const shown = Number(await page.getAttribute('#orders-table', 'data-rows'));
  assert.ok(Number(k) === shown + 1 || Number(k) === shown, `${status} with ${shown} tables shown`);
  assert.equal(Number(m), 8 * 2 ** (Number(k) - 1), status);
  assert.deepEqual(page.problems, []);
});

test('orders that fail at a later table: the tables before it, the status naming it, the report', async () => {
  // y' = x y from 0 to 10 grows by e^50: from y0 = 1e4920 the finer tables
  // pass the 80-bit range, the coarse ones do not (m = 1 and 2 end, m = 4
  // overflows at its fourth row).
  const problem = { a: '0', b: '10', y0: '1e4920', m: 1, doublings: 3 };
  const page = await openPage(session.browser, session.address);
  await fillOrders(page, problem);
  await page.click('#orders-run');
  await waitForState(page, 'failed');
  assert.equal(await page.textContent('#orders-status'),
    'The program ended with exit status 1 at m = 4 (table 3 of 4); its report is below.');
  // The tables before it, with their steps.
  assert.deepEqual((await shownRows(page)).map(({ m, h }) => [m, h]), [[1, '10'], [2, '5']]);
  // The program's own report, as it writes it after the tables.
  const input = ['1', '2', '4', '8'].map((m, k) => `0\n10\n1e4920\n${m}\n${k < 3 ? 'Y' : 'N'}\n`).join('');
  const native = nativeRun(Buffer.from(input));
  assert.equal(native.status, 1);
  assert.equal(await page.isVisible('#orders-report'), true);
  assert.equal(maskAddress(Buffer.from(await page.textContent('#orders-report'))),
    maskAddress(Buffer.from(native.bytes.subarray(native.stdout.length).toString('utf8'))));
  // What was done can be seen and saved; nothing runs.
  for (const part of ['#orders-plot', '#orders-legend', '#orders-summary']) assert.equal(await page.isVisible(part), true, part);
  assert.equal(await page.isDisabled('#orders-save'), false);
  assert.equal(await page.isDisabled('#orders-stop'), true);
  assert.equal(await page.isHidden('#orders-progress'), true);
  assert.deepEqual(page.problems, []);
});

test('orders that fail before their first table cannot be saved', async () => {
  const page = await openPage(session.browser, `${session.address}#a=-1e4932&b=1e4932&y0=1&m=4&doublings=2`);
  await waitForState(page, 'failed', 60000);
  assert.match(await page.textContent('#orders-status'), /exit status 1 before its tables/);
  assert.equal(await page.isDisabled('#orders-save'), true);
  assert.equal(await page.isDisabled('#orders-stop'), true);
  assert.deepEqual(page.problems, []);
});

test('a study started while another runs takes its place: the other\u2019s run ends, the new one\u2019s numbers show', async () => {
  const page = await openPage(session.browser, session.address);
  await waitForAnswer(page);  // the terminal's run has its worker
  const workers = page.workers().length;
  await fillOrders(page, { a: '0', b: '1', y0: '1', m: 1000, doublings: 14 });
  await page.click('#orders-run');
  await waitForState(page, 'running', 10000);
  assert.equal(await waitForWorkers(page, workers + 1), workers + 1, 'the long study\u2019s run');
  const problem = { a: '0', b: '1', y0: '1', m: 4, doublings: 1 };
  await fillOrders(page, problem);
  await page.click('#orders-run');
  await waitForState(page, 'done');
  assert.equal(await waitForWorkers(page, workers), workers, 'no run left');
  assert.equal(await page.textContent('#orders-status'), `Done: 2 tables, ${sum(rowsOf(4, 1))} rows.`);
  assert.deepEqual(await shownRows(page), studyReport(problem).rows);
  assert.equal(await page.isDisabled('#orders-stop'), true);
  assert.deepEqual(page.problems, []);
});

// The names of the orders' plot's axes: its texts that have letters (the
// ticks' labels are powers of ten).
const axisNames = (page) => page.locator('#orders-plot span').evaluateAll((spans) =>
  spans.map((span) => span.textContent).filter((text) => /\p{L}/u.test(text)));

test('the status\u2019s count of rows follows the language (3,002 in English, 3 002 in Russian), and the plot\u2019s and progress bar\u2019s names', async () => {
  const page = await openPage(session.browser, session.address);
  await fillOrders(page, { a: '0', b: '1', y0: '1', m: 1000, doublings: 1 });
  await page.click('#orders-run');
  await waitForState(page, 'done');
  assert.equal(await page.textContent('#orders-status'), 'Done: 2 tables, 3,002 rows.');
  assert.equal(await page.isVisible('#orders-report'), false, 'no report of a program that ended normally');
  await page.click('#language');
  assert.match(await page.textContent('#orders-status'), /^Готово: таблиц 2, строк 3[ \u00a0\u202f]002\.$/);
  // What a screen reader is told of the plot and the progress bar, too.
  assert.match(await page.getAttribute('#orders-plot', 'aria-label'), /^Погрешность при x = b /);
  assert.equal(await page.getAttribute('#orders-progress', 'aria-label'), 'Вычислено строк');
  assert.equal(await page.getAttribute('#orders-legend', 'aria-label'), 'Условные обозначения');
  assert.deepEqual(await axisNames(page), ['шаг |h|', 'погрешность при x = b']);
  await page.click('#language');
  assert.equal(await page.textContent('#orders-status'), 'Done: 2 tables, 3,002 rows.');
  assert.match(await page.getAttribute('#orders-plot', 'aria-label'), /^Errors at x = b against the step /);
  assert.equal(await page.getAttribute('#orders-progress', 'aria-label'), 'Rows computed');
  assert.equal(await page.getAttribute('#orders-legend', 'aria-label'), 'Legend');
  assert.deepEqual(await axisNames(page), ['step |h|', 'error at x = b']);
  assert.deepEqual(page.problems, []);
});

// The error cells of a table: their text, the text of what describes them
// to a screen reader (none: null) and their colour.
const errorCells = (page, selector) => page.locator(selector).evaluateAll((cells) => cells.map((cell) => {
  const ids = cell.getAttribute('aria-describedby');
  const description = ids === null ? null : ids.split(/\s+/).map((id) => document.getElementById(id)?.textContent ?? '').join(' ');
  return { text: cell.textContent.trim(), description, colour: getComputedStyle(cell).color };
}));

test('errors below what the table shows are greyed and described by the note, in the orders and under the last table', async () => {
  const page = await openPage(session.browser, `${session.address}#a=0&b=1&y0=1&m=4`);
  await waitForQuestion(page);
  await fillOrders(page, { a: '0', b: '1', y0: '1', m: 4, doublings: 2 });
  await page.click('#orders-run');
  await waitForState(page, 'done');
  for (const [selector, note] of [['#orders-table td.error', '#orders-note'], ['#errors tbody tr:not(.exact) td:nth-child(3)', '#errors-note']]) {
    const cells = await errorCells(page, selector);
    const noteText = (await page.textContent(note)).trim();
    assert.ok(noteText.startsWith('*'), `${note}: ${noteText}`);
    const marked = cells.filter((cell) => cell.text.endsWith('*'));
    const plain = cells.filter((cell) => !cell.text.endsWith('*'));
    assert.ok(marked.length > 0 && plain.length > 0, `${selector}: ${JSON.stringify(cells)}`);
    for (const cell of marked) assert.equal(cell.description?.trim(), noteText, `${selector}: ${cell.text}`);
    for (const cell of plain) assert.equal(cell.description, null, `${selector}: ${cell.text}`);
    const greyed = new Set(marked.map((cell) => cell.colour));
    assert.equal(greyed.size, 1, `${selector}: ${[...greyed]}`);
    assert.ok(!plain.some((cell) => greyed.has(cell.colour)), `${selector}: the marked ones in a colour of their own`);
  }
  assert.deepEqual(page.problems, []);
});

test('taking the terminal\u2019s problem: none before it has one and after Run again; its answers, and the focus, once it has', async () => {
  const page = await openPage(session.browser, session.address);
  await waitForAnswer(page);
  const fields = () => Promise.all(['a', 'b', 'y0', 'm'].map((key) => page.inputValue(`#orders-${key}`)));
  const before = await fields();
  await page.click('#orders-take');
  assert.equal(await page.textContent('#orders-status'), 'The terminal has no problem yet.');
  assert.deepEqual(await fields(), before);
  await page.locator('#terminal textarea').focus();
  await typeInTerminal(page, ['-1', '0.5', '3', '6', 'N']);
  await waitForEnd(page);
  await page.click('#orders-take');
  assert.deepEqual(await fields(), ['-1', '0.5', '3', '6']);
  assert.equal(await page.evaluate(() => document.activeElement.id), 'orders-a');
  // Run again: the new run has no problem yet.
  await page.fill('#orders-b', '2');
  await page.click('#again');
  await waitForAnswer(page);
  await page.click('#orders-take');
  assert.equal(await page.textContent('#orders-status'), 'The terminal has no problem yet.');
  assert.equal(await page.inputValue('#orders-b'), '2');
  assert.deepEqual(page.problems, []);
});

test('the first table opens in the terminal with its m as the student typed it', async () => {
  const page = await openPage(session.browser, session.address);
  await fillOrders(page, { a: '0', b: '1', y0: '1', m: '$4', doublings: 1 });
  await page.click('#orders-run');
  await waitForState(page, 'done');
  assert.deepEqual((await shownRows(page)).map((row) => row.m), [4, 8]);
  await page.click('#orders-table tbody th');  // a cell, not its button: nothing opens
  assert.equal(await page.getAttribute('#orders', 'data-state'), 'done');
  await page.getByRole('button', { name: 'Open the table of m = 4 in the terminal' }).click();
  await waitForQuestion(page);
  // The answer typed is the one the student gave, and the problem taken back.
  const lines = await page.locator('#terminal .xterm-rows').evaluate((rows) => [...rows.children].map((row) => row.textContent.trimEnd()));
  assert.ok(lines.some((line) => line.startsWith('m = $4')), lines.join('\n'));
  await page.fill('#orders-m', '');
  await page.click('#orders-take');
  assert.equal(await page.inputValue('#orders-m'), '$4');
  await page.locator('#terminal textarea').focus();
  await typeAnswer(page, 'N');
  await expectTranscript(page, ['0', '1', '1', '$4', 'N']);
  assert.deepEqual(page.problems, []);
});

test('orders whose input ends inside the first table\u2019s answers (0x1A after m): one table, and the status says where it ended', async () => {
  // The program reads 0x1A as the end of its input: it writes the table of
  // m = 8, takes the end for the answer to its question and ends normally.
  const page = await openPage(session.browser, `${session.address}#a=0&b=2&y0=1000&m=8%1A&doublings=4`);
  await page.waitForSelector('#orders[data-state="failed"]', { timeout: 60000 });
  assert.match(await page.textContent('#orders-status'), /^The program ended with exit status 0 at m = 8 \(table 1 of 5\)/);
  assert.deepEqual(await shownRows(page), studyReport({ a: '0', b: '2', y0: '1000', m: 8, doublings: 0 }).rows);
  assert.deepEqual(page.problems, []);
});

test('a study that fails before its tables, after one that was done: nothing of the first is left on screen', async () => {
  const page = await openPage(session.browser, session.address);
  await fillOrders(page, { a: '0', b: '1', y0: '1', m: 4, doublings: 2 });
  await page.click('#orders-run');
  await waitForState(page, 'done');
  for (const part of ['#orders-plot', '#orders-legend', '#orders-summary']) assert.equal(await page.isVisible(part), true, part);
  assert.equal(await page.getByRole('img', { name: /^Errors at x = b/ }).count(), 1, 'the plot in the accessibility tree');
  await fillOrders(page, { a: 'abc', b: '1', y0: '1', m: 4, doublings: 2 });
  await page.click('#orders-run');
  await waitForState(page, 'failed');
  for (const part of ['#orders-plot', '#orders-legend', '#orders-note', '#orders-summary', '#orders-progress']) {
    assert.equal(await page.isVisible(part), false, part);
  }
  assert.equal(await page.locator('#orders-plot svg').count(), 0, 'no picture kept');
  // Nor is a screen reader told of a picture that is not there.
  assert.equal(await page.getByRole('img', { name: /^Errors at x = b/ }).count(), 0, 'the plot in the accessibility tree');
  assert.equal(await page.locator('#orders-table').evaluate((element) => element.parentElement.checkVisibility()), false);
  assert.equal(await page.isDisabled('#orders-save'), true);
  assert.deepEqual(page.problems, []);
});

test('the orders\u2019 caption gives b as the program read it, not as it was typed', async () => {
  const page = await openPage(session.browser, session.address);
  await fillOrders(page, { a: '0', b: '1.0', y0: '1', m: 4, doublings: 1 });
  await page.click('#orders-run');
  await waitForState(page, 'done');
  assert.match(await page.textContent('#orders-table caption'), /^Errors at x = b = 1 \(y\(b\) = /);
  assert.deepEqual(page.problems, []);
});

test('the orders\u2019 headings read the methods over their columns and the columns\u2019 names, the corners empty, in both languages', async () => {
  const page = await openPage(session.browser, session.address);
  await fillOrders(page, { a: '0', b: '1', y0: '1', m: 4, doublings: 1 });
  await page.click('#orders-run');
  await waitForState(page, 'done');
  const headings = () => page.locator('#orders-table thead tr').evaluateAll((rows) =>
    rows.map((row) => [...row.cells].map((cell) => cell.textContent)));
  assert.deepEqual(await headings(), [['', 'Euler', 'Euler–Cauchy', 'Runge–Kutta', ''],
    ['m', 'h', 'error', 'order', 'error', 'order', 'error', 'order', 'table']]);
  await page.click('#language');
  assert.deepEqual(await headings(), [['', 'Эйлер', 'Эйлер — Коши', 'Рунге — Кутта', ''],
    ['m', 'h', 'погрешность', 'порядок', 'погрешность', 'порядок', 'погрешность', 'порядок', 'таблица']]);
  assert.deepEqual(page.problems, []);
});
