// The page in a real browser (web/tests/browser_support.mjs), on its status
// line at a run's end: how the run ended, with its exit status, then how
// to run it again, naming the "Run again" button as the page labels it, in
// English and in Russian; while the program waits, no such hint.
import assert from 'node:assert/strict';
import { test } from 'node:test';
import { openPage, typeInTerminal, useSiteInBrowser, waitForAnswer, waitForEnd } from './browser_support.mjs';

const session = useSiteInBrowser();

// How a run ends: the answers, then a key pressed, and its exit status.
const kEnds = [
  { name: 'normally', answers: ['0', '1', '1', '4', 'N'], status: 0 },
  { name: 'with a run-time error', answers: ['abc'], status: 1 },
  { name: 'by Ctrl-C', answers: ['0'], key: 'Control+C', status: 130 },
];

test('at a run\u2019s end the status says its exit status, then how to run again with the button\u2019s own label', async () => {
  for (const locale of ['en-US', 'ru-RU']) {
    for (const { name, answers, key, status } of kEnds) {
      const page = await openPage(session.browser, session.address, { locale });
      const again = (await page.locator('#again').textContent()).trim();
      await waitForAnswer(page);
      assert.ok(!(await page.textContent('#status')).includes(again), `${locale}, ${name}: a hint while the program waits`);
      await typeInTerminal(page, answers);
      if (key) {
        await waitForAnswer(page);
        await page.keyboard.press(key);
      }
      await waitForEnd(page);
      const text = await page.textContent('#status');
      const [, hint] = new RegExp(`(?:Exit status|Код завершения) ${status}\\. (.*)$`).exec(text) ?? [];
      assert.ok(hint !== undefined, `${locale}, ${name}: no exit status ${status}: ${text}`);
      assert.match(hint, new RegExp(`[“«]${again}[”»]`), `${locale}, ${name}: the hint names "${again}": ${text}`);
      await page.close();
    }
  }
});
