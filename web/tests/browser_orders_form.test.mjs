// The orders' form on the screen: before any study only the form shows;
// numbers it cannot study get its message and no run; its progress bar
// shows while a study runs, with the rows it will compute as its whole, and
// hides once it is done.
import assert from 'node:assert/strict';
import { before, test } from 'node:test';
import { openPage, useSiteInBrowser } from './browser_support.mjs';

const session = useSiteInBrowser();

test('numbers the orders cannot take: the message says why, and nothing runs', async () => {
  const page = await openPage(session.browser, session.address);
  for (const [field, value, message] of [
    ['doublings', 'x', 'K, the number of doublings, is a whole number from 0 to 30.'],
    ['doublings', '31', 'K, the number of doublings, is a whole number from 0 to 30.'],
    ['m', '0', 'For the orders m is a whole number of steps, at least 1.'],
  ]) {
    await page.fill('#orders-doublings', '4');
    await page.fill('#orders-m', '8');
    await page.fill(`#orders-${field}`, value);
    const workers = page.workers().length;
    await page.click('#orders-run');
    assert.equal(await page.textContent('#orders-status'), message, `${field} = ${value}`);
    assert.notEqual(await page.getAttribute('#orders', 'data-state'), 'running', `${field} = ${value}`);
    assert.equal(page.workers().length, workers, `${field} = ${value}: no run`);
    assert.equal(await page.isHidden('#orders-progress'), true);
  }
  assert.deepEqual(page.problems, []);
});

test('the progress bar while the orders run: shown, its whole the rows of every table; hidden once done', async () => {
  const page = await openPage(session.browser, session.address);
  await page.fill('#orders-m', '20000');
  await page.fill('#orders-doublings', '4');
  await page.click('#orders-run');
  await page.waitForSelector('#orders-progress:not([hidden])', { timeout: 10000 });
  // m = 20000, 40000, ... 320000: m + 1 rows each.
  assert.equal(await page.getAttribute('#orders-progress', 'max'), String(20001 + 40001 + 80001 + 160001 + 320001));
  await page.waitForSelector('#orders[data-state="done"]', { timeout: 120000 });
  assert.equal(await page.isHidden('#orders-progress'), true);
  assert.deepEqual(page.problems, []);
});

test('before any study only the orders\u2019 form shows: no report, plot, legend, table, notes or progress', async () => {
  const page = await openPage(session.browser, session.address);
  for (const part of ['#orders-report', '#orders-plot', '#orders-legend', '#orders-note', '#orders-summary', '#orders-progress']) {
    assert.equal(await page.isVisible(part), false, part);
  }
  assert.equal(await page.locator('#orders-table').evaluate((element) => element.parentElement.checkVisibility()), false);
  for (const button of ['#orders-stop', '#orders-save']) assert.equal(await page.isDisabled(button), true, button);
  assert.equal(await page.isVisible('#orders-form'), true);
});
