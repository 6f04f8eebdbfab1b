// What the page sends to the program for each key, and what the terminal
// shows of it: the bytes of every line given to the program's worker
// (UTF-8, a line end LF) against the characters the student typed, with
// what Backspace took back gone and what means nothing to a line (arrows,
// Home, Alt with a key) left out; the echo on the screen, the prompt kept;
// and the run that follows against the independent model fed those very
// bytes (web/tests/browser_screen_model.py).  And what an interrupt shows.
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { after, before, test } from 'node:test';
import { fileURLToPath } from 'node:url';
import {
  inputsSent, openPage, recordScreenAndInput, savedTranscript, typeInTerminal, useSiteInBrowser, waitForAnswer, waitForEnd,
} from './browser_support.mjs';

const session = useSiteInBrowser();

// The steps, from the first prompt on: text typed key by key, a key
// pressed, text pasted into the terminal, text typed into the field and
// sent, the next wait, what the prompt's row shows before the cursor, and
// what the row above it shows.
const key = (name) => ({ press: name });
const paste = (text) => ({ paste: text });
const field = (text) => ({ field: text });
const shows = (text) => ({ shows: text });
const above = (text) => ({ above: text });
const kWait = { wait: true };
const kEnter = key('Enter');

// sent: the lines given to the program (with their LF), null for the end
// of input; then the answers typed after them, each once the page waits.
const kCases = [
  { name: 'digits, a sign, a point and an exponent', steps: ['-12.5e-1', shows('a = -12.5e-1'), kEnter],
    sent: ['-12.5e-1\n'], then: ['1', '1', '2', 'N'] },
  { name: 'blanks before, between and after the number are all sent', steps: ['  0  1 ', shows('a =   0  1 '), kEnter],
    sent: ['  0  1 \n'], then: ['1', '1', '2', 'N'] },
  { name: 'Cyrillic letters are sent as their UTF-8 bytes', steps: ['1д', shows('a = 1д'), kEnter],
    sent: ['1д\n'], then: [] },
  { name: 'a capital C, typed with Shift, is a letter of the line like any other: only Ctrl-C is left to the browser to copy',
    steps: ['1', key('Shift+KeyC'), shows('a = 1C'), kEnter], sent: ['1C\n'], then: [] },
  { name: 'Backspace takes back the last character, a Cyrillic one whole',
    steps: ['12', key('Backspace'), '3', 'ж', shows('a = 13ж'), key('Backspace'), shows('a = 13'), kEnter],
    sent: ['13\n'], then: ['2', '1', '2', 'N'] },
  { name: 'Backspace on an empty line takes nothing, the prompt stays',
    steps: [key('Backspace'), key('Backspace'), shows('a = '), '7', shows('a = 7'), kEnter],
    sent: ['7\n'], then: ['8', '1', '1', 'N'] },
  { name: 'arrows, Home, End, Delete and Alt with a key send nothing',
    steps: ['1', key('ArrowLeft'), '2', key('Home'), key('Delete'), key('End'), key('ArrowUp'), key('Alt+9'), key('F5'),
      shows('a = 12'), kEnter],
    sent: ['12\n'], then: ['13', '1', '1', 'N'] },
  { name: 'a pasted tab is a character of the line (09), shown as ^I',
    steps: [paste('\t3\t4'), shows('a = ^I3^I4'), kEnter], sent: ['\t3\t4\n'], then: ['4', '1', '2', 'N'] },
  { name: 'a control key is a byte of the line, shown as ^A; Backspace takes back both of its cells',
    steps: ['5', key('Control+A'), '6', key('Control+B'), shows('a = 5^A6^B'), key('Backspace'), shows('a = 5^A6'), kEnter],
    sent: ['5\x016\n'], then: ['6', '1', '1', 'N'] },
  { name: 'a wide character takes two cells, and Backspace both',
    steps: ['1', '中', key('Backspace'), '2', shows('a = 12'), kEnter], sent: ['12\n'], then: ['13', '1', '1', 'N'] },
  { name: 'Backspace takes back the cells the terminal drew: two for small and vertical forms, one for an emoji',
    steps: ['1', '\u{fe50}', key('Backspace'), '\u{fe10}', key('Backspace'), '\u{2329}', key('Backspace'), '\u{1f600}',
      key('Backspace'), '\u{20000}', key('Backspace'), '2', shows('a = 12'), kEnter],
    sent: ['12\n'], then: ['13', '1', '1', 'N'] },
  { name: 'Enter and the keypad\u2019s Enter send LF, not CR',
    steps: ['0', key('NumpadEnter'), kWait, '1', kEnter], sent: ['0\n', '1\n'], then: ['1', '2', 'N'] },
  { name: 'a paste of several lines sends a line at each line end (CR LF, LF, CR); the last waits for Enter',
    steps: [paste('0\r\n1\n1\r4\nN'), kWait, kEnter], sent: ['0\n', '1\n', '1\n', '4\n', 'N\n'], then: [] },
  { name: 'Ctrl-D on a line with text is nothing; on an empty line it ends the input',
    steps: ['5', key('Control+D'), shows('a = 5'), kEnter, kWait, key('Control+D')], sent: ['5\n', null], then: [] },
  { name: 'the field sends its line as typed, blanks included', steps: [field('  8 '), kWait, above('a =   8'), shows('b = ')],
    sent: ['  8 \n'], then: ['9', '1', '1', 'N'] },
  { name: 'Enter alone sends an empty line', steps: [kEnter, kWait, '0', kEnter], sent: ['\n', '0\n'], then: ['1', '1', '1', 'N'] },
];

const linesOf = ({ sent, then }) => sent.filter((line) => line !== null).map((line) => line.slice(0, -1)).concat(then);
const model = JSON.parse(execFileSync('python3', [fileURLToPath(new URL('browser_screen_model.py', import.meta.url))],
  { input: JSON.stringify(kCases.map(linesOf)) }));

const cursorText = (page) => page.evaluate(() => window.odecompareScreen().cursor?.before ?? null);

async function perform(page, step) {
  if (typeof step === 'string') {
    for (const character of step) await page.keyboard.type(character);
  } else if (step.press) {
    await page.keyboard.press(step.press);
  } else if (step.paste !== undefined) {
    await page.evaluate((text) => {
      const data = new DataTransfer();
      data.setData('text/plain', text);
      document.querySelector('#terminal textarea').dispatchEvent(
        new ClipboardEvent('paste', { clipboardData: data, bubbles: true, cancelable: true }));
    }, step.paste);
  } else if (step.field !== undefined) {
    await page.fill('#answer', step.field);
    await page.press('#answer', 'Enter');
    await page.focus('#terminal textarea');
  } else if (step.wait) {
    await waitForAnswer(page);
  } else if (step.above !== undefined) {
    await page.waitForFunction((text) => {
      const { rows, cursor } = window.odecompareScreen();
      return cursor !== null && rows[cursor.row - 1]?.trimEnd() === text;
    }, step.above, { timeout: 5000 }).catch(async () => assert.fail(`the row above the cursor is not ${JSON.stringify(step.above)}:\n` +
      (await page.evaluate(() => window.odecompareScreen().rows.join('\n')))));
  } else if (step.shows !== undefined) {
    await page.waitForFunction((text) => window.odecompareScreen().cursor?.before === text, step.shows, { timeout: 5000 })
      .catch(async () => assert.fail(`the prompt's row shows ${JSON.stringify(await cursorText(page))}, not ${JSON.stringify(step.shows)}`));
  }
}

for (const [index, testCase] of kCases.entries()) {
  test(testCase.name, async () => {
    const page = await openPage(session.browser, session.address, { initScript: recordScreenAndInput });
    await waitForAnswer(page);
    for (const step of testCase.steps) await perform(page, step);
    await page.waitForFunction((count) => window.odecompareRecord.sent.length >= count, testCase.sent.length, { timeout: 5000 })
      .catch(() => {});
    assert.deepEqual(await inputsSent(page), testCase.sent, 'the lines sent to the program');
    await typeInTerminal(page, testCase.then);
    await waitForEnd(page);
    const expected = model[index];
    const saved = (await savedTranscript(page)).toString('utf8').replace(/ at [0-9A-F]{8}\.\r\n/, ' at ????????.\r\n');
    assert.equal(saved, expected.stdout + expected.report, 'the run, as the model\u2019s with these bytes');
    assert.equal(await page.getAttribute('body', 'data-exit-status'), String(expected.status));
    assert.deepEqual(page.problems, []);
  });
}

// An interrupt ends the run where it stands, by Ctrl-C or by Stop: the
// terminal shows ^C after what was typed, and the line goes nowhere.
test('Ctrl-C and Stop show ^C after the line typed, send nothing and end the run with 130', async () => {
  for (const [how, interrupt] of [
    ['Ctrl-C', (page) => page.keyboard.press('Control+C')],
    ['Stop', (page) => page.click('#stop')],
  ]) {
    const page = await openPage(session.browser, session.address, { initScript: recordScreenAndInput });
    await waitForAnswer(page);
    await perform(page, '12');
    await perform(page, shows('a = 12'));
    await interrupt(page);
    await waitForEnd(page);
    await perform(page, above('a = 12^C'));
    assert.deepEqual(await inputsSent(page), [], `${how}: nothing sent`);
    assert.equal(await page.getAttribute('body', 'data-exit-status'), '130', how);
    assert.deepEqual(page.problems, [], how);
    await page.close();
  }
});
