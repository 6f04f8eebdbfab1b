// The page in a real browser (web/tests/browser_support.mjs), on what a
// screen reader's user hears of a run: the log of a whole run has no empty
// entry, and the errors' caption of a run still going says "so far"; the
// plot is wider than tall on a phone and on a desktop.
import assert from 'node:assert/strict';
import { after, test } from 'node:test';
import { kDesktop, kPhone, openPage, typeInTerminal, useSiteInBrowser, waitForEnd } from './browser_support.mjs';

const session = useSiteInBrowser();

test('the screen readers\u2019 log after a whole run: every entry has text, the last is the repeat question', async () => {
  const page = await openPage(session.browser, session.address);
  await typeInTerminal(page, ['0', '1', '1', '4', 'N']);
  await waitForEnd(page);
  const entries = await page.locator('#program-log p').allTextContents();
  assert.ok(entries.length >= 5, `${entries.length} entries`);
  entries.forEach((entry, i) => assert.notEqual(entry.trim(), '', `entry ${i} of ${entries.length} is empty`));
  assert.match(entries.at(-1), /\(Y\/N\)/);
  await page.close();
});

test('while a long run goes on, the errors\u2019 caption says the last row so far, of how many steps', async () => {
  const page = await openPage(session.browser, session.address);
  await typeInTerminal(page, ['0', '2', '0.5', '3000000']);
  await page.waitForSelector('#last-table[data-rows]');  // rows are arriving
  const caption = await page.locator('#last-table caption').textContent();
  assert.match(caption, /^(At the last row so far|В последней выведенной строке): x = \d+\.\d+, /, caption);
  assert.match(caption.replace(/[\s\u00a0\u202f]/g, ''), /3,?000,?000|3000000/, caption);
  await page.keyboard.press('Control+C');
  await page.close();
});

test('the plot is wider than tall, on a phone as on a desktop', async () => {
  for (const [name, options] of [['phone', kPhone], ['desktop', kDesktop]]) {
    const page = await openPage(session.browser, session.address, options);
    await typeInTerminal(page, ['0', '1', '1', '4', 'N']);
    await waitForEnd(page);
    const box = await page.locator('#plot canvas').first().boundingBox();
    assert.ok(box && box.width > box.height && box.height > 100, `${name}: ${JSON.stringify(box)}`);
    await page.close();
  }
});
