// The page in a real browser (web/tests/browser_support.mjs), on the
// terminal's size at its tallest: it follows the page's layout, which the
// style sheet changes below 700 CSS pixels of width (the phone's): at 700
// and 701 pixels, as at 1000, the terminal has the same font and rows, as
// it has at 698 and 699; with the field, the buttons and the status under
// it, it fits in the window's height, and on a phone it takes all of the
// height that they leave.  Below that height it grows
// with the text, whatever else on the page changes or not: two problems'
// dialogue and tables are all on the screen at once.
import assert from 'node:assert/strict';
import { test } from 'node:test';
import {
  openPage, recordScreenAndInput, screenNow, typeInTerminal, useSiteInBrowser, waitForAnswer, waitForEnd,
} from './browser_support.mjs';

const session = useSiteInBrowser();

// The terminal after a table longer than the window: {rows, fontSize, fits}.
async function tallestTerminal(width, height) {
  const page = await openPage(session.browser, session.address, { viewport: { width, height } });
  await typeInTerminal(page, ['0', '1', '1', '60', 'N']);
  await waitForEnd(page);
  const measures = await page.evaluate(() => {
    const terminal = document.getElementById('terminal').getBoundingClientRect();
    const status = document.getElementById('status').getBoundingClientRect();
    const rows = document.querySelectorAll('#terminal .xterm-rows > div').length;
    return {
      rows,
      fontSize: getComputedStyle(document.querySelector('#terminal .xterm-rows')).fontSize,
      rowHeight: terminal.height / rows,
      // From the terminal's top down to the status under it.
      fromTerminal: status.bottom - terminal.top,
    };
  });
  await page.close();
  return measures;
}

test('the terminal at its tallest: the same font and rows across each layout\u2019s widths, and it fits with what is under it', async () => {
  for (const widths of [[700, 701, 1000], [698, 699]]) {
    const measures = [];
    for (const width of widths) measures.push(await tallestTerminal(width, 800));
    measures.forEach((measure, i) => {
      // The terminal and what is under it fit in the window; on a phone,
      // whose screen is short, the terminal takes all the rest of it.
      const used = measure.fromTerminal;
      assert.ok(used <= 800, `${widths[i]} x 800: ${used} px from the terminal's top to the status`);
      if (widths[i] < 700) {
        assert.ok(used > 800 - 2 * measure.rowHeight, `${widths[i]} x 800: ${used} px of the window's 800 used, a row ${measure.rowHeight} px`);
      }
      assert.ok(measure.rows > 8, `${widths[i]} x 800: ${measure.rows} rows`);
      assert.deepEqual({ rows: measure.rows, fontSize: measure.fontSize }, { rows: measures[0].rows, fontSize: measures[0].fontSize },
        `${widths[i]} against ${widths[0]} pixels wide`);
    });
  }
});

test('the terminal grows with the text: two problems\u2019 dialogue and tables on the screen at once', async () => {
  const page = await openPage(session.browser, session.address, { viewport: { width: 1280, height: 1000 }, initScript: recordScreenAndInput });
  // Each problem: 7 lines of dialogue, 9 of its table of two rows, the
  // repeat question: 34 lines, within the 40 rows or so the window holds.
  await typeInTerminal(page, ['0', '1', '1', '1', 'Y', '0', '1', '2', '1']);
  await waitForAnswer(page);
  const { rows, cursor } = await screenNow(page);
  const shown = rows.map((row) => row.trimEnd());
  assert.equal(shown[0], 'Введите граничные точки:', 'the first line of the run');
  assert.equal(shown.filter((row) => row === shown[0]).length, 2, 'both problems\u2019 first lines');
  assert.equal(shown.filter((row) => /^\| 1\.000 \|/.test(row)).length, 2, 'both tables\u2019 last rows');
  assert.equal(cursor.row, 33, 'the repeat question on the 34th row');
  assert.match(shown[cursor.row], /\(Y\/N\)$/);
  await page.close();
});
