// The page in a real browser (web/tests/browser_support.mjs), on the keys
// of the terminal's line that are not characters of it, at the first
// question as at any other: Ctrl-H takes a character back as Backspace
// does, and Ctrl-D on the first question, before anything has been typed,
// ends the input; the run that follows is the native program's.
import assert from 'node:assert/strict';
import { test } from 'node:test';
import {
  expectTranscript, inputsSent, openPage, recordScreenAndInput, useSiteInBrowser, waitForAnswer,
} from './browser_support.mjs';

const session = useSiteInBrowser();

const promptShows = (page, text) => page.waitForFunction((shown) => window.odecompareScreen().cursor?.before === shown, text,
  { timeout: 5000 }).catch(async () => assert.fail(`the prompt's row shows ${JSON.stringify(
  await page.evaluate(() => window.odecompareScreen().cursor?.before))}, not ${JSON.stringify(text)}`));

// keys: pressed at the first question; shows: the prompt's row then, if
// told; sent: the lines sent (null for the end of input); then: the
// answers typed after them, each once the page waits.
const kCases = [
  { name: 'Ctrl-H takes back the last character', keys: ['1', '2', 'Control+H', '3'], shows: 'a = 13', enter: true,
    sent: ['13\n'], then: ['14', '1', '1', 'N'] },
  { name: 'Ctrl-H on an empty line takes nothing, the prompt stays', keys: ['Control+H', '0'], shows: 'a = 0', enter: true,
    sent: ['0\n'], then: ['1', '1', '1', 'N'] },
  { name: 'Ctrl-D on the first question, with nothing typed, ends the input', keys: ['Control+D'], sent: [null], then: [] },
  { name: 'Ctrl-D on the first question after Backspace has emptied its line ends the input',
    keys: ['7', 'Backspace', 'Control+D'], sent: [null], then: [] },
];

for (const { name, keys, shows, enter, sent, then } of kCases) {
  test(name, async () => {
    const page = await openPage(session.browser, session.address, { initScript: recordScreenAndInput });
    await waitForAnswer(page);
    for (const key of keys) await page.keyboard.press(key);
    if (shows !== undefined) await promptShows(page, shows);
    if (enter) await page.keyboard.press('Enter');
    await page.waitForFunction((count) => window.odecompareRecord.sent.length >= count, sent.length, { timeout: 5000 })
      .catch(() => {});
    assert.deepEqual(await inputsSent(page), sent, 'the lines sent to the program');
    for (const answer of then) {
      await waitForAnswer(page);
      for (const key of answer) await page.keyboard.type(key);
      await page.keyboard.press('Enter');
    }
    const lines = sent.filter((line) => line !== null).map((line) => line.slice(0, -1));
    // The end of input, for the program, is that of the bytes sent before it.
    await expectTranscript(page, lines.concat(then));
    await page.close();
  });
}
