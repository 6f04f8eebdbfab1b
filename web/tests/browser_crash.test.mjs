// A module that cannot start (its WebAssembly is not WebAssembly): the
// page says so on its terminal, in red, and in its status, and ends the run
// as crashed, with no exit status; the orders end as failed, their status
// says the program stopped unexpectedly and why, and nothing of a table, a
// report or a run is left on screen.
import assert from 'node:assert/strict';
import { after, before, test } from 'node:test';
import { addressOf, launch, openPage, serve, site, waitForEnd } from './browser_support.mjs';

let server;
let browser;
let address;

before(async () => {
  server = await serve(site, new Map([['odecompare.wasm', Buffer.from('not WebAssembly at all')]]));
  address = addressOf(server);
  browser = await launch();
});

after(async () => {
  await browser?.close();
  server?.close();
});

test('a module that cannot start: the page ends the run as crashed and says why', async () => {
  const page = await openPage(browser, address);
  await waitForEnd(page);
  assert.match(await page.textContent('#status'), /^The program stopped unexpectedly\./);
  assert.equal(await page.getAttribute('body', 'data-exit-status'), '');
  const red = (await page.locator('#terminal .xterm-rows .xterm-fg-1').allTextContents()).join('');
  assert.match(red, /^The program stopped unexpectedly: /);
});

// The worker itself fails: its script of the module is not JavaScript, so
// the worker stops with an error before it can say anything.
test('a worker that fails as it loads: the page ends the run as crashed and says why', async () => {
  const broken = await serve(site, new Map([['odecompare.js', 'this is not JavaScript (']]));
  try {
    const page = await openPage(browser, addressOf(broken));
    await waitForEnd(page);
    assert.match(await page.textContent('#status'), /^The program stopped unexpectedly\./);
    assert.equal(await page.getAttribute('body', 'data-exit-status'), '');
    await page.waitForFunction(() => [...document.querySelectorAll('#terminal .xterm-rows .xterm-fg-1')]
      .map((part) => part.textContent).join('').length > 0).catch(() => {});
    const red = (await page.locator('#terminal .xterm-rows .xterm-fg-1').allTextContents()).join('');
    assert.match(red, /^The program stopped unexpectedly: /);
    await page.close();
  } finally {
    broken.close();
  }
});

test('orders whose module cannot start: they end as failed, and the status says it stopped unexpectedly and why', async () => {
  for (const [locale, said] of [['en-US', /^The program stopped unexpectedly: \S/], ['ru-RU', /^Программа неожиданно остановилась: \S/]]) {
    const page = await openPage(browser, address, { locale });
    await page.click('#orders-run');
    await page.waitForSelector('#orders[data-state="failed"]', { timeout: 30000 });
    assert.match(await page.textContent('#orders-status'), said, locale);
    for (const part of ['#orders-report', '#orders-progress', '#orders-plot', '#orders-summary']) {
      assert.equal(await page.isVisible(part), false, `${locale}: ${part}`);
    }
    assert.equal(await page.locator('#orders-table tbody tr').count(), 0, locale);
    for (const button of ['#orders-stop', '#orders-save']) assert.equal(await page.isDisabled(button), true, `${locale}: ${button}`);
    await page.close();
  }
});
