// The orders in a real browser (web/tests/browser_support.mjs), on what of
// them the screen shows: while they run, the summary of the methods'
// orders does not show; once they are done, it shows with a sentence for
// each method, beside the plot, its legend and the table; when they end
// before their first table, only the program's report shows.
import assert from 'node:assert/strict';
import { test } from 'node:test';
import { openPage, useSiteInBrowser } from './browser_support.mjs';

const session = useSiteInBrowser();

test('the orders\u2019 summary: hidden while they run, shown with a sentence for each method once done', async () => {
  const page = await openPage(session.browser, session.address);
  await page.fill('#orders-m', '2000');
  await page.fill('#orders-doublings', '3');
  await page.click('#orders-run');
  // The state and the summary are read together, in one look at the page:
  // a short run may be done by the time of a second look.
  const whileRunning = await page.waitForFunction(() => document.querySelector('#orders').dataset.state === 'running' &&
    { summaryShown: document.querySelector('#orders-summary').checkVisibility() }, null, { timeout: 10000 });
  assert.equal((await whileRunning.jsonValue()).summaryShown, false, 'the summary while they run');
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

test('orders that end before their first table show the report alone: no plot, legend, table, notes or summary', async () => {
  // Answers the program cannot read, and a problem it reads whole whose
  // step b - a overflows: either way its first run ends with its report.
  for (const [link, message] of [
    ['#a=abc&b=1&y0=1&m=4&doublings=2', /Invalid numeric input/],
    ['#a=-1e4932&b=1e4932&y0=1&m=4&doublings=2', /Floating point overflow/],
  ]) {
    const page = await openPage(session.browser, `${session.address}${link}`);
    await page.waitForSelector('#orders[data-state="failed"]', { timeout: 60000 });
    assert.equal(await page.isVisible('#orders-report'), true, `${link}: the report`);
    assert.match(await page.textContent('#orders-report'), message, link);
    for (const part of ['#orders-plot', '#orders-legend', '#orders-note', '#orders-summary', '#orders-progress']) {
      assert.equal(await page.isVisible(part), false, `${link}: ${part}`);
    }
    assert.equal(await page.locator('#orders-table').evaluate((element) => element.parentElement.checkVisibility()), false,
      `${link}: the table`);
    assert.deepEqual(page.problems, []);
    await page.close();
  }
});
