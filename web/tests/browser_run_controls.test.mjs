// The page in a real browser (web/tests/browser_support.mjs), on what the
// student is told and can press through a run's life, in English and in
// Russian: the status while the program starts (its module held back),
// waits, writes a table and ends; which of Stop, Run again and the field
// can be used then and where the focus is; Escape once the field is shut;
// a new run's clean terminal and log; the notes of Copy link and Save table
// before there is a problem or a table, and the link of the problem read;
// the names a screen reader is given in each language; and the screen
// readers' log of a long run, which keeps its last lines only.
import assert from 'node:assert/strict';
import fs from 'node:fs';
import path from 'node:path';
import { test } from 'node:test';
import { kTexts } from '../texts.js';
import {
  addressOf, kPhone, openPage, savedTranscript, serve, site, typeInTerminal, useSiteInBrowser, waitForAnswer, waitForEnd,
} from './browser_support.mjs';

const session = useSiteInBrowser();

const kLocales = [['en-US', 'en'], ['ru-RU', 'ru']];
const kFirstPrompt = ['Введите граничные точки:', 'a = '];

const statusIs = (page, text, which) => page.waitForFunction((wanted) => document.getElementById('status').textContent === wanted,
  text, { timeout: 30000 }).catch(async () => assert.fail(`${which}: the status is ${JSON.stringify(
  await page.textContent('#status'))}, not ${JSON.stringify(text)}`));

const controls = (page) => page.evaluate(() => ({
  stop: !document.getElementById('stop').disabled,
  again: !document.getElementById('again').disabled,
  field: !document.getElementById('answer').disabled,
}));

const focused = (page) => page.evaluate(() => {
  const active = document.activeElement;
  return active.classList.contains('xterm-helper-textarea') ? 'terminal' : active.id;
});

const terminalRows = (page) => page.locator('#terminal .xterm-rows > div').count();

const logEntries = (page) => page.locator('#program-log p').allTextContents();

// Waits until the program asks whether to go on, its question in the log.
const questionAsked = (page, timeout = 30000) => page.waitForFunction(() => document.body.dataset.waiting === 'yes' &&
  /\(Y\/N\) $/.test(document.querySelector('#program-log').lastElementChild?.textContent ?? ''), null, { timeout });

test('a run\u2019s life: the status at each state, what can be pressed, the focus, and a new run afresh', async () => {
  for (const [locale, language] of kLocales) {
    const texts = kTexts[language];
    let release;
    const held = new Promise((resolve) => { release = resolve; });
    const page = await openPage(session.browser, session.address, {
      locale,
      route: ['**/odecompare.wasm', async (route) => {
        await held;
        await route.continue();
      }],
    });
    // The module is not there yet: the program is starting, and can be stopped.
    await statusIs(page, texts.starting, `${locale}, starting`);
    assert.equal(await page.getAttribute('body', 'data-state'), 'running', locale);
    assert.deepEqual(await controls(page), { stop: true, again: false, field: true }, `${locale}, starting`);
    assert.equal(await focused(page), 'terminal', `${locale}, starting`);
    release();
    await waitForAnswer(page);
    const rowsAtFirst = await terminalRows(page);
    await statusIs(page, texts.waiting(), `${locale}, waiting`);
    assert.deepEqual(await logEntries(page), kFirstPrompt, `${locale}: the first prompt in the log`);
    // A table long enough to be written for a while.
    await typeInTerminal(page, ['0', '1', '1', '3000000']);
    await statusIs(page, texts.writing, `${locale}, writing`);
    assert.equal(await page.getAttribute('body', 'data-waiting'), null, `${locale}: not waiting while it writes`);
    assert.deepEqual(await controls(page), { stop: true, again: false, field: true }, `${locale}, writing`);
    await page.keyboard.press('Control+C');
    await waitForEnd(page);
    await statusIs(page, `${texts.interrupted(130)} ${texts.runAgainHint}`, `${locale}, interrupted`);
    assert.ok(await terminalRows(page) > rowsAtFirst, `${locale}: the terminal grew with the table`);
    assert.deepEqual(await controls(page), { stop: false, again: true, field: false }, `${locale}, ended`);
    assert.equal(await focused(page), 'again', `${locale}: the focus on Run again at the end`);
    // With the field shut, Escape leaves the terminal for the first button
    // that can be pressed.
    await page.focus('#terminal textarea');
    await page.keyboard.press('Escape');
    assert.equal(await focused(page), 'again', `${locale}: Escape after the end`);
    // The log ends where the output stopped, a row cut short included.
    const saved = (await savedTranscript(page)).toString('utf8').split('\r\n');
    if (saved.at(-1) === '') saved.pop();
    const heard = (await logEntries(page)).flatMap((entry) => entry.split('\n'));
    assert.deepEqual(heard.slice(-3), saved.slice(-3), `${locale}: the log's last lines`);
    assert.notEqual(await page.getAttribute('#last-table', 'data-rows'), null, `${locale}: the table stopped is shown`);
    // Run again: the terminal, the log and the last table start afresh, the
    // focus in the terminal.
    await page.click('#again');
    await waitForAnswer(page);
    await statusIs(page, texts.waiting(), `${locale}, waiting again`);
    assert.deepEqual(await controls(page), { stop: true, again: false, field: true }, `${locale}, the new run`);
    assert.equal(await focused(page), 'terminal', `${locale}: the focus in the new run`);
    assert.deepEqual(await logEntries(page), kFirstPrompt, `${locale}: the new run's log`);
    await page.waitForFunction((first) => {
      const rows = [...document.querySelectorAll('#terminal .xterm-rows > div')].map((row) => row.textContent.trimEnd())
        .filter((row) => row !== '');
      return rows.length === 2 && rows[0] === first;
    }, kFirstPrompt[0], { timeout: 5000 }).catch(async () => assert.fail(`${locale}: the new run's screen:\n` +
      (await page.locator('#terminal .xterm-rows > div').allTextContents()).join('\n')));
    assert.equal(await page.getAttribute('body', 'data-exit-status'), null, `${locale}: no exit status in the new run`);
    assert.equal(await page.getAttribute('#last-table', 'data-rows'), null, `${locale}: no table in the new run`);
    assert.equal(await terminalRows(page), rowsAtFirst, `${locale}: the new run's terminal as tall as the first's`);
    assert.equal(await page.locator('#errors').textContent(), '', `${locale}: no errors in the new run`);
    assert.deepEqual(page.problems, [], locale);
    await page.close();
  }
});

test('Copy link and Save table before a problem say there is none; the link of the problem read is shown', async () => {
  // A browser that does not let the page write to the clipboard.
  const page = await openPage(session.browser, session.address, {
    initScript: () => { navigator.clipboard.writeText = () => Promise.reject(new DOMException('denied', 'NotAllowedError')); },
  });
  await waitForAnswer(page);
  const note = () => page.textContent('#save-status');
  await page.click('#copy-link');
  assert.equal(await note(), kTexts.en.linkNone);
  await page.click('#save-table');
  assert.equal(await note(), kTexts.en.csvNone);
  // The other language: the note of the last press is gone, the next one in it.
  await page.click('#language');
  assert.equal(await note(), '', 'a note in the other language is not kept');
  await page.click('#copy-link');
  assert.equal(await note(), kTexts.ru.linkNone);
  // The problem is read once m is: its link then, in the note.
  await page.focus('#terminal textarea');
  await typeInTerminal(page, ['0', '1', '1', '4']);
  await questionAsked(page);
  await page.click('#copy-link');
  const link = `${session.address}#a=0&b=1&y0=1&m=4`;
  await page.waitForFunction((before) => document.getElementById('save-status').textContent !== before, kTexts.ru.linkNone,
    { timeout: 5000 }).catch(() => {});
  assert.equal(await note(), kTexts.ru.linkShown(link));
  assert.deepEqual(page.problems, []);
  await page.close();
});

test('the names a screen reader is given, in each language and after the switch', async () => {
  for (const [locale, language] of kLocales) {
    const page = await openPage(session.browser, session.address, { locale });
    await waitForAnswer(page);
    for (const shown of [language, kTexts[language].otherLanguageCode]) {
      const texts = kTexts[shown];
      const which = `${locale}, shown in ${shown}`;
      const names = await page.evaluate(() => ({
        lang: document.documentElement.lang,
        title: document.title,
        labels: [...document.querySelectorAll('[data-label]')].map((node) => [node.dataset.label, node.getAttribute('aria-label')]),
        texts: [...document.querySelectorAll('[data-text]')].map((node) => [node.dataset.text, node.textContent]),
        input: [document.querySelector('#terminal textarea').getAttribute('aria-label'), document.querySelector('#terminal textarea').lang],
        button: [document.getElementById('language').textContent, document.getElementById('language').lang],
      }));
      assert.equal(names.lang, shown, which);
      assert.equal(names.title, texts.title, which);
      assert.ok(names.labels.length >= 5, `${which}: ${names.labels.length} labels`);
      for (const [key, label] of names.labels) assert.equal(label, texts[key], `${which}: the label ${key}`);
      assert.ok(names.texts.length >= 10, `${which}: ${names.texts.length} texts`);
      for (const [key, content] of names.texts) assert.equal(content, texts[key], `${which}: the text ${key}`);
      assert.deepEqual(names.input, [texts.terminalInput, shown], `${which}: the terminal's input`);
      assert.deepEqual(names.button, [texts.otherLanguage, texts.otherLanguageCode], `${which}: the switch`);
      if (shown === language) await page.click('#language');
    }
    assert.deepEqual(page.problems, [], locale);
    await page.close();
  }
});

test('the screen readers\u2019 log of a long table keeps its last lines, a couple of thousand', async () => {
  const page = await openPage(session.browser, session.address);
  // 5 header lines, then a row and a separator for each of 5001 nodes.
  await typeInTerminal(page, ['0', '1', '1', '5000']);
  await questionAsked(page, 60000);
  const lines = (await logEntries(page)).flatMap((entry) => entry.split('\n'));
  assert.ok(lines.length <= 2000 && lines.length >= 1000, `${lines.length} lines kept`);
  // They are the run's last lines, in order: the table's end, then the question.
  assert.match(lines.at(-1), /\(Y\/N\) $/);
  assert.match(lines.at(-3), /^\| 1\.000 \|/);
  const rows = lines.filter((line) => /^\| \d\.\d{3} \|/.test(line)).map((line) => Number(line.slice(2, 7)));
  assert.ok(rows.length >= 400, `${rows.length} rows`);
  rows.forEach((x, i) => i > 0 && assert.ok(x >= rows[i - 1], `the rows in order: ${rows[i - 1]} then ${x}`));
  assert.ok(!lines.includes('Введите граничные точки:'), 'the dialogue\u2019s start is no longer kept');
  await page.keyboard.type('N');
  await page.keyboard.press('Enter');
  await waitForEnd(page);
  assert.deepEqual(page.problems, []);
  await page.close();
});

test('on a wide window the terminal\u2019s columns fill its width, less than a cell short', async () => {
  for (const width of [1000, 1280, 1900]) {
    const page = await openPage(session.browser, session.address, { viewport: { width, height: 800 } });
    await waitForAnswer(page);
    const { screen, box, cell } = await page.evaluate(() => {
      const terminal = document.getElementById('terminal');
      const screenElement = terminal.querySelector('.xterm-screen');
      const style = getComputedStyle(terminal);
      const inner = terminal.clientWidth - parseFloat(style.paddingLeft) - parseFloat(style.paddingRight);
      const probe = document.createElement('span');
      probe.textContent = 'M'.repeat(100);
      probe.style.font = getComputedStyle(terminal.querySelector('.xterm-rows')).font;
      document.body.append(probe);
      const cellWidth = probe.getBoundingClientRect().width / 100;
      probe.remove();
      return { screen: screenElement.getBoundingClientRect().width, box: inner, cell: cellWidth };
    });
    assert.ok(screen <= box + 1 && screen > box - 2 * cell - 20, `${width} px wide: the screen ${screen} px in a box of ${box} px, a cell ${cell} px`);
    await page.close();
  }
});

// The texts the status has shown, in order, each once as it came.
function recordStatus() {
  window.odecompareStatuses = [];
  new MutationObserver(() => {
    const text = document.getElementById('status')?.textContent;
    if (text && window.odecompareStatuses.at(-1) !== text) window.odecompareStatuses.push(text);
  }).observe(document, { subtree: true, childList: true, characterData: true });
}

test('a link\u2019s answers: the status says they are being typed, then that the program waits', async () => {
  const page = await openPage(session.browser, `${session.address}#a=0&b=1&y0=1&m=4`, { initScript: recordStatus });
  await page.waitForSelector('body[data-waiting]:not([data-typing])', { timeout: 30000 });
  await questionAsked(page);
  const statuses = await page.evaluate(() => window.odecompareStatuses);
  assert.equal(statuses.at(-1), kTexts.en.waiting(), statuses.join(' | '));
  assert.ok(statuses.includes(kTexts.en.linkTyping), statuses.join(' | '));
  assert.ok(statuses.indexOf(kTexts.en.linkTyping) < statuses.lastIndexOf(kTexts.en.waiting()), statuses.join(' | '));
  assert.deepEqual(page.problems, []);
  await page.close();
});

test('a link with doublings that lacks a value: its fields as given, the others empty, the terminal at its first question', async () => {
  const given = { a: '0', b: '2', y0: '1000', m: '8', doublings: '3' };
  for (const missing of ['a', 'b', 'y0', 'm']) {
    const hash = Object.entries(given).filter(([key]) => key !== missing).map(([key, value]) => `${key}=${value}`).join('&');
    const page = await openPage(session.browser, `${session.address}#${hash}`);
    await page.waitForFunction((text) => document.getElementById('orders-status').textContent === text, kTexts.en.ordersNeedAll,
      { timeout: 10000 }).catch(async () => assert.fail(`without ${missing}: ${await page.textContent('#orders-status')}`));
    const fields = {};
    for (const key of Object.keys(given)) fields[key] = await page.inputValue(`#orders-${key}`);
    assert.deepEqual(fields, { ...given, [missing]: '' }, `without ${missing}`);
    // The terminal starts afresh, nothing typed into it.
    await waitForAnswer(page);
    assert.deepEqual(await logEntries(page), kFirstPrompt, `without ${missing}: the terminal`);
    assert.equal(await page.getAttribute('body', 'data-typing'), null, `without ${missing}`);
    assert.deepEqual(page.problems, [], `without ${missing}`);
    await page.close();
  }
});

// Every text the save's note is given, in order (each replaces its text).
function recordSaveNotes() {
  window.odecompareNotes = [];
  new MutationObserver((records) => {
    for (const record of records) {
      if (record.target.id !== 'save-status') continue;
      for (const node of record.addedNodes) window.odecompareNotes.push(node.textContent);
    }
  }).observe(document, { subtree: true, childList: true });
}

test('the saved files: the transcript by its name; the table after its progress, as often as asked', async () => {
  const page = await openPage(session.browser, `${session.address}#a=0&b=1&y0=1&m=4`, { initScript: recordSaveNotes });
  await page.waitForSelector('body[data-waiting]:not([data-typing])', { timeout: 30000 });
  await questionAsked(page);
  const [transcript] = await Promise.all([page.waitForEvent('download'), page.click('#save')]);
  assert.equal(transcript.suggestedFilename(), 'odecompare-transcript.txt');
  for (const time of [1, 2]) {
    const notes = () => page.evaluate(() => window.odecompareNotes);
    await page.evaluate(() => { window.odecompareNotes.length = 0; });
    const [table] = await Promise.all([page.waitForEvent('download'), page.click('#save-table')]);
    assert.equal(table.suggestedFilename(), 'odecompare-table.csv', `save ${time}`);
    await page.waitForFunction((text) => document.getElementById('save-status').textContent === text, kTexts.en.csvSaved('5'),
      { timeout: 5000 }).catch(async () => assert.fail(`save ${time}: ${await page.textContent('#save-status')}`));
    const seen = (await notes()).filter((text) => text !== '');
    const preparing = seen.slice(0, -1).map((text) => {
      const percent = [...Array(101).keys()].find((p) => kTexts.en.csvPreparing(p) === text);
      assert.ok(percent !== undefined, `save ${time}: ${text}`);
      return percent;
    });
    assert.ok(preparing.length >= 1 && preparing.at(-1) === 100, `save ${time}: ${seen.join(' | ')}`);
    preparing.forEach((percent, i) => i > 0 && assert.ok(percent >= preparing[i - 1], `save ${time}: ${preparing}`));
    assert.equal(seen.at(-1), kTexts.en.csvSaved('5'), `save ${time}`);
    assert.equal(await page.isDisabled('#save-table'), false, `save ${time}: the button again`);
  }
  assert.deepEqual(page.problems, []);
  await page.close();
});

// The status's colour as red, green and blue, and the page's text colour.
const statusColour = (page) => page.evaluate(() => [getComputedStyle(document.getElementById('status')).color,
  getComputedStyle(document.body).color].map((colour) => colour.match(/\d+/g).slice(0, 3).map(Number)));

test('the status in green after a normal end, in red after any other, in the page\u2019s colour while the program runs', async () => {
  for (const { name, answers, key, green } of [
    { name: 'a normal end', answers: ['0', '1', '1', '4', 'N'], green: true },
    { name: 'a run-time error', answers: ['abc'], green: false },
    { name: 'Ctrl-C', answers: ['0'], key: 'Control+C', green: false },
  ]) {
    const page = await openPage(session.browser, session.address);
    await waitForAnswer(page);
    const [running, text] = await statusColour(page);
    assert.deepEqual(running, text, `${name}: while the program waits`);
    await typeInTerminal(page, answers);
    if (key) {
      await waitForAnswer(page);
      await page.keyboard.press(key);
    }
    await waitForEnd(page);
    const [[r, g, b]] = await statusColour(page);
    if (green) assert.ok(g > 2 * r && g > 2 * b, `${name}: rgb(${r}, ${g}, ${b})`);
    else assert.ok(r > 2 * g && r > 2 * b, `${name}: rgb(${r}, ${g}, ${b})`);
    await page.close();
  }
});

test('on a phone, once the run has ended, the keypad puts nothing into the shut field', async () => {
  const page = await openPage(session.browser, session.address, kPhone);
  await waitForAnswer(page);
  await page.tap('#answer');
  await page.tap('#keypad button[data-insert="-"]');
  assert.equal(await page.inputValue('#answer'), '-', 'while the program runs');
  await page.fill('#answer', '');
  await page.tap('#stop');
  await waitForEnd(page);
  await page.tap('#keypad button[data-insert="N"]');
  assert.equal(await page.inputValue('#answer'), '', 'after the end');
  assert.deepEqual(page.problems, []);
  await page.close();
});

// The state of the registration's new worker each time the offer of a new
// build is shown: installed (waiting), or still installing.
function recordOffers() {
  window.odecompareOffers = [];
  new MutationObserver((records) => {
    if (!records.some((record) => record.target.id === 'update' && !record.target.hidden)) return;
    navigator.serviceWorker.getRegistration().then((registration) => window.odecompareOffers.push(
      registration.waiting ? 'installed' : registration.installing?.state ?? 'none'));
  }).observe(document, { subtree: true, attributes: true, attributeFilter: ['hidden'] });
}

test('a new build is offered once it has been downloaded, and not on the first visit', async () => {
  const replaced = new Map();
  const server = await serve(site, replaced);
  const address = addressOf(server);
  const page = await openPage(session.browser, address, { initScript: recordOffers });
  try {
    await page.evaluate(async () => {
      await navigator.serviceWorker.ready;
      if (!navigator.serviceWorker.controller) {
        await new Promise((resolve) => navigator.serviceWorker.addEventListener('controllerchange', resolve, { once: true }));
      }
    });
    await waitForAnswer(page);
    assert.equal(await page.isHidden('#update'), true, 'the first visit: nothing to offer');
    const worker = fs.readFileSync(path.join(site, 'sw.js'), 'utf8');
    replaced.set('sw.js', worker.replace(/const kCache = '[^']+'/, "const kCache = 'odecompare-offered-build'"));
    await page.reload();
    await page.waitForSelector('#update:not([hidden])', { timeout: 20000 });
    await page.waitForFunction(() => window.odecompareOffers.length > 0);
    assert.deepEqual(await page.evaluate(() => window.odecompareOffers), ['installed']);
    assert.equal(await page.textContent('#update [data-text="updateReady"]'), kTexts.en.updateReady);
    assert.deepEqual(page.problems, []);
  } finally {
    await page.context().close();
    server.close();
  }
});

test('on a phone, at a run\u2019s end the page scrolls no more than it takes to show the status, at the window\u2019s foot', async () => {
  const page = await openPage(session.browser, session.address, kPhone);
  await typeInTerminal(page, ['0', '1', '1', '60', 'N']);
  await waitForEnd(page);
  await page.waitForFunction(() => document.activeElement?.id === 'again');
  const [scrolled, bottom, height] = await page.evaluate(() => new Promise((resolve) => requestAnimationFrame(() => resolve([
    window.scrollY, document.getElementById('status').getBoundingClientRect().bottom, window.innerHeight]))));
  assert.ok(scrolled > 0, 'the status was below the window');
  assert.ok(Math.abs(bottom - height) <= 2, `the status's foot at ${bottom} px in a window of ${height} px`);
  assert.deepEqual(page.problems, []);
  await page.close();
});
