// What the terminal's screen shows while the program waits: at every read
// of the dialogue the prompt is drawn, the cursor right after it, by the
// time the page says it waits (two frames later), before any key is typed;
// and after the last answer, the end of the table and the question, or the
// failure report in red.  The screen is the terminal's drawn rows, what the
// student sees, against the independent model (web/tests/
// browser_screen_model.py) with each answer echoed after its prompt.
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { after, before, test } from 'node:test';
import { fileURLToPath } from 'node:url';
import {
  openPage, recordScreenAndInput, screenAtWait, screenNow, typeAnswer, useSiteInBrowser, waitForEnd,
} from './browser_support.mjs';

const session = useSiteInBrowser();

// Each dialogue's answers, typed one at a time once the page waits.
const kDialogues = [
  { name: 'one problem: a, b, y0, m, then the question after the table', answers: ['0', '1', '1', '4', 'N'] },
  { name: 'Y starts the next problem on the line after the answer', answers: ['0', '1', '1', '2', 'Yes', '-1', '1', '2', '1', 'n'] },
  { name: 'blank lines before an answer: the read goes on below the prompt, which is not written again', answers: ['', '  ', '0', '1', '', '1', '3', 'N'] },
  { name: 'all four numbers on one line: the rest is discarded, the next prompt waits', answers: ['0 1 1 10', '2', '0.5', '2', 'N'] },
  { name: 'an invalid answer: the report below it, in red', answers: ['1', '1,5'] },
  { name: 'm = 0: the report right after the answer to "m = "', answers: ['0', '1', '1', '0'] },
  // The empty line's LF is the answer; the rest of its line is the next
  // line, which the program waits for and discards, Y or not.
  { name: 'an empty answer to the question: one more line is read, and the program ends', answers: ['0', '0.5', '-3', '1', '', 'Y'] },
];

const model = JSON.parse(execFileSync('python3', [fileURLToPath(new URL('browser_screen_model.py', import.meta.url))],
  { input: JSON.stringify(kDialogues.map(({ answers }) => answers)) }));

// The console's text after `count` answers: the output up to the wait for
// the next one, each answer echoed where it was typed, with its line end.
function consoleText({ waits, stdout }, answers, count) {
  let text = '';
  let at = 0;
  for (let k = 0; k < count; ++k) {
    text += stdout.slice(at, waits[k]) + answers[k] + '\r\n';
    at = waits[k];
  }
  return { text, at };
}

const kAddress = /(Exception \S+ in module odecompare at )[0-9A-F]{8}\./;

// The drawn rows, to the cursor's or the last written, are the last lines
// of the console's text (the screen's height is the page's), all of them
// that fit.
function expectScreen(screen, text, which) {
  const lines = text.split('\r\n').map((line) => line.replace(kAddress, '$1????????.').trimEnd());
  const rows = screen.rows.map((row) => row.replace(kAddress, '$1????????.').trimEnd());
  let used = rows.length;
  while (used > 0 && rows[used - 1] === '' && (screen.cursor === null || screen.cursor.row < used - 1)) --used;
  const shown = rows.slice(0, used);
  const wanted = lines.slice(-Math.min(lines.length, rows.length));
  assert.deepEqual(shown, wanted.slice(wanted.length - used), `${which}: the screen\n${shown.join('\n')}`);
  assert.equal(used, wanted.length, `${which}: every line that fits is shown`);
  return used;
}

for (const [index, { name, answers }] of kDialogues.entries()) {
  test(name, async () => {
    const expected = model[index];
    assert.equal(expected.waits.length, answers.length, 'the model reads every answer');
    const page = await openPage(session.browser, session.address, { initScript: recordScreenAndInput });
    for (let k = 0; k < answers.length; ++k) {
      const screen = await screenAtWait(page, k + 1);
      const { text, at } = consoleText(expected, answers, k);
      const which = `before answer ${k + 1} (${JSON.stringify(answers[k])})`;
      const prompt = text + expected.stdout.slice(at, expected.waits[k]);
      const used = expectScreen(screen, prompt, which);
      // The cursor stands after the prompt, its last blank included.
      const promptLine = prompt.slice(prompt.lastIndexOf('\r\n') + 2);
      assert.ok(screen.cursor, `${which}: the cursor is shown`);
      assert.equal(screen.cursor.before, promptLine, `${which}: the text before the cursor`);
      assert.equal(screen.cursor.row, used - 1, `${which}: the cursor is on the last line shown`);
      assert.ok(screen.waiting, `${which}: the page still waits`);
      assert.equal(screen.sent, screen.sentBefore, `${which}: nothing was sent meanwhile`);
      assert.equal(screen.status, 'The program waits for an answer.', which);
      await typeAnswer(page, answers[k]);
    }
    // After the last answer: the rest of the output, and the report in red.
    await waitForEnd(page);
    const screen = await screenNow(page);
    const { text, at } = consoleText(expected, answers, answers.length);
    expectScreen(screen, text + expected.stdout.slice(at) + expected.report, 'at the end');
    const red = await page.locator('#terminal .xterm-rows .xterm-fg-1').allTextContents();
    const report = expected.report.split('\r\n').filter((line) => line !== '');
    assert.deepEqual(red.map((line) => line.replace(kAddress, '$1????????.')), report, 'the report, and only it, in red');
    assert.equal(await page.getAttribute('body', 'data-exit-status'), String(expected.status));
    assert.deepEqual(page.problems, []);
  });
}
