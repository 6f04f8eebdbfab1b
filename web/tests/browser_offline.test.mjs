// The clipboard, control characters, the Content-Security-Policy, and the
// page offline and installable, in a real browser (web/tests/browser_support.mjs).
import assert from 'node:assert/strict';
import fs from 'node:fs';
import path from 'node:path';
import { after, before, test } from 'node:test';
import {
  addressOf, expectTranscript, lastLine, launch, nativeRun, openPage, redText, savedTranscript, serve, site,
  typeAnswer, typeInTerminal, waitForAnswer, waitForEnd, waitForRedEnd, maskAddress,
} from './browser_support.mjs';

let server;
let browser;
let address;
const replaced = new Map();  // what the server serves instead of the site's files

before(async () => {
  server = await serve(site, replaced);
  address = addressOf(server);
  browser = await launch();
});

after(async () => {
  await browser?.close();
  server?.close();
});

const terminalText = (page) => page.locator('#terminal .xterm-rows').evaluate((rows) =>
  [...rows.children].map((row) => row.textContent.trimEnd()).join('\n'));

test('the clipboard: Ctrl-V and Ctrl+Shift+V paste, Ctrl-C copies a selection and interrupts without one', async () => {
  const page = await openPage(browser, address);
  await page.context().grantPermissions(['clipboard-read', 'clipboard-write'], { origin: address.slice(0, -1) });
  await waitForAnswer(page);
  await page.evaluate(() => navigator.clipboard.writeText('0\n1\n'));
  await page.keyboard.press('Control+V');
  await page.waitForFunction(() => document.getElementById('program-log').textContent.includes('y0 = y(a) = '));
  await page.evaluate(() => navigator.clipboard.writeText('1\r\n4\r\n'));
  await page.keyboard.press('Control+Shift+V');
  await waitForAnswer(page);
  await page.waitForFunction(() => document.getElementById('program-log').textContent.includes('(Y/N)'));
  // A word of the terminal selected, then Ctrl-C: copied, and the run goes on.
  const screen = await page.locator('#terminal .xterm-screen').boundingBox();
  await page.mouse.dblclick(screen.x + 40, screen.y + 8);
  await page.keyboard.press('Control+C');
  assert.equal(await page.evaluate(() => navigator.clipboard.readText()), 'Введите');
  assert.equal(await page.getAttribute('body', 'data-state'), 'running');
  await page.mouse.click(screen.x + 300, screen.y + screen.height - 5);  // the selection goes
  await typeAnswer(page, 'N');
  await expectTranscript(page, ['0', '1', '1', '4', 'N']);

  // Without a selection, Ctrl-C interrupts.
  await page.getByRole('button', { name: 'Run again' }).click();
  await waitForAnswer(page);
  await page.keyboard.press('Control+C');
  await waitForEnd(page, 5000);
  assert.equal(await page.getAttribute('body', 'data-exit-status'), '130');
  assert.deepEqual(page.problems, []);
});

test('control characters go to the program as bytes; the terminal shows placeholders and obeys none', async () => {
  const page = await openPage(browser, address);
  await waitForAnswer(page);
  // Pasted: an escape sequence that would clear the screen, C1 controls
  // (CSI, NEL, OSC) and a tab; then a key's own control character (Ctrl+A).
  const pasted = '\x1b[2J\x1b[31m\x9b2J\x85\x9d8;;x\x07\t1';
  await page.evaluate((text) => {
    const data = new DataTransfer();
    data.setData('text/plain', text);
    document.querySelector('#terminal textarea').dispatchEvent(
      new ClipboardEvent('paste', { clipboardData: data, bubbles: true, cancelable: true }));
  }, pasted);
  await page.keyboard.press('Control+A');
  await page.keyboard.press('Enter');
  // The program was given the characters' bytes, as the native one is.
  const expected = nativeRun(Buffer.from(pasted + '\x01\n', 'utf8'));
  const report = expected.bytes.subarray(expected.stdout.length);
  await waitForEnd(page);
  await waitForRedEnd(page, lastLine(report));  // the screen is drawn to its end
  const shown = await terminalText(page);
  assert.match(shown, /^Введите граничные точки:\na = \^\[\[2J\^\[\[31m<9B>2J<85><9D>8;;x\^G\^I1\^A$/m, shown);
  const withoutAddress = (text) => text.replace(/ at [0-9A-F]{8}\./, ' at ????????.');
  assert.equal(withoutAddress(await redText(page)), withoutAddress(report.toString('latin1').replace(/\r\n/g, '')),
    'only the report is red, all of it');
  assert.equal(maskAddress(await savedTranscript(page)), maskAddress(expected.bytes));
  assert.deepEqual(page.problems, []);
});

test('the Content-Security-Policy: no more than the page needs, and every dialogue runs under it', async () => {
  const page = await openPage(browser, address);
  const policy = await page.getAttribute('meta[http-equiv="Content-Security-Policy"]', 'content');
  const directives = Object.fromEntries(policy.split(';').map((part) => part.trim().split(/\s+/)).map(([name, ...values]) => [name, values]));
  assert.deepEqual(directives['default-src'], ["'none'"]);
  assert.deepEqual(directives['script-src'], ["'self'", "'wasm-unsafe-eval'"]);
  assert.deepEqual(directives['worker-src'], ["'self'"]);
  assert.deepEqual(directives['style-src'], ["'self'", "'unsafe-inline'"]);
  // Any violation is a console error, which every test of the page counts.
  const answers = ['0', '1', '1', '4', 'Y', '1', '0', '2', '3', 'N'];
  await typeInTerminal(page, answers);
  await expectTranscript(page, answers);
  assert.deepEqual(page.problems, []);
});

test('installable: the manifest and its icons', async () => {
  const page = await openPage(browser, address);
  const manifestUrl = new URL(await page.getAttribute('link[rel="manifest"]', 'href'), address);
  const manifest = await (await page.request.get(manifestUrl.href)).json();
  assert.equal(manifest.display, 'standalone');
  assert.equal(manifest.start_url, './');
  const sizes = [];
  for (const icon of manifest.icons) {
    const response = await page.request.get(new URL(icon.src, manifestUrl).href);
    assert.equal(response.status(), 200, icon.src);
    const bytes = await response.body();
    if (icon.type === 'image/png') {
      assert.equal(bytes.subarray(1, 4).toString(), 'PNG');
      sizes.push(`${bytes.readUInt32BE(16)}x${bytes.readUInt32BE(20)}`);
      assert.equal(sizes[sizes.length - 1], icon.sizes);
    }
  }
  assert.deepEqual(sizes, ['192x192', '512x512']);
  assert.deepEqual(page.problems, []);
});

// The page's service worker controls the page, its cache holds the site.
async function waitForServiceWorker(page) {
  await page.evaluate(async () => {
    await navigator.serviceWorker.ready;
    if (!navigator.serviceWorker.controller) {
      await new Promise((resolve) => navigator.serviceWorker.addEventListener('controllerchange', resolve, { once: true }));
    }
  });
}

test('offline: after one visit the page loads and runs with the network off', async () => {
  const page = await openPage(browser, address);
  await waitForServiceWorker(page);
  const caches = await page.evaluate(() => caches.keys());
  const worker = fs.readFileSync(path.join(site, 'sw.js'), 'utf8');
  assert.deepEqual(caches, [/const kCache = '([^']+)'/.exec(worker)[1]], 'one cache, named by the build');
  await page.context().setOffline(true);
  await page.reload();
  const answers = ['0', '1', '1', '4', 'N'];
  await typeInTerminal(page, answers);
  await expectTranscript(page, answers);
  await page.getByRole('button', { name: 'Run again' }).click();  // a new worker, from the cache
  await typeInTerminal(page, ['0', '1', '1', '1', 'N']);
  await expectTranscript(page, ['0', '1', '1', '1', 'N']);
  assert.deepEqual(page.problems, []);
  // Links open their problems offline too: typed into the terminal, and
  // the orders' runs.
  const linked = await page.context().newPage();
  await linked.goto(`${address}#a=0&b=1&y0=1&m=4`);
  await linked.waitForSelector('body[data-waiting]:not([data-typing])');
  assert.equal(await linked.getAttribute('#last-table', 'data-rows'), '5');
  await linked.goto(`${address}#a=0&b=1&y0=1&m=4&doublings=2`);
  await linked.waitForSelector('#orders[data-state="done"]');
  assert.equal(await linked.locator('#orders-table tbody tr').count(), 3);
  await page.context().close();
});

test('a new build replaces the old one and its cache', async () => {
  const page = await openPage(browser, address);
  await waitForServiceWorker(page);
  const [oldCache] = await page.evaluate(() => caches.keys());
  // The next build: another page, another worker (its cache's name from the files).
  const worker = fs.readFileSync(path.join(site, 'sw.js'), 'utf8');
  replaced.set('sw.js', worker.replace(/const kCache = '[^']+'/, "const kCache = 'odecompare-next-build'"));
  replaced.set('index.html', fs.readFileSync(path.join(site, 'index.html'), 'utf8')
    .replace('<h1>odecompare</h1>', '<h1 data-build="next">odecompare</h1>'));
  try {
    await page.reload();
    // The new build waits while this page is open; the page offers it.
    await page.waitForSelector('#update:not([hidden])', { timeout: 20000 });
    assert.equal(await page.locator('h1[data-build="next"]').count(), 0, 'the old build still serves this page');
    await Promise.all([page.waitForEvent('load'), page.getByRole('button', { name: 'Use it now' }).click()]);
    await page.waitForSelector('h1[data-build="next"]');
    assert.deepEqual(await page.evaluate(() => caches.keys()), ['odecompare-next-build'], `${oldCache} is gone`);
    await typeInTerminal(page, ['0', '1', '1', '4', 'N']);
    await expectTranscript(page, ['0', '1', '1', '4', 'N']);
    assert.deepEqual(page.problems, []);
  } finally {
    replaced.clear();
    await page.context().close();
  }
});
