// The orders when the module cannot start (its WebAssembly is not
// WebAssembly), in a real browser (web/tests/browser_support.mjs): the
// study ends as failed, its status says the program stopped unexpectedly
// and why, and nothing of a table, a report or a run is left on screen.
import assert from 'node:assert/strict';
import { after, before, test } from 'node:test';
import { addressOf, launch, openPage, serve, site } from './browser_support.mjs';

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
