// The orders in a real browser (web/tests/browser_support.mjs), on what of
// them the screen shows: while they run, the summary of the methods'
// orders does not show; once they are done, it shows with a sentence for
// each method, beside the plot, its legend and the table.
import assert from 'node:assert/strict';
import { test } from 'node:test';
import { openPage, useSiteInBrowser } from './browser_support.mjs';

const session = useSiteInBrowser();

test('the orders\u2019 summary: hidden while they run, shown with a sentence for each method once done', async () => {
  const page = await openPage(session.browser, session.address);
  await page.fill('#orders-m', '2000');
  await page.fill('#orders-doublings', '3');
  await page.click('#orders-run');
  await page.waitForSelector('#orders[data-state="running"]', { timeout: 10000 });
  assert.equal(await page.isVisible('#orders-summary'), false, 'the summary while they run');
  await page.waitForSelector('#orders[data-state="done"]', { timeout: 120000 });
  for (const part of ['#orders-summary', '#orders-plot', '#orders-legend', '#orders-table']) {
    assert.equal(await page.isVisible(part), true, part);
  }
  const sentences = page.locator('#orders-summary li');
  assert.equal(await sentences.count(), 3);
  for (let k = 0; k < 3; ++k) assert.equal(await sentences.nth(k).isVisible(), true, `the sentence of method ${k}`);
  assert.deepEqual(page.problems, []);
  await page.close();
});
