// The methods' orders, links that open a problem and the tables as CSV, in
// a real browser (web/tests/browser_support.mjs).  The orders' numbers are
// held to odecompare-study's report for the same problem, run here
// (web/tests/study_report.mjs); the saved transcripts to the native program.
import assert from 'node:assert/strict';
import fs from 'node:fs';
import { after, before, test } from 'node:test';
import {
  accessibilityProblems, addressOf, expectTranscript, kPhone, launch, maskAddress, nativeRun, nativeTranscript, openPage,
  screenshot, serve, site, typeAnswer, waitForEnd,
} from './browser_support.mjs';
import { expectNear, modelRows } from './model_rows.mjs';
import { studyReport } from './study_report.mjs';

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

const kMethods = ['Euler', 'Euler–Cauchy', 'Runge–Kutta'];
const kRussianMethods = ['Эйлер', 'Эйлер — Коши', 'Рунге — Кутта'];
const linkOf = ({ a, b, y0, m, doublings }) =>
  `#a=${encodeURIComponent(a)}&b=${encodeURIComponent(b)}&y0=${encodeURIComponent(y0)}&m=${m}` +
  (doublings === undefined ? '' : `&doublings=${doublings}`);
const waitForOrders = (page, timeout = 60000) =>
  page.waitForSelector('#orders[data-state="done"], #orders[data-state="failed"], #orders[data-state="stopped"]', { timeout });
// The program waits for its next answer and no link is being typed.
const waitForQuestion = (page, timeout = 30000) => page.waitForSelector('body[data-waiting]:not([data-typing])', { timeout });

// The orders' table as the screen shows it: [{m, h, errors, orders}].
const shownRows = (page) => page.locator('#orders-table tbody tr').evaluateAll((rows) => rows.map((row) => {
  const cells = [...row.children].map((cell) => cell.textContent.trim());
  return { m: Number(cells[0]), h: cells[1], errors: [cells[2], cells[4], cells[6]], orders: [cells[3], cells[5], cells[7]] };
}));

// The page's orders against the companion's report: y(b), every row, and
// the numbers of each method's sentence.
async function expectStudy(page, problem, language = 'en') {
  const report = studyReport(problem, language);
  assert.equal(await page.getAttribute('#orders', 'data-state'), 'done', await page.textContent('#orders-status'));
  const caption = await page.textContent('#orders-table caption');
  assert.ok(caption.includes(`y(b) = ${report.exact})`), `${caption} against y(b) = ${report.exact}`);
  const rows = await shownRows(page);
  assert.deepEqual(rows, report.rows, report.text);
  const sentences = await page.locator('#orders-summary li').allTextContents();
  const names = language === 'ru' ? kRussianMethods : kMethods;
  report.summaries.forEach((summary, k) => {
    const sentence = sentences[k];
    assert.ok(sentence.startsWith(`${names[k]}: `), sentence);
    if (summary.order !== null) {
      const said = language === 'ru' ?
        `${summary.order} от m = ${summary.from} к ${summary.to}, ${summary.near ? '' : 'ещё не '}близко к порядку метода ${[1, 2, 4][k]}` :
        `${summary.order} from m = ${summary.from} to ${summary.to}, ${summary.near ? '' : 'not yet '}near its own order ${[1, 2, 4][k]}`;
      assert.ok(sentence.includes(said), `${sentence} | ${summary.block}`);
    } else {
      assert.match(sentence, language === 'ru' ? /порядок не наблюдается|по одному m/ : /no order can be observed|no order from a single m/);
    }
    if (summary.below.length > 0) {
      const list = summary.below.length === 1 ? String(summary.below[0]) :
        `${summary.below.slice(0, -1).join(', ')}${language === 'ru' ? ' и ' : ' and '}${summary.below[summary.below.length - 1]}`;
      assert.ok(sentence.includes(language === 'ru' ? `при m = ${list} погрешность ниже` : `at m = ${list} its error is below`), sentence);
    } else {
      assert.doesNotMatch(sentence, /below|ниже/);
    }
  });
  // The plot: a point of each error, hollow where it is below the table,
  // and a guide of each method's slope.
  const measured = report.rows.flatMap((row) => row.errors).filter((error) => error !== 'n/a');
  assert.equal(await page.locator('#orders-plot circle').count(), measured.length);
  assert.equal(await page.locator('#orders-plot circle.below').count(), measured.filter((error) => error.endsWith('*')).length);
  assert.equal(await page.locator('#orders-plot path.guide').count(),
    [0, 1, 2].filter((k) => report.rows.some((row) => !row.errors[k].endsWith('*'))).length);
  assert.equal(await page.locator('#orders-note').isVisible(), measured.some((error) => error.endsWith('*')));
  return report;
}

async function computeOrders(page, problem) {
  for (const key of ['a', 'b', 'y0', 'm', 'doublings']) await page.fill(`#orders-${key}`, String(problem[key]));
  await page.click('#orders-run');
  await waitForOrders(page);
}

// {problem, what it shows}
const kStudies = [
  { a: '0', b: '2', y0: '1000', m: 8, doublings: 4, shows: 'y0 lifts the errors above the table', shot: 'orders-english.png' },
  { a: '0', b: '1', y0: '1', m: 4, doublings: 4, shows: 'Runge\u2013Kutta below the table from the first m' },
  { a: '1', b: '0', y0: '1', m: 4, doublings: 4, shows: 'b < a: Euler\u2013Cauchy not yet near its order' },
];

for (const { shows, shot, ...problem } of kStudies) {
  test(`the orders of ${problem.a} ${problem.b} ${problem.y0} ${problem.m} with ${problem.doublings} doublings are odecompare-study\u2019s: ${shows}`, async () => {
    const page = await openPage(browser, address);
    await computeOrders(page, problem);
    await expectStudy(page, problem);
    if (shot) {
      await page.locator('#orders').scrollIntoViewIfNeeded();
      await screenshot(page, shot, { fullPage: true });
      assert.deepEqual(await accessibilityProblems(page), [], 'after the orders');
    }
    assert.deepEqual(page.problems, []);
  });
}

test('the orders in Russian: the Russian report\u2019s numbers, the texts in Russian, axe clean', async () => {
  const page = await openPage(browser, address, { locale: 'ru-RU' });
  const problem = { a: '0', b: '1', y0: '1', m: 4, doublings: 4 };
  await computeOrders(page, problem);
  await expectStudy(page, problem, 'ru');
  assert.equal(await page.textContent('#orders-heading'), 'Порядки методов');
  assert.match(await page.textContent('#orders-status'), /^Готово: таблиц 5, строк 129\.$/);
  assert.match(await page.textContent('#orders-table caption'), /^Погрешности при x = b = 1 \(y\(b\) = 1\.64872127070013\)/);
  assert.deepEqual(await page.locator('#orders-legend li').allTextContents(), ['Эйлер', 'Эйлер — Коши', 'Рунге — Кутта',
    'наклон 1', 'наклон 2', 'наклон 4', 'меньше, чем видно в таблице', 'предел таблицы, 100 × 5e-7']);
  await screenshot(page, 'orders-russian.png', { fullPage: true });
  assert.deepEqual(await accessibilityProblems(page), []);
  // The switch: the same numbers, the English words.
  await page.click('#language');
  assert.equal(await page.textContent('#orders-heading'), 'The methods’ orders');
  assert.match(await page.textContent('#orders-status'), /^Done: 5 tables, 129 rows\.$/);
  await expectStudy(page, problem, 'en');
  assert.deepEqual(page.problems, []);
});

test('a link types the README problem into the terminal; its errors are the companion\u2019s first row', async () => {
  const page = await openPage(browser, address + linkOf({ a: '0', b: '1', y0: '1', m: 4 }));
  await waitForQuestion(page);
  // Typed as a student types: each answer after its prompt, then the table,
  // and the program waits at its next question.
  const shown = await page.locator('#terminal .xterm-rows').evaluate((rows) =>
    [...rows.children].map((row) => row.textContent.trimEnd()).filter((line) => line !== ''));
  for (const line of ['a = 0', 'b = 1', 'y0 = y(a) = 1', 'm = 4']) assert.ok(shown.some((row) => row.startsWith(line)), `${line} in\n${shown.join('\n')}`);
  assert.equal(shown[shown.length - 1], 'Сделать еще проверку (Y/N)');
  assert.equal(await page.getAttribute('#last-table', 'data-rows'), '5');
  assert.match(await page.textContent('#status'), /waits for an answer/);
  // One voice: the last table's errors are the orders' first row.
  const [first] = studyReport({ a: '0', b: '1', y0: '1', m: 4, doublings: 0 }).rows;
  const errors = await page.locator('#errors tbody tr td:nth-child(3)').allTextContents();
  assert.deepEqual(errors.slice(1), first.errors);
  assert.ok(await page.locator('#errors-note').isVisible(), 'the note on the mark');
  assert.match(await page.textContent('#errors caption'), /At the table’s last row: x = 1, after 4 of 4 steps\./);
  // The link of the problem is the one it was opened with.
  await page.context().grantPermissions(['clipboard-read', 'clipboard-write'], { origin: address.slice(0, -1) });
  await page.click('#copy-link');
  await page.waitForFunction(() => /Link copied/.test(document.getElementById('save-status').textContent));
  assert.equal(await page.evaluate(() => navigator.clipboard.readText()), `${address}#a=0&b=1&y0=1&m=4`);
  // The orders take the terminal's problem as the program read it.
  await page.click('#orders-take');
  assert.deepEqual(await Promise.all(['a', 'b', 'y0', 'm'].map((key) => page.inputValue(`#orders-${key}`))), ['0', '1', '1', '4']);
  // The student goes on: the transcript is the native one of the same answers.
  await page.locator('#terminal textarea').focus();
  await typeAnswer(page, 'N');
  await expectTranscript(page, ['0', '1', '1', '4', 'N']);
  assert.deepEqual(page.problems, []);
});

test('a link with doublings computes its orders; Copy link gives it back', async () => {
  const problem = { a: '0', b: '2', y0: '1000', m: 8, doublings: 6 };
  const page = await openPage(browser, address + linkOf(problem));
  await waitForOrders(page);
  await expectStudy(page, problem);
  assert.deepEqual(await Promise.all(['a', 'b', 'y0', 'm', 'doublings'].map((key) => page.inputValue(`#orders-${key}`))),
    ['0', '2', '1000', '8', '6']);
  await page.context().grantPermissions(['clipboard-read', 'clipboard-write'], { origin: address.slice(0, -1) });
  await page.click('#orders-link');
  await page.waitForFunction(() => /Link copied/.test(document.getElementById('orders-status').textContent));
  assert.equal(await page.evaluate(() => navigator.clipboard.readText()), address + linkOf(problem));
  assert.deepEqual(page.problems, []);
});

// The page's elements outside the terminal and the screen readers' log,
// which hold the program's text.
const pageElements = (page) => page.evaluate(() => [...document.querySelectorAll('body *')]
  .filter((node) => !node.closest('#terminal, #program-log')).map((node) => node.tagName).join(' '));

test('a link whose values are markup or junk: the program\u2019s report, as text, and no element more', async () => {
  const junk = { a: '<img src=x onerror="window.pwned=1"><b id=junk>1</b>', b: '1', y0: '1', m: 4 };
  const page = await openPage(browser, address + linkOf(junk));
  await waitForEnd(page);
  // The program read the bytes of the value as typed and judged them.
  const expected = nativeRun(Buffer.from(`${junk.a}\n`, 'utf8'));
  const saved = (await page.evaluate(() => document.getElementById('program-log').textContent));
  assert.ok(saved.includes(`a = ${junk.a}`) || (await page.locator('#terminal .xterm-rows').textContent()).includes('<img src=x'),
    'the value shown as text');
  assert.equal(await page.getAttribute('body', 'data-exit-status'), String(expected.status));
  assert.equal(expected.status, 1);
  assert.match((await page.locator('#terminal .xterm-rows').textContent()), /Invalid numeric input/);
  assert.equal(await page.locator('img, #junk').count(), 0);
  assert.equal(await page.evaluate(() => window.pwned), undefined);
  // The same page as for a plain word the program cannot read either.
  const plain = await openPage(browser, address + linkOf({ ...junk, a: 'abc' }));
  await waitForEnd(plain);
  assert.equal(await pageElements(page), await pageElements(plain));
  assert.deepEqual(page.problems, []);

  // In the orders: the program's report under the view, as text.
  const orders = await openPage(browser, address + linkOf({ ...junk, doublings: 2 }));
  await waitForOrders(orders);
  assert.equal(await orders.getAttribute('#orders', 'data-state'), 'failed');
  assert.match(await orders.textContent('#orders-status'), /exit status 1 before its tables/);
  assert.equal(maskAddress(Buffer.from(await orders.textContent('#orders-report'))),
    maskAddress(Buffer.from(nativeRun(Buffer.from(`${junk.a}\n`)).bytes.toString('utf8').replace(/^[^]*?(?=Exception)/, ''))));
  assert.equal(await orders.locator('img, #junk').count(), 0);
  assert.equal(await orders.evaluate(() => window.pwned), undefined);
  assert.equal(await orders.locator('#orders-table tbody tr').count(), 0);
  assert.deepEqual(orders.problems, []);
});

test('Stop in the middle of the orders ends their runs at once; the tables done stay, the next study runs', async () => {
  const page = await openPage(browser, address);
  await page.fill('#orders-doublings', '16');
  const workers = page.workers().length;
  await page.click('#orders-run');
  await page.waitForFunction(() => Number(document.getElementById('orders-table').dataset.rows) >= 8, null, { polling: 20 });
  assert.equal(page.workers().length, workers + 1, 'a worker of its own');
  await page.click('#orders-stop');
  assert.equal(await page.getAttribute('#orders', 'data-state'), 'stopped');
  const status = await page.textContent('#orders-status');
  const [, m, k] = /^Stopped at m = (\d+) \(table (\d+) of 17\)/.exec(status) ?? [];
  assert.ok(m, status);
  assert.equal(Number(m), 8 * 2 ** (Number(k) - 1));
  const rows = await page.getAttribute('#orders-table', 'data-rows');
  assert.ok(Number(rows) >= 8 && Number(rows) < 17, `${rows} tables done`);
  await page.waitForTimeout(500);
  assert.equal(await page.getAttribute('#orders-table', 'data-rows'), rows, 'nothing more comes');
  assert.equal(page.workers().length, workers, 'its worker is gone');
  assert.ok(await page.isDisabled('#orders-stop'));
  assert.ok(await page.locator('#orders-progress').isHidden());
  // The rows done are the companion's.
  const report = studyReport({ a: '0', b: '2', y0: '1000', m: 8, doublings: Number(rows) - 1 });
  assert.deepEqual(await shownRows(page), report.rows);
  // And another study runs.
  await computeOrders(page, { a: '0', b: '1', y0: '1', m: 4, doublings: 1 });
  await expectStudy(page, { a: '0', b: '1', y0: '1', m: 4, doublings: 1 });
  assert.deepEqual(page.problems, []);
});

test('each run\u2019s table opens in the terminal: the same table, the same errors', async () => {
  const page = await openPage(browser, address);
  const problem = { a: '0', b: '1', y0: '1', m: 4, doublings: 2 };
  await computeOrders(page, problem);
  await page.getByRole('button', { name: 'Open the table of m = 16 in the terminal' }).click();
  await waitForQuestion(page);
  assert.equal(await page.getAttribute('#last-table', 'data-rows'), '17');
  const row = (await shownRows(page)).find((entry) => entry.m === 16);
  const errors = await page.locator('#errors tbody tr td:nth-child(3)').allTextContents();
  assert.deepEqual(errors.slice(1), row.errors);
  // The orders stay while the terminal runs.
  assert.equal(await page.locator('#orders-table tbody tr').count(), 3);
  await page.locator('#terminal textarea').focus();
  await typeAnswer(page, 'N');
  await expectTranscript(page, ['0', '1', '1', '16', 'N']);
  assert.deepEqual(page.problems, []);
});

test('the orders on a phone, by the keyboard alone: they fit, scroll sideways, axe clean', async () => {
  const page = await openPage(browser, address, { ...kPhone, locale: 'ru-RU' });
  await page.focus('#orders-a');
  for (const value of ['0', '2', '1000', '8', '4']) {
    await page.keyboard.press('Control+A');
    await page.keyboard.type(value);
    await page.keyboard.press('Tab');
  }
  assert.equal(await page.evaluate(() => document.activeElement.id), 'orders-run');
  await page.keyboard.press('Enter');
  await waitForOrders(page);
  await expectStudy(page, { a: '0', b: '2', y0: '1000', m: 8, doublings: 4 }, 'ru');
  const plot = await page.locator('#orders-plot svg').boundingBox();
  assert.ok(plot.x >= 0 && plot.x + plot.width <= 390, `the plot fits: ${plot.x} + ${plot.width}`);
  const fontSize = await page.evaluate(() => parseFloat(getComputedStyle(document.querySelector('#orders-plot .tick')).fontSize));
  assert.ok(fontSize >= 12, `the plot's text: ${fontSize} px`);
  const region = await page.evaluate(() => {
    const box = document.querySelector('.table-scroll');
    return { scroll: box.scrollWidth, client: box.clientWidth, right: box.getBoundingClientRect().right };
  });
  assert.ok(region.right <= 390, 'the table\u2019s region fits the screen');
  assert.ok(region.scroll > region.client, 'and scrolls sideways');
  // The region takes the focus, so that the keyboard scrolls it.
  await page.focus('.table-scroll');
  await page.keyboard.press('ArrowRight');
  await screenshot(page, 'orders-phone-russian.png', { fullPage: true });
  // What goes past the edges of the regions that scroll sideways leaves
  // axe unable to judge its contrast: it is judged whole on the desktop.
  assert.deepEqual(await accessibilityProblems(page, ['#terminal .xterm-rows', '.table-scroll']), []);
  assert.deepEqual(page.problems, []);
});

// A CSV file's lines, split into fields (no field here has a comma).
const csvLines = (bytes) => bytes.toString('utf8').split('\r\n').slice(0, -1).map((line) => line.split(','));

async function savedFile(page, selector) {
  const [download] = await Promise.all([page.waitForEvent('download'), page.click(selector)]);
  return { name: download.suggestedFilename(), bytes: fs.readFileSync(await download.path()) };
}

test('Save table (CSV): every row with its node, the exact value and the errors; the orders too', async () => {
  for (const { a, b, y0, m } of [{ a: '0', b: '1', y0: '1', m: 4 }, { a: '0', b: '0.3333', y0: '1', m: 10 }, { a: '1', b: '0', y0: '-2.5', m: 4 }]) {
    const page = await openPage(browser, address + linkOf({ a, b, y0, m }));
    await waitForQuestion(page);
    const { name, bytes } = await savedFile(page, '#save-table');
    assert.equal(name, 'odecompare-table.csv');
    const lines = csvLines(bytes);
    assert.deepEqual(lines[0], ['x', 'euler', 'euler_cauchy', 'runge_kutta', 'exact', 'error_euler', 'error_euler_cauchy', 'error_runge_kutta']);
    assert.equal(lines.length, m + 2);
    const model = modelRows(`${a}\n${b}\n${y0}\n${m}\nN\n`, m);
    lines.slice(1).forEach((fields, i) => {
      const which = `${a} ${b} ${y0} ${m}, row ${i}`;
      const wanted = model[i];
      expectNear(fields[0], wanted.x, 21, `${which}: x`);
      assert.deepEqual(fields.slice(1, 4), wanted.methods.map((method) => method.cell), which);
      expectNear(fields[4], wanted.exact, 17, `${which}: the exact value`);
      assert.deepEqual(fields.slice(5), wanted.methods.map((method) => method.errorText), which);
    });
    assert.match(await page.textContent('#save-status'), new RegExp(`Saved as CSV: ${m + 1} rows\\.`));
    // The last row's errors are those beside the table.
    const errors = await page.locator('#errors tbody tr td:nth-child(3)').allTextContents();
    assert.deepEqual(lines[m + 1].slice(5), errors.slice(1).map((error) => error.replace('*', '')));
    await page.context().close();
  }

  const page = await openPage(browser, address);
  await computeOrders(page, { a: '0', b: '2', y0: '1000', m: 8, doublings: 4 });
  const orders = await savedFile(page, '#orders-save');
  assert.equal(orders.name, 'odecompare-orders.csv');
  const [header, ...rows] = csvLines(orders.bytes);
  assert.deepEqual(header, ['m', 'h', 'euler_error', 'euler_below_table', 'euler_order', 'euler_cauchy_error',
    'euler_cauchy_below_table', 'euler_cauchy_order', 'runge_kutta_error', 'runge_kutta_below_table', 'runge_kutta_order']);
  const shown = await shownRows(page);
  assert.deepEqual(rows.map((fields) => [Number(fields[0]), [fields[2], fields[5], fields[8]], [fields[4], fields[7], fields[10]]]),
    shown.map((row) => [row.m, row.errors.map((error) => error.replace('*', '')), row.orders.map((order) => (order === '-' ? '' : order))]));
  assert.deepEqual(rows.map((fields) => [fields[3], fields[6], fields[9]]),
    shown.map((row) => row.errors.map((error) => (error.endsWith('*') ? '1' : '0'))));
  assert.deepEqual(rows.map((fields) => fields[1]), ['0.25', '0.125', '0.0625', '0.03125', '0.015625']);
  assert.deepEqual(page.problems, []);
});

// Each saved file says what it is, as the browser hands it over: the
// transcript plain text in UTF-8, the tables CSV in UTF-8.  (The file's
// type is read back from its own address, which the page's policy keeps
// the page itself from fetching; this page goes without the policy.)
test('the saved files\u2019 types: the transcript text/plain, the tables text/csv, both in UTF-8', async () => {
  const problem = { a: '0', b: '1', y0: '1', m: 4 };
  const page = await openPage(browser, address + linkOf(problem), { bypassCSP: true });
  const typeOf = async (selector) => {
    const [download] = await Promise.all([page.waitForEvent('download'), page.click(selector)]);
    return page.evaluate(async (url) => (await fetch(url)).headers.get('content-type'), download.url());
  };
  await waitForQuestion(page);  // the problem's table in the terminal, at the question after it
  assert.match(await typeOf('#save'), /^text\/plain;\s*charset=utf-8$/i, 'the transcript');
  assert.match(await typeOf('#save-table'), /^text\/csv;\s*charset=utf-8$/i, 'the table');
  await page.evaluate((hash) => { window.location.hash = hash; }, linkOf({ ...problem, doublings: 2 }).replace(/^[^#]*/, ''));
  await waitForOrders(page);
  assert.match(await typeOf('#orders-save'), /^text\/csv;\s*charset=utf-8$/i, 'the orders');
  assert.deepEqual(page.problems, []);
  await page.context().close();
});
