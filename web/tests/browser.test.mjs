// The page's dialogues in a real browser (web/tests/browser_support.mjs):
// typed key by key, each answer once the program waits for it; the saved
// transcript must be the native program's output byte for byte (in UTF-8,
// with its failure report; only the report's address differs).
import assert from 'node:assert/strict';
import { spawnSync } from 'node:child_process';
import fs from 'node:fs';
import { after, before, test } from 'node:test';
import {
  addressOf, expectTranscript, kPhone, launch, native, openPage, savedTranscript, screenshot, serve, site,
  typeAnswer, typeInTerminal, waitForAnswer, waitForEnd,
} from './browser_support.mjs';
import { studyReport } from './study_report.mjs';

let server;
let browser;
let address;

before(async () => {
  server = await serve(site);
  address = addressOf(server);
  browser = await launch();
});

after(async () => {
  await browser?.close();
  server?.close();
});

const legendLabels = (page) => page.locator('#legend li').allTextContents();
const readmeAnswers = ['0', '1', '1', '4', 'N'];

test('the README example, typed into the terminal, is the native table, plotted', async () => {
  const page = await openPage(browser, address);
  assert.ok(await page.evaluate(() => document.activeElement.classList.contains('xterm-helper-textarea')),
    'the terminal has the focus');
  await typeInTerminal(page, readmeAnswers);
  await expectTranscript(page, readmeAnswers);
  assert.equal(await page.getAttribute('#last-table', 'data-rows'), '5');
  assert.deepEqual(await legendLabels(page), ['Euler', 'Euler–Cauchy', 'Runge–Kutta', 'exact']);
  // The last row's numbers: y(1) = exp(1/2) = 1.6487212707...; the errors
  // as odecompare-study reports them for the same table.
  const [companion] = studyReport({ a: '0', b: '1', y0: '1', m: 4, doublings: 0 }).rows;
  const rows = await page.locator('#errors tbody tr').evaluateAll((trs) => trs.map((tr) => tr.innerText.split('\t')));
  assert.deepEqual(rows.map((cells) => cells.map((cell) => cell.trim())), [
    ['exact solution', '1.648721', ''],
    ['Euler', '1.419434', companion.errors[0]],
    ['Euler–Cauchy', '1.642286', companion.errors[1]],
    ['Runge–Kutta', '1.648710', companion.errors[2]],
  ]);
  assert.match(companion.errors[2], /\*$/, 'Runge\u2013Kutta\u2019s error is below what the table shows');
  assert.match(await page.textContent('#errors-note'), /^\* below what the table can show/);
  assert.match(await page.textContent('#errors caption'), /x = 1, after 4 of 4 steps/);
  // Wide screen: the plot beside the terminal.
  const terminal = await page.locator('#terminal').boundingBox();
  const plot = await page.locator('#plot').boundingBox();
  assert.ok(plot.x >= terminal.x + terminal.width, 'the plot is beside the terminal');
  await screenshot(page, 'desktop-english.png');
  assert.deepEqual(page.problems, []);
});

for (const { name, answers, shot } of [
  { name: 'a failure (m = 0) ends with the report', answers: ['0', '1', '1', '0'], shot: 'failure-m0.png' },
  { name: 'two problems, Y between them, an answer corrected', answers: ['0', '1', '1', '4', 'Y', '-17\b', '1', '2', '3', 'N'] },
  { name: 'an invalid answer ends with the report', answers: ['1,5'] },
]) {
  test(name, async () => {
    const page = await openPage(browser, address);
    await typeInTerminal(page, answers);
    await expectTranscript(page, answers);
    if (shot) await screenshot(page, shot);
    assert.deepEqual(page.problems, []);
  });
}

test('on a phone, through the input field, the plot below the terminal', async () => {
  const page = await openPage(browser, address, { ...kPhone, locale: 'ru-RU' });
  for (const answer of readmeAnswers) {
    await waitForAnswer(page);
    await page.tap('#answer');
    await typeAnswer(page, answer);
  }
  await expectTranscript(page, readmeAnswers);
  const terminal = await page.locator('#terminal').boundingBox();
  const plot = await page.locator('#plot').boundingBox();
  assert.ok(plot.y >= terminal.y + terminal.height, 'the plot is below the terminal');
  assert.ok(terminal.x + terminal.width <= 390, 'the terminal fits the screen');
  await screenshot(page, 'phone-russian.png', { fullPage: true });
  assert.deepEqual(page.problems, []);
});

test('Ctrl-C ends a run of a million steps, the errors say at which row, and the next run works', async () => {
  const page = await openPage(browser, address);
  await typeInTerminal(page, ['0', '2', '0.5', '1000000']);
  await page.waitForSelector('#last-table[data-rows]');  // rows are arriving
  const pressed = Date.now();
  await page.keyboard.press('Control+C');
  await waitForEnd(page, 5000);
  console.log(`Ctrl-C ended the run after ${Date.now() - pressed} ms`);
  assert.equal(await page.getAttribute('body', 'data-exit-status'), '130');
  // The errors are those of the last row the table reached, and say so.
  const saved = (await savedTranscript(page)).toString('utf8');
  const rows = saved.split('\r\n').slice(0, -1).filter((line) => /^\| \d\.\d{3} \|( +\d+\.\d{6} +\|){3}$/.test(line));
  const steps = rows.length - 1;
  const caption = await page.textContent('#errors caption');
  assert.match(caption, new RegExp(`stopped: x = [\\d.]+, after ${steps.toLocaleString('en-US')} of 1,000,000 steps`), caption);
  // Its abscissa is that row's (h = 2 * 10^-6) to the 3 decimals the row shows.
  const x = Number(await page.getAttribute('#errors', 'data-x'));
  assert.ok(Math.abs(x - steps * 2e-6) < 1e-9, `x = ${x} after ${steps} steps`);
  assert.equal(rows[rows.length - 1].split('|')[1].trim(), (Math.round(x * 1000) / 1000).toFixed(3));
  await screenshot(page, 'errors-after-ctrl-c.png');
  await page.getByRole('button', { name: 'Run again' }).click();
  // The new run's terminal has nothing of the last one, queued or not.
  await waitForAnswer(page);
  const shown = await page.locator('#terminal .xterm-rows').evaluate((rows) =>
    [...rows.children].map((row) => row.textContent.trimEnd()).filter((line) => line !== ''));
  assert.deepEqual(shown, ['Введите граничные точки:', 'a ='], shown.join('\n'));
  const answers = ['0', '1', '1', '1', 'N'];
  await typeInTerminal(page, answers);
  await expectTranscript(page, answers);
  assert.deepEqual(page.problems, []);
});

test('m = 2^31 - 1 past the transcript\'s limit: Ctrl-C ends it, the saved transcript and CSV say where they were cut', async () => {
  const page = await openPage(browser, address);
  const answers = ['0', '2', '0.5', '2147483647'];
  await typeInTerminal(page, answers);
  // 64 MiB of output, kept for saving, is about 550 000 rows.
  await page.waitForFunction(() => Number(document.querySelector('#last-table').dataset.rows) > 600000, null,
    { timeout: 120000, polling: 500 });
  await page.keyboard.press('Control+C');
  await waitForEnd(page, 5000);
  assert.equal(await page.getAttribute('body', 'data-exit-status'), '130');
  assert.ok(Number(await page.getAttribute('#plot', 'data-points')) < 13000, 'a bounded number of points drawn');
  const saved = (await savedTranscript(page)).toString('utf8');
  const note = /\[The transcript is cut here: (\d+) bytes of the program's output are left out\.\]\r\n/.exec(saved);
  assert.ok(note, 'a note where the transcript is cut');
  // Before the note, the native program's first bytes; after it, whole rows.
  const head = saved.slice(0, note.index);
  const start = spawnSync('sh', ['-c', `printf '${answers.join('\\n')}\\n' | "${native}" | head -c ${Buffer.byteLength(head)}`],
    { env: { ...process.env, LC_ALL: 'C.UTF-8' }, maxBuffer: 1 << 27 }).stdout.toString('utf8');
  assert.ok(head === start, 'the first part is the native output');
  const tail = saved.slice(note.index + note[0].length).split('\r\n');
  assert.equal(tail.pop(), '');
  assert.ok(tail.every((line) => /^\| \d\.\d{3} \|( +\d\.\d{6} +\|){3}$/.test(line) || /^\|-{7}(\|-{16}){3}\|$/.test(line)),
    'whole rows after it');
  // The table as CSV keeps the same rows, and says which are left out,
  // in the file and on the page.
  const [download] = await Promise.all([page.waitForEvent('download', { timeout: 120000 }), page.click('#save-table')]);
  const csv = fs.readFileSync(await download.path(), 'utf8').split('\r\n').slice(0, -1);
  const cut = csv.findIndex((line) => line.startsWith('[rows '));
  const [, first, last] = /^\[rows (\d+) to (\d+) are left out: the page keeps 64 MiB of the program's output\]$/.exec(csv[cut]);
  assert.equal(Number(first), cut, 'the rows before the note are the table\u2019s first');
  const rowCount = Number(await page.getAttribute('#last-table', 'data-rows'));
  assert.equal(Number(last) + csv.length - cut - 1, rowCount, 'the rows after it its last');
  const rowsKept = tail.filter((line) => line.startsWith('| '));
  assert.equal(csv[csv.length - 1].split(',').slice(1, 4).join(' '), rowsKept[rowsKept.length - 1].split('|').slice(2, 5).map((cell) => cell.trim()).join(' '));
  assert.match(await page.textContent('#save-status'), new RegExp(`rows ${first} to ${last} are left out`));
  assert.deepEqual(page.problems, []);
});

test('a table of 10^5 steps: the page saves it whole', async () => {
  const page = await openPage(browser, address);
  const answers = ['0', '2', '0.5', '100000', 'N'];
  await typeInTerminal(page, answers, 120000);
  await waitForEnd(page);
  await expectTranscript(page, answers);
  assert.equal(await page.getAttribute('#last-table', 'data-rows'), '100001');
  // Two methods agree with the exact value to the table's 6 decimals:
  // marked, as odecompare-study marks them.
  const errors = await page.locator('#errors tbody tr td:nth-child(3)').allTextContents();
  const [companion] = studyReport({ a: '0', b: '2', y0: '0.5', m: 100000, doublings: 0 }).rows;
  assert.deepEqual(errors.slice(1), companion.errors);
  assert.match(errors[1], /^\d\.\d{3}e-\d+$/, 'Euler\u2019s error is the table\u2019s');
  assert.match(errors[2], /\*$/);
  assert.match(errors[3], /\*$/);
  assert.deepEqual(page.problems, []);
});
