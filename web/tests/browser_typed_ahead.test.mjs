// The page in a real browser (web/tests/browser_support.mjs), on answers
// typed ahead: an answer sent while the program is still writing a long
// table (300 000 rows, some 25 MB: the program waits in its writes while
// the terminal catches up) waits for it, and the program takes it when it
// asks, with no other key; the transcript is the native program's.  And
// answers typed before the program has even started (its module still on
// its way) are all taken in turn, the program never waiting for one.
import assert from 'node:assert/strict';
import { test } from 'node:test';
import {
  expectTranscript, inputsSent, openPage, recordScreenAndInput, typeAnswer, typeInTerminal, useSiteInBrowser,
} from './browser_support.mjs';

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

// How the answers come before the program starts: typed key by key, or
// pasted at once with a first answer longer than a read of the program
// takes (4096 bytes: its blanks after the number).
const kAhead = [
  { name: 'typed', answers: ['0', '1', '1', '4', 'N'], enter: (page, answers) => answers.reduce(
    (done, answer) => done.then(() => typeAnswer(page, answer)), Promise.resolve()) },
  { name: 'pasted, longer than a read', answers: ['0' + ' '.repeat(5000), '1', '1', '4', 'N'], enter: (page, answers) =>
    page.evaluate((text) => {
      const data = new DataTransfer();
      data.setData('text/plain', text);
      document.querySelector('#terminal textarea').dispatchEvent(
        new ClipboardEvent('paste', { clipboardData: data, bubbles: true, cancelable: true }));
    }, answers.map((answer) => answer + '\n').join('')) },
];

test('answers typed before the program starts are each taken when it asks, with no wait', async () => {
  for (const { name, answers, enter } of kAhead) {
    // The module is held back until every answer has been sent: each of the
    // program's reads then finds its line already there.
    let release;
    const held = new Promise((resolve) => { release = resolve; });
    const page = await openPage(session.browser, session.address, {
      initScript: recordScreenAndInput,
      route: ['**/odecompare.wasm', async (route) => { await held; await route.continue(); }],
    });
    await page.waitForSelector('body[data-state="running"]');
    await enter(page, answers);
    assert.deepEqual(await inputsSent(page), answers.map((answer) => answer + '\n'), name);
    release();
    await page.waitForSelector('body[data-state="ended"], body[data-waiting]');
    assert.equal(await page.getAttribute('body', 'data-waiting'), null, `${name}: the program waited though its answer was there`);
    await expectTranscript(page, answers);
    assert.deepEqual(page.problems, [], name);
    await page.close();
  }
});
