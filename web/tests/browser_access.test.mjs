// The page for every student, in a real browser (web/tests/browser_support.mjs):
// the keyboard alone, a screen reader's view of it (the accessibility tree,
// axe-core), a phone, and both languages.
import assert from 'node:assert/strict';
import fs from 'node:fs';
import { after, before, test } from 'node:test';
import {
  accessibilityProblems, addressOf, contrastRatio, expectTranscript, kPhone, launch, nativeTranscript, openPage, screenshot,
  serve, site, terminalContrast, typeAnswer, typeInTerminal, waitForAnswer, waitForEnd, waitForRedEnd,
} from './browser_support.mjs';

let server;
let browser;
let address;

before(async () => {
  server = await serve(site);
  address = addressOf(server);
  browser = await launch();
});

after(async () => {
  await browser?.close();
  server?.close();
});

const readmeAnswers = ['0', '1', '1', '4', 'N'];
const focused = (page) => page.evaluate(() => {
  const active = document.activeElement;
  return active.classList.contains('xterm-helper-textarea') ? 'terminal' : active.id || active.textContent.trim();
});
// The focus is seen: the focused element's outline, or the terminal's frame.
const focusOutline = (page) => page.evaluate(() => {
  const active = document.activeElement;
  const shown = active.classList.contains('xterm-helper-textarea') ? document.getElementById('terminal') : active;
  const style = getComputedStyle(shown);
  return style.outlineStyle === 'none' ? 0 : parseFloat(style.outlineWidth);
});

test('the keyboard alone: Tab, Shift+Tab and Escape leave the terminal, the focus is seen, Stop is reached', async () => {
  const page = await openPage(browser, address);
  await waitForAnswer(page);
  assert.equal(await focused(page), 'terminal');
  assert.ok(await focusOutline(page) >= 2, 'the terminal shows its focus');
  await page.keyboard.type('0');
  await page.keyboard.press('Tab');
  assert.equal(await focused(page), 'answer', 'Tab goes on to the field');
  assert.ok(await focusOutline(page) >= 2, 'the field shows its focus');
  await page.keyboard.press('Shift+Tab');
  assert.equal(await focused(page), 'terminal', 'Shift+Tab comes back');
  await page.keyboard.press('Shift+Tab');
  assert.equal(await focused(page), 'language', 'and goes on before it');
  assert.ok(await focusOutline(page) >= 2, 'the button shows its focus');
  await page.keyboard.press('Tab');
  await page.keyboard.press('Escape');
  assert.equal(await focused(page), 'answer', 'Escape leaves the terminal for the field');
  // The rest of the dialogue in the field; a Tab typed meant nothing to it.
  await page.keyboard.press('Shift+Tab');
  await page.keyboard.press('Enter');  // the line typed before: "0"
  for (const answer of ['1', '1', '1000000']) {
    await waitForAnswer(page);
    await page.keyboard.press('Tab');
    await typeAnswer(page, answer);
    await page.keyboard.press('Shift+Tab');
  }
  await page.waitForSelector('#last-table[data-rows]');
  // From the terminal to Stop: the field, its button, then Stop.
  for (let i = 0; i < 3; ++i) await page.keyboard.press('Tab');
  assert.equal(await focused(page), 'stop');
  assert.ok(await focusOutline(page) >= 2, 'Stop shows its focus');
  await page.keyboard.press('Enter');
  await waitForEnd(page, 5000);
  assert.equal(await page.getAttribute('body', 'data-exit-status'), '130');
  assert.equal(await focused(page), 'again', 'the focus is on Run again');
  await page.keyboard.press('Tab');
  assert.equal(await focused(page), 'save');
  const [download] = await Promise.all([page.waitForEvent('download'), page.keyboard.press('Enter')]);
  const saved = fs.readFileSync(await download.path()).toString('utf8');
  assert.ok(saved.startsWith(nativeTranscript(['0', '1', '1', '1']).bytes.toString('utf8').split('|---')[0]),
    'the answers as typed, without a tab');
  assert.deepEqual(page.problems, []);
});

// The program's lines as the screen readers' log has them: each line, and
// each prompt once the program waits, in one entry of its own.
const logEntries = (page) => page.locator('#program-log p').allTextContents();

test('a screen reader: every line once, in Russian, the plot\u2019s text alternative, no axe violation', async () => {
  const page = await openPage(browser, address);
  await waitForAnswer(page);
  assert.deepEqual(await accessibilityProblems(page), [], 'before a run');
  assert.equal(await page.getAttribute('#terminal', 'lang'), 'ru');
  assert.equal(await page.getAttribute('#program-log', 'lang'), 'ru');
  assert.equal(await page.getAttribute('html', 'lang'), 'en');
  assert.deepEqual(await logEntries(page), ['Введите граничные точки:', 'a = '], 'the first prompt, as it comes');
  const answers = ['0', '1', '1', '4', 'N'];
  await typeInTerminal(page, answers);
  const expected = await expectTranscript(page, answers);
  // Each piece of the output once, in order: the log's entries are its
  // lines, and its prompts cut where the program waited.
  const entries = await logEntries(page);
  assert.equal(entries.map((entry) => entry.replace(/\n/g, '')).join(''), expected.stdout.toString('utf8').replace(/\r\n/g, ''));
  const lines = entries.flatMap((entry) => entry.split('\n'));
  assert.ok(lines.includes('b = ') && lines.includes('| 0.250 |    1.000000    |    1.031250    |    1.031743    |'));
  // The terminal's own rows are hidden from the tree: a line is there once.
  const tree = await page.locator('body').ariaSnapshot();
  assert.equal(tree.split('Метод Э.-Коши').length - 1, 1, 'the header line once in the accessibility tree');
  assert.match(tree, /- log "What the program writes"/);
  // The plot: an image named for what it shows, its values and errors in a
  // table with a caption, its legend a list.
  assert.match(await page.getAttribute('#plot', 'aria-label'), /Plot of the last table \(5 rows\)/);
  assert.match(tree, /table "At the table’s last row: x = 1, after 4 of 4 steps\."/);
  assert.match(tree, /- list "Legend":\s+- listitem: Euler\s+- listitem: Euler–Cauchy\s+- listitem: Runge–Kutta\s+- listitem: exact/);
  assert.match(await page.textContent('#status'), /ended normally\. Exit status 0\./);
  assert.deepEqual(await accessibilityProblems(page), [], 'after a run');
  assert.deepEqual(page.problems, []);
});

test('Russian from the browser\u2019s language, English by the switch, kept for the next visit', async () => {
  const page = await openPage(browser, address, { locale: 'ru-RU' });
  await waitForAnswer(page);
  assert.equal(await page.getAttribute('html', 'lang'), 'ru');
  assert.match(await page.title(), /Эйлера/);
  assert.equal(await page.textContent('#results-heading'), 'Последняя таблица');
  assert.match(await page.textContent('#status'), /ждёт ответа/);
  for (const [selector, wanted] of [['#stop', 'Стоп'], ['#again', 'Запустить снова'], ['#save', 'Сохранить протокол'],
    ['label[for=answer]', 'Ответ'], ['#answer-form button', 'Ввод']]) {
    assert.equal((await page.textContent(selector)).trim(), wanted, selector);
  }
  await typeInTerminal(page, ['0', '0.001', '1', '4', 'N']);
  await waitForEnd(page);
  assert.match(await page.textContent('#errors caption'), /В последней строке таблицы: x = 0\.001, после 4 шагов из 4\./);
  assert.deepEqual(await page.locator('#legend li').allTextContents(), ['Эйлер', 'Эйлер — Коши', 'Рунге — Кутта', 'точное']);
  assert.match(await page.textContent('#status'), /Код завершения 0\./);
  await screenshot(page, 'interval-0.001-russian.png');
  assert.deepEqual(await accessibilityProblems(page), [], 'in Russian, after a run');
  // The switch names the other language in that language.
  const button = page.locator('#language');
  assert.equal(await button.textContent(), 'English');
  assert.equal(await button.getAttribute('lang'), 'en');
  await button.click();
  assert.equal(await page.getAttribute('html', 'lang'), 'en');
  assert.equal(await page.textContent('#results-heading'), 'The last table');
  assert.match(await page.textContent('#errors caption'), /At the table’s last row: x = 0\.001, after 4 of 4 steps\./);
  assert.match(await page.textContent('#status'), /Exit status 0\./);
  assert.equal(await page.getAttribute('#plot', 'aria-label').then((label) => /^Plot/.test(label)), true);
  await screenshot(page, 'interval-0.001-english.png');
  await page.reload();
  await waitForAnswer(page);
  assert.equal(await page.getAttribute('html', 'lang'), 'en', 'the choice is kept');
  assert.deepEqual(page.problems, []);
});

test('a phone: a readable font, the table scrolled sideways, the terminal as tall as its text, the status in view', async () => {
  const page = await openPage(browser, address, { ...kPhone, locale: 'ru-RU' });
  await waitForAnswer(page);
  const fontSize = await page.evaluate(() => parseFloat(getComputedStyle(document.querySelector('#terminal .xterm-rows')).fontSize));
  assert.ok(fontSize >= 12, `the terminal's font: ${fontSize} px`);
  const before = await page.locator('#terminal').boundingBox();
  assert.equal(await page.getAttribute('#answer', 'inputmode'), 'text', 'a keyboard with letters, minus and E');
  // The keypad puts its characters into the field.
  await page.tap('#answer');
  await page.tap('#keypad button[data-insert="-"]');
  await page.keyboard.type('2');
  await page.tap('#keypad button[data-insert="e"]');
  await page.keyboard.type('-1');
  assert.equal(await page.inputValue('#answer'), '-2e-1');
  assert.equal(await focused(page), 'answer', 'the field keeps the focus');
  await page.keyboard.press('Enter');
  for (const answer of ['1', '1', '30']) {
    await waitForAnswer(page);
    await typeAnswer(page, answer);
  }
  await waitForAnswer(page);
  await page.tap('#keypad button[data-insert="N"]');
  await page.keyboard.press('Enter');
  await expectTranscript(page, ['-2e-1', '1', '1', '30', 'N']);
  const terminal = await page.locator('#terminal').boundingBox();
  assert.ok(terminal.height > before.height * 2, `the terminal grew with its text: ${before.height} to ${terminal.height}`);
  assert.ok(terminal.height <= 844, 'no taller than the screen');
  const sideways = await page.evaluate(() => {
    const box = document.getElementById('terminal');
    return { scroll: box.scrollWidth, client: box.clientWidth };
  });
  assert.ok(sideways.scroll > sideways.client, `the table scrolls sideways: ${sideways.scroll} > ${sideways.client}`);
  const status = await page.locator('#status').boundingBox();
  assert.ok(status.y >= 0 && status.y + status.height <= 844, `the status is in view: ${status.y}`);
  await screenshot(page, 'phone-after-run.png');
  // The terminal's rows go past its right edge here (it scrolls sideways),
  // which leaves axe unable to judge their contrast: they are judged whole
  // on the desktop (the tests above), and here by their colours.
  assert.deepEqual(await accessibilityProblems(page, ['#terminal .xterm-rows']), [], 'on a phone, after a run');
  assert.ok(await terminalContrast(page) >= 7, 'the terminal\u2019s text stands out from its background');
  assert.deepEqual(page.problems, []);
});

test('the failure report, in red, is as readable as the rest: no axe violation, at least 4.5:1 on the terminal', async () => {
  const page = await openPage(browser, address);
  await typeInTerminal(page, ['abc']);
  await waitForEnd(page);
  await waitForRedEnd(page, 'Invalid numeric input.');
  const [red, background] = await page.evaluate(() => [
    getComputedStyle(document.querySelector('#terminal .xterm-rows .xterm-fg-1')).color,
    getComputedStyle(document.querySelector('#terminal .xterm-viewport')).backgroundColor,
  ]);
  assert.ok(contrastRatio(red, background) >= 4.5, `the report's ${red} on ${background}: ${contrastRatio(red, background).toFixed(2)}`);
  assert.ok(await terminalContrast(page) >= 7, 'the terminal\u2019s text stands out from its background');
  assert.deepEqual(await accessibilityProblems(page), [], 'after a run that failed');
  assert.deepEqual(page.problems, []);
});

test('a paste of several lines into the field sends each line as an answer', async () => {
  const page = await openPage(browser, address, kPhone);
  await waitForAnswer(page);
  await page.tap('#answer');
  await page.keyboard.type('  ');
  await page.evaluate(() => {
    const field = document.getElementById('answer');
    const data = new DataTransfer();
    data.setData('text/plain', '0\r\n1\n1\n4\nN');
    field.dispatchEvent(new ClipboardEvent('paste', { clipboardData: data, bubbles: true, cancelable: true }));
  });
  assert.equal(await page.inputValue('#answer'), 'N', 'the last line, without its end, stays in the field');
  await waitForAnswer(page);
  await page.keyboard.press('Enter');
  await expectTranscript(page, ['  0', '1', '1', '4', 'N']);
  assert.deepEqual(page.problems, []);
});
