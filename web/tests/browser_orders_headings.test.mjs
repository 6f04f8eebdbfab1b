// The orders' table in a real browser (web/tests/browser_support.mjs), on
// where its headings stand: each method's name over its own two columns
// (its error and its order), the empty corners over m and h and over the
// table's button, in English and in Russian.
import assert from 'node:assert/strict';
import { test } from 'node:test';
import { openPage, useSiteInBrowser } from './browser_support.mjs';

const session = useSiteInBrowser();

// The cells of the table's rows (both rows of headings and the first row
// of the body) with their left and right edges.
const cellsOf = (page) => page.locator('#orders-table').evaluate((table) =>
  [table.tHead.rows[0], table.tHead.rows[1], table.tBodies[0].rows[0]].map((row) => [...row.cells].map((cell) => {
    const r = cell.getBoundingClientRect();
    return { text: cell.textContent.trim(), left: r.left, right: r.right };
  })));

test('the orders\u2019 headings: each method\u2019s name over its error and its order, the corners over the others', async () => {
  for (const locale of ['en-US', 'ru-RU']) {
    const page = await openPage(session.browser, `${session.address}#a=0&b=1&y0=1&m=4&doublings=2`, { locale });
    await page.waitForSelector('#orders[data-state="done"]', { timeout: 60000 });
    const [names, titles, first] = await cellsOf(page);
    assert.equal(titles.length, 9, `${locale}: m, h, an error and an order for each method, the table`);
    assert.equal(first.length, 9, `${locale}: the first row has a cell under each title`);
    // Which titles each cell of the first row stands over: m, h, then the
    // methods' pairs, then the table's column.
    const spans = [[0, 1], [2, 3], [4, 5], [6, 7], [8, 8]];
    assert.equal(names.length, spans.length, locale);
    names.forEach((name, i) => {
      const [from, to] = spans[i];
      const at = `${locale}: "${name.text}" over ${titles[from].text}..${titles[to].text}`;
      assert.ok(Math.abs(name.left - titles[from].left) <= 1 && Math.abs(name.right - titles[to].right) <= 1,
        `${at}: [${name.left}, ${name.right}] for [${titles[from].left}, ${titles[to].right}]`);
    });
    titles.forEach((title, i) => assert.ok(Math.abs(title.left - first[i].left) <= 1 && Math.abs(title.right - first[i].right) <= 1,
      `${locale}: the column of ${title.text}`));
    assert.deepEqual(page.problems, []);
    await page.close();
  }
});
