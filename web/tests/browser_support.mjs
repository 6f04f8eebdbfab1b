// What the browser tests share: a static server of the site on the loopback
// interface, Debian's Chromium driven by playwright-core (no browser of its
// own is downloaded), the page opened in a language and at a size, answers
// typed key by key as a student types them, and the native program's
// output to compare with.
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
import { after, before } from 'node:test';
import { fileURLToPath } from 'node:url';
import { chromium } from 'playwright-core';

export const site = path.resolve(process.env.ODECOMPARE_SITE ?? 'build-web/site');
export const native = path.resolve(process.env.ODECOMPARE_NATIVE ?? 'build/odecompare');
export const screenshots = path.resolve(process.env.ODECOMPARE_SCREENSHOTS ?? 'build-web/screenshots');
const executablePath = process.env.CHROMIUM ?? '/usr/bin/chromium';

const types = {
  '.html': 'text/html; charset=utf-8', '.js': 'text/javascript', '.mjs': 'text/javascript',
  '.css': 'text/css', '.wasm': 'application/wasm', '.txt': 'text/plain; charset=utf-8',
  '.webmanifest': 'application/manifest+json', '.png': 'image/png', '.svg': 'image/svg+xml',
};

// A static server of `root` on the loopback interface, as any would be;
// `replaced` maps a path to other bytes, as a new build would serve them.
export function serve(root, replaced = new Map()) {
  const server = http.createServer((request, response) => {
    const name = decodeURIComponent(new URL(request.url, 'http://localhost').pathname);
    const relative = name === '/' ? 'index.html' : name.slice(1);
    const file = path.join(root, relative);
    const type = types[path.extname(file)] ?? 'application/octet-stream';
    if (replaced.has(relative)) {
      response.writeHead(200, { 'Content-Type': type }).end(replaced.get(relative));
      return;
    }
    if (!file.startsWith(root) || !fs.existsSync(file) || fs.statSync(file).isDirectory()) {
      response.writeHead(404).end();
      return;
    }
    response.writeHead(200, { 'Content-Type': type });
    fs.createReadStream(file).pipe(response);
  });
  return new Promise((resolve) => server.listen(0, '127.0.0.1', () => resolve(server)));
}

export const addressOf = (server) => `http://127.0.0.1:${server.address().port}/`;

export async function launch() {
  assert.ok(fs.existsSync(path.join(site, 'index.html')), `no site in ${site}`);
  assert.ok(fs.existsSync(native), `no native program ${native}`);
  fs.mkdirSync(screenshots, { recursive: true });
  const args = process.getuid && process.getuid() === 0 ? ['--no-sandbox'] : [];
  return chromium.launch({ executablePath, args });
}

// The site served and a browser launched for a test file's tests, both
// closed after them: `session.browser` and `session.address` once they run.
export function useSiteInBrowser() {
  const session = {};
  before(async () => {
    session.server = await serve(site);
    session.address = addressOf(session.server);
    session.browser = await launch();
  });
  after(async () => {
    await session.browser?.close();
    session.server?.close();
  });
  return session;
}

export const kDesktop = { viewport: { width: 1280, height: 860 } };
export const kPhone = { viewport: { width: 390, height: 844 }, hasTouch: true, isMobile: true };

// The page at `address` in a new context (English unless told otherwise);
// page.problems collects its errors, failed requests and the policy's
// violations.
// `initScript`, when given, runs in the page before its own scripts;
// `route`, [url, handler], answers the page's requests of that url.
export async function openPage(browser, address, { initScript, route, ...contextOptions } = {}) {
  const context = await browser.newContext({ ...kDesktop, locale: 'en-US', ...contextOptions });
  const page = await context.newPage();
  if (initScript) await page.addInitScript(initScript);
  if (route) await page.route(...route);
  const problems = [];
  page.on('pageerror', (error) => problems.push(String(error)));
  page.on('console', (message) => {
    if (message.type() === 'error') problems.push(`console: ${message.text()}`);
  });
  page.on('requestfailed', (request) => problems.push(`request failed: ${request.url()}`));
  await page.addInitScript(() => {
    document.addEventListener('securitypolicyviolation', (event) => {
      console.error(`policy violation: ${event.violatedDirective} ${event.blockedURI}`);
    });
  });
  await page.goto(address);
  page.problems = problems;
  return page;
}

export const waitForAnswer = (page, timeout = 30000) => page.waitForSelector('body[data-waiting]', { timeout });
export const waitForEnd = (page, timeout = 30000) => page.waitForSelector('body[data-state="ended"]', { timeout });

// Types an answer key by key ("\b" is the Backspace key), then Enter.
export async function typeAnswer(page, answer) {
  for (const key of answer) {
    if (key === '\b') await page.keyboard.press('Backspace'); else await page.keyboard.type(key);
  }
  await page.keyboard.press('Enter');
}

// Types each answer into the terminal once the program waits for it.
export async function typeInTerminal(page, answers, timeout) {
  for (const answer of answers) {
    await waitForAnswer(page, timeout);
    await typeAnswer(page, answer);
  }
}

// What the native program writes for this input: standard output, then
// standard error.
export function nativeRun(input) {
  const result = spawnSync(native, [], {
    input, env: { ...process.env, LC_ALL: 'C.UTF-8' }, maxBuffer: 1 << 28,
  });
  return { bytes: Buffer.concat([result.stdout, result.stderr]), stdout: result.stdout, status: result.status };
}
export const nativeTranscript = (answers) => nativeRun(answers.map((answer) => answer + '\n').join(''));

export const maskAddress = (bytes) => bytes.toString('latin1').replace(/ at [0-9A-F]{8}\.\r\n/, ' at ????????.\r\n');

export async function savedTranscript(page, buttonName = /Save transcript|Сохранить протокол/) {
  const [download] = await Promise.all([
    page.waitForEvent('download'),
    page.getByRole('button', { name: buttonName }).click(),
  ]);
  assert.match(download.suggestedFilename(), /\.txt$/);
  return fs.readFileSync(await download.path());
}

// The answers as the program reads them: what Backspace took back is gone.
export const withoutTakenBack = (answer) => Array.from(answer).reduce(
  (line, key) => (key === '\b' ? line.slice(0, -1) : line + key), '');

// The saved transcript is the native program's output byte for byte, the
// exit status is the native one, and only the report is in red.
export async function expectTranscript(page, answers) {
  const expected = nativeTranscript(answers.map(withoutTakenBack));
  await waitForEnd(page);
  const saved = await savedTranscript(page);
  assert.equal(maskAddress(saved), maskAddress(expected.bytes));
  assert.equal(await page.getAttribute('body', 'data-exit-status'), String(expected.status));
  assert.match(await page.textContent('#status'), new RegExp(`(Exit status|Код завершения) ${expected.status}\\.`));
  if (expected.status === 1) await waitForRedEnd(page, lastLine(expected.bytes.subarray(expected.stdout.length)));
  const red = await redText(page);
  assert.equal(red.startsWith('Exception '), expected.status === 1, `in red: ${red}`);
  return expected;
}

// The terminal's text in red (the failure report's colour), its rows'
// parts joined as they stand.
export const redText = (page) => page.locator('#terminal .xterm-rows .xterm-fg-1').allTextContents()
  .then((parts) => parts.join(''));

// The last line of `bytes` that is not blank, without its line end.
export const lastLine = (bytes) => bytes.toString('utf8').split(/\r?\n/).map((line) => line.trimEnd())
  .filter((line) => line !== '').pop() ?? '';

// Waits until the terminal's red text ends with `end`.  The program may end
// before the terminal has parsed and drawn its last output (it takes its
// writes in slices, over frames), so the end of a run is not yet the end of
// the screen.  Gives up quietly after `timeout`: the caller's assertion on
// what is red says what is wrong.
export async function waitForRedEnd(page, end, timeout = 30000) {
  await page.waitForFunction((text) => [...document.querySelectorAll('#terminal .xterm-rows .xterm-fg-1')]
    .map((part) => part.textContent).join('').endsWith(text), end, { timeout }).catch(() => {});
}

// axe-core (web/node_modules, as web/package-lock.json pins it) on the
// page: its violations, and what it could not decide of serious or
// critical impact.  `exclude`: selectors it is not to look at.
const axeSource = fs.readFileSync(fileURLToPath(new URL('../node_modules/axe-core/axe.min.js', import.meta.url)), 'utf8');
export async function accessibilityProblems(page, exclude = []) {
  await page.evaluate(axeSource);
  const results = await page.evaluate((excluded) => window.axe.run({ exclude: excluded.map((selector) => [selector]) },
    { resultTypes: ['violations', 'incomplete'] }), exclude);
  const describe = (kind) => (rule) => `${kind} ${rule.id} (${rule.impact}): ${rule.help}: ` +
    rule.nodes.map((node) => node.target.join(' ')).join(', ');
  return results.violations.map(describe('violation')).concat(
    results.incomplete.filter((rule) => rule.impact === 'serious' || rule.impact === 'critical').map(describe('incomplete')));
}

// WCAG's contrast ratio of two computed colours (rgb(...)), from their
// relative luminance.
export function contrastRatio(first, second) {
  const luminance = (colour) => {
    const [r, g, b] = colour.match(/\d+/g).slice(0, 3).map((c) => {
      const v = Number(c) / 255;
      return v <= 0.03928 ? v / 12.92 : ((v + 0.055) / 1.055) ** 2.4;
    });
    return 0.2126 * r + 0.7152 * g + 0.0722 * b;
  };
  const [high, low] = [luminance(first), luminance(second)].sort((p, q) => q - p);
  return (high + 0.05) / (low + 0.05);
}

// The contrast ratio of the terminal's text on its background, from the
// colours its rows are drawn in.
export async function terminalContrast(page) {
  const [foreground, background] = await page.evaluate(() => {
    const row = document.querySelector('#terminal .xterm-rows');
    return [getComputedStyle(row).color, getComputedStyle(document.querySelector('#terminal .xterm-viewport')).backgroundColor];
  });
  return contrastRatio(foreground, background);
}

export const screenshot = (page, name, options = {}) => page.screenshot({ path: path.join(screenshots, name), ...options });

// --- What the student sees and what the program is sent, recorded in the
// page (openPage's initScript): every message of input to the program's
// worker (a line's bytes, or null for the end of input), and, each time the
// page starts to wait for an answer, the terminal's screen once drawn. The
// terminal parses a long write in slices over several frames, more of them
// on a busy machine, so a screen counts as drawn once it has stayed the same
// for three frames and 100 ms (or, at a wait, once the page no longer waits).
// A screen is its rows' texts, the cursor's row and the text before it on
// that row, whether the page still waits, its status, and how many inputs
// had been sent by then.
export function recordScreenAndInput() {
  const record = { sent: [], screens: [] };
  window.odecompareRecord = record;
  const post = Worker.prototype.postMessage;
  Worker.prototype.postMessage = function postMessage(message, ...rest) {
    if (message?.type === 'input') record.sent.push(Array.from(message.bytes));
    if (message?.type === 'end-of-input') record.sent.push(null);
    return post.call(this, message, ...rest);
  };
  window.odecompareScreen = () => {
    const rows = [...document.querySelectorAll('#terminal .xterm-rows > div')];
    let cursor = null;
    rows.forEach((row, index) => {
      const mark = row.querySelector('.xterm-cursor');
      if (!mark) return;
      let before = '';
      for (const node of row.childNodes) {
        if (node === mark) break;
        before += node.textContent;
      }
      cursor = { row: index, before };
    });
    return {
      rows: rows.map((row) => row.textContent),
      cursor,
      waiting: document.body.dataset.waiting === 'yes',
      status: document.getElementById('status').textContent,
      sent: record.sent.length,
    };
  };
  window.odecompareWhenDrawn = (done, { whileWaiting = false } = {}) => {
    let last = null;
    let frames = 0;
    let since = performance.now();
    const look = () => {
      const screen = window.odecompareScreen();
      const text = JSON.stringify([screen.rows, screen.cursor]);
      if (text !== last) {
        last = text;
        frames = 0;
        since = performance.now();
      } else {
        frames += 1;
      }
      if ((frames >= 3 && performance.now() - since >= 100) || (whileWaiting && !screen.waiting)) done(screen);
      else requestAnimationFrame(look);
    };
    setTimeout(() => requestAnimationFrame(look));
  };
  let waiting = false;
  new MutationObserver(() => {
    const now = document.body?.dataset.waiting === 'yes';
    if (now && !waiting) {
      const screen = { sentBefore: record.sent.length };
      record.screens.push(screen);
      window.odecompareWhenDrawn((drawn) => Object.assign(screen, drawn), { whileWaiting: true });
    }
    waiting = now;
  }).observe(document, { subtree: true, attributes: true, attributeFilter: ['data-waiting'] });
}

// The screen recorded at the page's `count`-th wait (from 1), once drawn.
export async function screenAtWait(page, count, timeout = 30000) {
  await page.waitForFunction((n) => window.odecompareRecord.screens[n - 1]?.rows !== undefined, count, { timeout });
  return page.evaluate((n) => window.odecompareRecord.screens[n - 1], count);
}

// The inputs sent to the program so far: each line as text (UTF-8), null
// for the end of input.
export const inputsSent = (page) => page.evaluate(() => window.odecompareRecord.sent).then((sent) =>
  sent.map((bytes) => (bytes === null ? null : Buffer.from(bytes).toString('utf8'))));

// The screen now, once the terminal has drawn what it was given (as above).
export const screenNow = (page) => page.evaluate(() => new Promise((resolve) => window.odecompareWhenDrawn(resolve)));
