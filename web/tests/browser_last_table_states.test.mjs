// The last table's view in a real browser (web/tests/browser_support.mjs),
// on what its errors' caption says of a run that did not end normally (a
// run ended by Ctrl-C, a run-time error in the middle of the table), on the
// plot's description of its rows in each language and its legend's swatches,
// and on Run again, which leaves nothing of the last run's numbers.
import assert from 'node:assert/strict';
import { test } from 'node:test';
import { openPage, typeInTerminal, useSiteInBrowser, waitForAnswer, waitForEnd } from './browser_support.mjs';

const session = useSiteInBrowser();

test('a run ended by Ctrl-C: the caption says the row where it was stopped, of how many steps', async () => {
  const page = await openPage(session.browser, session.address);
  await typeInTerminal(page, ['0', '2', '0.5', '3000000']);
  await page.waitForSelector('#last-table[data-rows]');  // rows are arriving
  await page.keyboard.press('Control+C');
  await page.waitForFunction(() => /Ctrl-C/.test(document.getElementById('status').textContent));
  await page.waitForFunction(() => /stopped/.test(document.querySelector('#errors caption')?.textContent ?? ''));
  const caption = await page.textContent('#errors caption');
  const [, steps] = /^At the row where the run was stopped: x = \d+\.\d+, after ([\d,]+) of 3,000,000 steps\.$/.exec(caption) ?? [];
  assert.ok(steps, caption);
  assert.equal(steps.replace(/,/g, ''), await page.getAttribute('#errors', 'data-steps'), caption);
  assert.ok(Number(steps.replace(/,/g, '')) < 3000000, caption);
  assert.deepEqual(page.problems, []);
});

test('a run-time error in the middle of the table: the caption says the last row before it', async () => {
  // From y0 = 1e4920 over [0, 10] in 4 steps the Runge–Kutta sums pass the
  // 80-bit range in the last step: rows x = 0, 2.5, 5 and 7.5 are written.
  const page = await openPage(session.browser, session.address);
  await typeInTerminal(page, ['0', '10', '1e4920', '4']);
  await page.waitForFunction(() => /run-time error/.test(document.getElementById('status').textContent));
  assert.equal(await page.textContent('#errors caption'), 'At the last row before the run-time error: x = 7.5, after 3 of 4 steps.');
  await page.click('#language');
  assert.equal(await page.textContent('#errors caption'), 'В последней строке перед ошибкой выполнения: x = 7.5, после 3 шагов из 4.');
  assert.deepEqual(page.problems, []);
});

test('the plot\u2019s description counts the rows in the page\u2019s language, its legend has a swatch of each line; Run again leaves no numbers of the last run', async () => {
  const page = await openPage(session.browser, session.address);
  await typeInTerminal(page, ['0', '1', '1', '1000', 'N']);
  await waitForEnd(page);
  assert.match(await page.getAttribute('#plot', 'aria-label'), /^Plot of the last table \(1,001 rows\)/);
  // The legend: a swatch beside each name, a line of its own colour, the
  // exact solution's dashed.
  const swatches = await page.locator('#legend li').evaluateAll((items) => items.map((item) => {
    const style = getComputedStyle(item.querySelector('.swatch'));
    return { name: item.textContent, width: parseFloat(style.width), line: parseFloat(style.borderTopWidth),
      style: style.borderTopStyle, colour: style.borderTopColor };
  }));
  assert.deepEqual(swatches.map((swatch) => swatch.name), ['Euler', 'Euler–Cauchy', 'Runge–Kutta', 'exact']);
  for (const swatch of swatches) assert.ok(swatch.width > 10 && swatch.line >= 2 && swatch.style !== 'none', JSON.stringify(swatch));
  assert.equal(new Set(swatches.map((swatch) => swatch.colour)).size, 4, JSON.stringify(swatches));
  assert.deepEqual(swatches.map((swatch) => swatch.style), ['solid', 'solid', 'solid', 'dashed']);
  await page.click('#language');
  assert.match(await page.getAttribute('#plot', 'aria-label'), /^График последней таблицы \(строк: 1[ \u00a0\u202f]001\)/);
  assert.equal(await page.getAttribute('#legend', 'aria-label'), 'Условные обозначения');
  assert.deepEqual(await page.locator('#legend li').allTextContents(), ['Эйлер', 'Эйлер — Коши', 'Рунге — Кутта', 'точное']);
  assert.match(await page.textContent('#errors caption'), /^В последней строке таблицы: x = 1, после 1[ \u00a0\u202f]000 шагов из 1[ \u00a0\u202f]000\.$/);
  assert.ok(await page.isVisible('#errors-note'), 'the note on the marked errors');
  await page.click('#again');
  await waitForAnswer(page);
  assert.equal(await page.locator('#errors tr').count(), 0, 'no errors of the last run');
  assert.equal(await page.isVisible('#errors-note'), false);
  assert.equal(await page.locator('#errors-note').boundingBox(), null, 'the note takes no room either');
  assert.equal(await page.getAttribute('#last-table', 'data-rows'), null);
  assert.deepEqual(page.problems, []);
});

test('a table that ends at its first row: the exact value and the errors there, at x = a, where every method has y0', async () => {
  // A step of 1e4930 over [0, 1e4930]: Euler–Cauchy's slope h·x·y at the
  // end of the step passes the 80-bit range before the second row.
  const page = await openPage(session.browser, session.address);
  await typeInTerminal(page, ['0', '1e4930', '2.5', '1']);
  await page.waitForFunction(() => /run-time error/.test(document.getElementById('status').textContent));
  assert.equal(await page.textContent('#errors caption'), 'At the last row before the run-time error: x = 0, after 0 of 1 steps.');
  const head = await page.locator('#errors thead th').allTextContents();
  assert.deepEqual(head, ['method', 'y', 'error']);
  const rows = await page.locator('#errors tbody tr').evaluateAll((lines) => lines.map((line) =>
    [...line.children].map((cell) => cell.textContent.trim())));
  assert.deepEqual(rows, [['exact solution', '2.500000', ''], ['Euler', '2.500000', '0.000e+00*'],
    ['Euler–Cauchy', '2.500000', '0.000e+00*'], ['Runge–Kutta', '2.500000', '0.000e+00*']]);
  assert.deepEqual(page.problems, []);
});
