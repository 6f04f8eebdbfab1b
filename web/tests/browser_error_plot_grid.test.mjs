// The orders' plot of the errors in a real browser (web/tests/
// browser_support.mjs), on its grid: each tick's label has its grid line,
// across the whole drawing, through the label's middle (the step's labels
// below the drawing, the error's at its left), and there is no other.
import assert from 'node:assert/strict';
import { test } from 'node:test';
import { openPage, useSiteInBrowser } from './browser_support.mjs';

const session = useSiteInBrowser();

// The drawing's rectangle, its grid lines (in the drawing's own units,
// which are the page's pixels) and its ticks' labels, as laid out.
const grid = (page) => page.locator('#orders .error-plot').evaluate((box) => {
  const svg = box.querySelector('svg');
  const r = svg.getBoundingClientRect();
  const number = (element, name) => Number(element.getAttribute(name));
  return {
    drawing: { left: r.left, top: r.top, width: number(svg, 'width'), height: number(svg, 'height') },
    lines: [...svg.querySelectorAll('line.grid')].map((line) =>
      Object.fromEntries(['x1', 'x2', 'y1', 'y2'].map((name) => [name, line.hasAttribute(name) ? number(line, name) : null]))),
    ticks: [...box.querySelectorAll('span.tick')].map((span) => {
      const s = span.getBoundingClientRect();
      return { text: span.textContent, align: span.dataset.align, x: (s.left + s.right) / 2, y: (s.top + s.bottom) / 2 };
    }),
  };
});

test('the plot of the errors has a grid line through each tick\u2019s label, across the drawing, and no other', async () => {
  for (const link of ['#a=0&b=1&y0=1&m=4&doublings=4', '#a=0&b=2&y0=1000&m=8&doublings=6']) {
    const page = await openPage(session.browser, `${session.address}${link}`);
    await page.waitForSelector('#orders[data-state="done"]', { timeout: 60000 });
    const { drawing, lines, ticks } = await grid(page);
    const vertical = lines.filter((line) => line.x1 !== null && line.x1 === line.x2);
    const horizontal = lines.filter((line) => line.y1 !== null && line.y1 === line.y2);
    const below = ticks.filter((tick) => tick.align === 'below');
    const left = ticks.filter((tick) => tick.align === 'left');
    assert.ok(below.length >= 2 && left.length >= 2, `${link}: ${below.length} ticks below, ${left.length} at the left`);
    assert.equal(vertical.length + horizontal.length, lines.length, `${link}: every grid line is vertical or horizontal`);
    assert.equal(vertical.length, below.length, `${link}: a vertical line for each step\u2019s tick`);
    assert.equal(horizontal.length, left.length, `${link}: a horizontal line for each error\u2019s tick`);
    for (const tick of below) {
      const through = vertical.filter((line) => Math.abs(drawing.left + line.x1 - tick.x) <= 1);
      assert.equal(through.length, 1, `${link}: the line of ${tick.text} at x = ${tick.x}`);
      assert.deepEqual([through[0].y1, through[0].y2], [0, drawing.height], `${link}: ${tick.text}`);
    }
    for (const tick of left) {
      const through = horizontal.filter((line) => Math.abs(drawing.top + line.y1 - tick.y) <= 1);
      assert.equal(through.length, 1, `${link}: the line of ${tick.text} at y = ${tick.y}`);
      assert.deepEqual([through[0].x1, through[0].x2], [0, drawing.width], `${link}: ${tick.text}`);
    }
    assert.deepEqual(page.problems, []);
    await page.close();
  }
});
