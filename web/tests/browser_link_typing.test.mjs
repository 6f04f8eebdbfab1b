// The page in a real browser (web/tests/browser_support.mjs), on what the
// student's own input does while the page types a link's answers and after
// the run has ended: nothing of it reaches the program or the terminal,
// and the status says that the link's answers are being typed.
// The program is sent the link's answers as they are, each once (Ctrl-C
// still ends the run meanwhile), and a run that has ended takes nothing
// more from the field.
import assert from 'node:assert/strict';
import { test } from 'node:test';
import {
  inputsSent, openPage, recordScreenAndInput, screenNow, typeInTerminal, useSiteInBrowser, waitForEnd,
} from './browser_support.mjs';

const session = useSiteInBrowser();

// Long answers, so that the page is typing them for a second or more (a
// character each 25 ms).
const kAnswers = ['0.000000000000000', '1.000000000000000', '1.000000000000000', '0000000000000004'];
const kLink = `#a=${kAnswers[0]}&b=${kAnswers[1]}&y0=${kAnswers[2]}&m=${kAnswers[3]}`;

const pasteInto = (selector, text) => (page) => page.evaluate(([where, pasted]) => {
  const data = new DataTransfer();
  data.setData('text/plain', pasted);
  document.querySelector(where).dispatchEvent(new ClipboardEvent('paste', { clipboardData: data, bubbles: true, cancelable: true }));
}, [selector, text]);

// What the student does while the page types.
const kStudent = [
  { name: 'a line sent from the field', act: async (page) => {
    await page.fill('#answer', '7');
    await page.press('#answer', 'Enter');
  } },
  { name: 'the field\u2019s Enter button', act: async (page) => {
    await page.fill('#answer', '8');
    await page.getByRole('button', { name: 'Enter', exact: true }).click();
  } },
  { name: 'a paste of lines into the field', act: pasteInto('#answer', '5\n6\n') },
  { name: 'keys typed in the terminal', act: async (page) => {
    await page.focus('#terminal textarea');
    await page.keyboard.type('9');
    await page.keyboard.press('Enter');
  } },
];

test('while a link\u2019s answers are typed, the status says so, and the student\u2019s field, paste and keys send nothing', async () => {
  for (const { name, act } of kStudent) {
    const page = await openPage(session.browser, session.address + kLink, { initScript: recordScreenAndInput });
    await page.waitForSelector('body[data-typing]');
    // The status says whose answers these are.
    await page.waitForFunction(() => /link|ссылк/i.test(document.getElementById('status').textContent), null, { timeout: 5000 })
      .catch(async () => assert.fail(`the status while the link types: ${await page.textContent('#status')}`));
    await act(page);
    assert.ok(await page.$('body[data-typing]'), `${name}: done while the page still typed`);
    await page.waitForSelector('body[data-waiting]:not([data-typing]), body[data-state="ended"]', { timeout: 30000 });
    assert.notEqual(await page.getAttribute('body', 'data-state'), 'ended', `${name}: the run has ended`);
    assert.deepEqual(await inputsSent(page), kAnswers.map((answer) => `${answer}\n`), name);
    const screen = await screenNow(page);
    assert.match(screen.rows.join('\n'), /\(Y\/N\)/, name);
    assert.equal(screen.cursor.before.trimEnd(), 'Сделать еще проверку (Y/N)', name);
    await page.close();
  }
});

test('Ctrl-C while a link\u2019s answers are typed still ends the run at once', async () => {
  const page = await openPage(session.browser, session.address + kLink, { initScript: recordScreenAndInput });
  await page.waitForSelector('body[data-typing]');
  await page.focus('#terminal textarea');
  await page.keyboard.press('Control+C');
  await waitForEnd(page, 5000);
  assert.equal(await page.getAttribute('body', 'data-exit-status'), '130');
  assert.ok((await inputsSent(page)).length < kAnswers.length, 'the link\u2019s answers were not all sent');
  await page.close();
});

test('after Stop, a line left in the field and its Enter button send and show nothing', async () => {
  const page = await openPage(session.browser, session.address, { initScript: recordScreenAndInput });
  await typeInTerminal(page, ['0', '1', '1', '4']);
  await page.waitForSelector('body[data-waiting]');
  await page.fill('#answer', 'Y');
  await page.click('#stop');
  await waitForEnd(page);
  const before = await screenNow(page);
  const sent = await inputsSent(page);
  await page.getByRole('button', { name: 'Enter', exact: true }).click();
  await page.waitForTimeout(200);
  const after = await screenNow(page);
  assert.deepEqual(after.rows, before.rows);
  assert.deepEqual(await inputsSent(page), sent);
  assert.equal(await page.getAttribute('body', 'data-exit-status'), '130');
  await page.close();
});
