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

// The axes' names as laid out: {x, y} each with its text and box, and the
// boxes of the drawing and of the ticks' labels below it and at its left.
const axes = (page) => page.locator('#orders .error-plot').evaluate((box) => {
  const rect = (element) => {
    const r = element.getBoundingClientRect();
    return { left: r.left, right: r.right, top: r.top, bottom: r.bottom, width: r.width, height: r.height };
  };
  // The ticks' labels are powers of ten (10⁻², 5·10⁻³); the names are words.
  const spans = [...box.querySelectorAll('span')];
  const isNumber = (span) => !/\p{L}/u.test(span.textContent);
  const names = spans.filter((span) => !isNumber(span)).map((span) => ({ text: span.textContent, ...rect(span) }));
  const ticks = (align) => spans.filter((span) => isNumber(span) && span.dataset.align === align).map(rect);
  return { names, drawing: rect(box.querySelector('svg')), below: ticks('below'), left: ticks('left') };
});

test('the plot of the errors names its axes: the step centred under its ticks, the error upright at the left of its own', async () => {
  for (const locale of ['en-US', 'ru-RU']) {
    const page = await openPage(session.browser, `${session.address}#a=0&b=1&y0=1&m=4&doublings=4`, { locale });
    await page.waitForSelector('#orders[data-state="done"]', { timeout: 60000 });
    const { names, drawing, below, left } = await axes(page);
    // The errors at x = b against the step |h|.
    assert.equal(names.length, 2, locale);
    const [x, y] = names;
    assert.match(x.text, /\|h\|/, locale);
    assert.match(y.text, /x = b/, locale);
    const middle = (a, b) => (a + b) / 2;
    // The step's name: across, under the drawing and its ticks' labels, centred on the drawing.
    assert.ok(x.width > x.height, `${locale}: the step's name reads across: ${JSON.stringify(x)}`);
    assert.ok(x.top >= Math.max(drawing.bottom, ...below.map((tick) => tick.bottom)), `${locale}: the step's name under the ticks`);
    assert.ok(Math.abs(middle(x.left, x.right) - middle(drawing.left, drawing.right)) <= 1, `${locale}: the step's name centred`);
    // The error's name: upright, left of the drawing and of its ticks' labels, centred on the drawing's height.
    assert.ok(y.height > 3 * y.width, `${locale}: the error's name reads upwards: ${JSON.stringify(y)}`);
    assert.ok(y.right <= Math.min(drawing.left, ...left.map((tick) => tick.left)), `${locale}: the error's name left of the ticks`);
    assert.ok(Math.abs(middle(y.top, y.bottom) - middle(drawing.top, drawing.bottom)) <= 1, `${locale}: the error's name centred`);
    assert.deepEqual(page.problems, []);
    await page.close();
  }
});
