// The page in a real browser (web/tests/browser_support.mjs), on answers
// typed ahead: an answer sent while the program is still writing a long
// table (300 000 rows, some 25 MB: the program waits in its writes while
// the terminal catches up) waits for it, and the program takes it when it
// asks, with no other key; the transcript is the native program's.
import assert from 'node:assert/strict';
import { test } from 'node:test';
import { expectTranscript, openPage, typeInTerminal, useSiteInBrowser } from './browser_support.mjs';

const session = useSiteInBrowser();

test('an answer typed while the program writes its table is the next one it reads', async () => {
  const page = await openPage(session.browser, session.address);
  await typeInTerminal(page, ['0', '1', '1', '300000']);
  await page.waitForSelector('#last-table[data-rows]', { timeout: 30000 });  // rows are arriving
  assert.equal(await page.getAttribute('body', 'data-state'), 'running');
  await page.keyboard.type('N');
  await page.keyboard.press('Enter');
  await expectTranscript(page, ['0', '1', '1', '300000', 'N']);
  await page.close();
});
