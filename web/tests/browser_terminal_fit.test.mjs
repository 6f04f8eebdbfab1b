// The page in a real browser (web/tests/browser_support.mjs), on the
// terminal's size at its tallest: it follows the page's layout, which the
// style sheet changes below 700 CSS pixels of width (the phone's): at 700
// and 701 pixels, as at 1000, the terminal has the same font and rows, as
// it has at 698 and 699; and with the field, the buttons and the status
// under it, it fits in the window's height.
import assert from 'node:assert/strict';
import { test } from 'node:test';
import { openPage, typeInTerminal, useSiteInBrowser, waitForEnd } from './browser_support.mjs';

const session = useSiteInBrowser();

// The terminal after a table longer than the window: {rows, fontSize, fits}.
async function tallestTerminal(width, height) {
  const page = await openPage(session.browser, session.address, { viewport: { width, height } });
  await typeInTerminal(page, ['0', '1', '1', '60', 'N']);
  await waitForEnd(page);
  const measures = await page.evaluate(() => {
    const terminal = document.getElementById('terminal').getBoundingClientRect();
    const status = document.getElementById('status').getBoundingClientRect();
    return {
      rows: document.querySelectorAll('#terminal .xterm-rows > div').length,
      fontSize: getComputedStyle(document.querySelector('#terminal .xterm-rows')).fontSize,
      fits: status.bottom - terminal.top <= window.innerHeight,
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
      assert.ok(measure.fits, `${widths[i]} x 800: the terminal, the field, the buttons and the status in the window`);
      assert.ok(measure.rows > 8, `${widths[i]} x 800: ${measure.rows} rows`);
      assert.deepEqual({ rows: measure.rows, fontSize: measure.fontSize }, { rows: measures[0].rows, fontSize: measures[0].fontSize },
        `${widths[i]} against ${widths[0]} pixels wide`);
    });
  }
});
