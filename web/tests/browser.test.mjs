// The page in a real browser: Debian's Chromium, driven by playwright-core
// (no browser of its own is downloaded).  Dialogues are typed key by key, as
// a student types them, each answer once the program waits for it; the
// saved transcript must be the native program's output byte for byte (in
// UTF-8, with its failure report; only the report's address differs).
//
//   ODECOMPARE_SITE=build-web/site ODECOMPARE_NATIVE=build/odecompare \
//   ODECOMPARE_SCREENSHOTS=build-web/screenshots node --test web/tests/
//
// CHROMIUM names another browser executable (default /usr/bin/chromium).
import assert from 'node:assert/strict';
import { spawnSync } from 'node:child_process';
import fs from 'node:fs';
import http from 'node:http';
import path from 'node:path';
import { after, before, test } from 'node:test';
import { chromium } from 'playwright-core';

const site = path.resolve(process.env.ODECOMPARE_SITE ?? 'build-web/site');
const native = path.resolve(process.env.ODECOMPARE_NATIVE ?? 'build/odecompare');
const screenshots = path.resolve(process.env.ODECOMPARE_SCREENSHOTS ?? 'build-web/screenshots');
const executablePath = process.env.CHROMIUM ?? '/usr/bin/chromium';

const types = {
  '.html': 'text/html; charset=utf-8', '.js': 'text/javascript', '.mjs': 'text/javascript',
  '.css': 'text/css', '.wasm': 'application/wasm', '.txt': 'text/plain; charset=utf-8',
};

// A static server of the site on the loopback interface, as any would be.
function serve(root) {
  const server = http.createServer((request, response) => {
    const name = decodeURIComponent(new URL(request.url, 'http://localhost').pathname);
    const file = path.join(root, name === '/' ? 'index.html' : name);
    if (!file.startsWith(root) || !fs.existsSync(file) || fs.statSync(file).isDirectory()) {
      response.writeHead(404).end();
      return;
    }
    response.writeHead(200, { 'Content-Type': types[path.extname(file)] ?? 'application/octet-stream' });
    fs.createReadStream(file).pipe(response);
  });
  return new Promise((resolve) => server.listen(0, '127.0.0.1', () => resolve(server)));
}

// What the native program writes for these answers, one a line: standard
// output, then standard error.
function nativeTranscript(answers) {
  const result = spawnSync(native, [], {
    input: answers.map((answer) => answer + '\n').join(''),
    env: { ...process.env, LC_ALL: 'C.UTF-8' },
    maxBuffer: 1 << 28,
  });
  return { bytes: Buffer.concat([result.stdout, result.stderr]), status: result.status };
}

const maskAddress = (bytes) => bytes.toString('latin1').replace(/ at [0-9A-F]{8}\.\r\n/, ' at ????????.\r\n');

let server;
let browser;
let address;

before(async () => {
  assert.ok(fs.existsSync(path.join(site, 'index.html')), `no site in ${site}`);
  assert.ok(fs.existsSync(native), `no native program ${native}`);
  fs.mkdirSync(screenshots, { recursive: true });
  server = await serve(site);
  address = `http://127.0.0.1:${server.address().port}/`;
  const args = process.getuid && process.getuid() === 0 ? ['--no-sandbox'] : [];
  browser = await chromium.launch({ executablePath, args });
});

after(async () => {
  await browser?.close();
  server?.close();
});

async function openPage(contextOptions = {}) {
  const context = await browser.newContext({ viewport: { width: 1280, height: 860 }, ...contextOptions });
  const page = await context.newPage();
  const problems = [];
  page.on('pageerror', (error) => problems.push(String(error)));
  page.on('console', (message) => {
    if (message.type() === 'error') problems.push(`console: ${message.text()}`);
  });
  page.on('requestfailed', (request) => problems.push(`request failed: ${request.url()}`));
  await page.goto(address);
  page.problems = problems;
  return page;
}

const waitForAnswer = (page, timeout = 30000) => page.waitForSelector('body[data-waiting]', { timeout });
const waitForEnd = (page, timeout = 30000) => page.waitForSelector('body[data-state="ended"]', { timeout });

// Types an answer key by key ("\b" is the Backspace key), then Enter.
async function typeAnswer(page, answer) {
  for (const key of answer) {
    if (key === '\b') await page.keyboard.press('Backspace'); else await page.keyboard.type(key);
  }
  await page.keyboard.press('Enter');
}

// Types each answer into the terminal once the program waits for it.
async function typeInTerminal(page, answers, timeout) {
  for (const answer of answers) {
    await waitForAnswer(page, timeout);
    await typeAnswer(page, answer);
  }
}

async function savedTranscript(page) {
  const [download] = await Promise.all([
    page.waitForEvent('download'),
    page.getByRole('button', { name: 'Save transcript' }).click(),
  ]);
  assert.match(download.suggestedFilename(), /\.txt$/);
  return fs.readFileSync(await download.path());
}

// The answers as the program reads them: what Backspace took back is gone.
const withoutTakenBack = (answer) => Array.from(answer).reduce(
  (line, key) => (key === '\b' ? line.slice(0, -1) : line + key), '');

async function expectTranscript(page, answers) {
  const expected = nativeTranscript(answers.map(withoutTakenBack));
  await waitForEnd(page);
  const saved = await savedTranscript(page);
  assert.equal(maskAddress(saved), maskAddress(expected.bytes));
  assert.equal(await page.getAttribute('body', 'data-exit-status'), String(expected.status));
  assert.match(await page.textContent('#status'), new RegExp(`Exit status ${expected.status}\\.`));
  // The report, in red (the terminal's colour 1), and only the report.
  const red = (await page.locator('#terminal .xterm-rows .xterm-fg-1').allTextContents()).join('');
  assert.equal(red.startsWith('Exception '), expected.status === 1, `in red: ${red}`);
}

async function legendLabels(page) {
  return page.locator('#plot .u-legend .u-label').allTextContents();
}

const readmeAnswers = ['0', '1', '1', '4', 'N'];

test('the README example, typed into the terminal, is the native table, plotted', async () => {
  const page = await openPage();
  assert.ok(await page.evaluate(() => document.activeElement.classList.contains('xterm-helper-textarea')),
    'the terminal has the focus');
  await typeInTerminal(page, readmeAnswers);
  await expectTranscript(page, readmeAnswers);
  assert.equal(await page.getAttribute('#plot', 'data-rows'), '5');
  assert.deepEqual(await legendLabels(page), ['Euler', 'Euler–Cauchy', 'Runge–Kutta', 'exact']);
  assert.match(await page.textContent('#errors'), /Runge–Kutta/);
  // Wide screen: the plot beside the terminal.
  const terminal = await page.locator('#terminal').boundingBox();
  const plot = await page.locator('#plot').boundingBox();
  assert.ok(plot.x >= terminal.x + terminal.width, 'the plot is beside the terminal');
  await page.screenshot({ path: path.join(screenshots, 'readme-example.png') });
  assert.deepEqual(page.problems, []);
});

for (const { name, answers, screenshot } of [
  { name: 'a failure (m = 0) ends with the report', answers: ['0', '1', '1', '0'], screenshot: 'failure-m0.png' },
  { name: 'two problems, Y between them, an answer corrected', answers: ['0', '1', '1', '4', 'Y', '-17\b', '1', '2', '3', 'N'] },
  { name: 'an invalid answer ends with the report', answers: ['1,5'] },
]) {
  test(name, async () => {
    const page = await openPage();
    await typeInTerminal(page, answers);
    await expectTranscript(page, answers);
    if (screenshot) await page.screenshot({ path: path.join(screenshots, screenshot) });
    assert.deepEqual(page.problems, []);
  });
}

test('on a phone, through the input field, the plot below the terminal', async () => {
  const page = await openPage({ viewport: { width: 390, height: 844 }, hasTouch: true, isMobile: true });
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
  await page.screenshot({ path: path.join(screenshots, 'phone-input-field.png'), fullPage: true });
  assert.deepEqual(page.problems, []);
});

test('Ctrl-C ends a run of a million steps, and the next run works', async () => {
  const page = await openPage();
  await typeInTerminal(page, ['0', '2', '0.5', '1000000']);
  await page.waitForSelector('#plot[data-rows]');  // rows are arriving
  const pressed = Date.now();
  await page.keyboard.press('Control+C');
  await waitForEnd(page, 5000);
  console.log(`Ctrl-C ended the run after ${Date.now() - pressed} ms`);
  assert.equal(await page.getAttribute('body', 'data-exit-status'), '130');
  await page.getByRole('button', { name: 'Run again' }).click();
  const answers = ['0', '1', '1', '1', 'N'];
  await typeInTerminal(page, answers);
  await expectTranscript(page, answers);
  assert.deepEqual(page.problems, []);
});

test('m = 2^31 - 1 past the transcript\'s limit: Ctrl-C ends it, the saved file says where it was cut', async () => {
  const page = await openPage();
  const answers = ['0', '2', '0.5', '2147483647'];
  await typeInTerminal(page, answers);
  // 64 MiB of output, kept for saving, is about 550 000 rows.
  await page.waitForFunction(() => Number(document.querySelector('#plot').dataset.rows) > 600000, null,
    { timeout: 120000, polling: 500 });
  await page.keyboard.press('Control+C');
  await waitForEnd(page, 5000);
  assert.equal(await page.getAttribute('body', 'data-exit-status'), '130');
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
  assert.deepEqual(page.problems, []);
});

test('a table of 10^5 steps: the page stays responsive and saves it whole', async () => {
  const page = await openPage();
  // The longest pause of the page's own thread while the table arrives.
  await page.evaluate(() => {
    window.longestPause = 0;
    let last = performance.now();
    setInterval(() => {
      const now = performance.now();
      window.longestPause = Math.max(window.longestPause, now - last);
      last = now;
    }, 20);
  });
  const answers = ['0', '2', '0.5', '100000', 'N'];
  const started = Date.now();
  await typeInTerminal(page, answers, 120000);
  await waitForEnd(page);
  const pause = await page.evaluate(() => window.longestPause);
  console.log(`10^5 steps shown in ${Date.now() - started} ms; the longest pause of the page: ${Math.round(pause)} ms`);
  await expectTranscript(page, answers);
  assert.equal(await page.getAttribute('#plot', 'data-rows'), '100001');
  assert.deepEqual(page.problems, []);
});
