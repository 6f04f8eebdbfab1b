// The orders' plot of the errors against the step, as the screen shows it,
// at a desktop's and a phone's width and in a narrow window: the picture
// keeps its proportions (six tenths of its width, from 240 to 420 pixels
// high, and never narrower than 260: a narrower window scrolls it), its
// drawing lies in it, its frame is whole inside the drawing, every mark of
// an error lies inside the frame, and each text of the plot (ticks, axis
// names) lies inside the picture, beside the drawing and never over it;
// the legend has a swatch for each kind of line and mark.
import assert from 'node:assert/strict';
import { before, test } from 'node:test';
import { kDesktop, kPhone, openPage, useSiteInBrowser } from './browser_support.mjs';

const session = useSiteInBrowser();

// The plot's geometry as laid out: the box, the SVG, the frame, the marks
// and the labels' rectangles.
const geometry = (page) => page.locator('#orders .error-plot').evaluate((box) => {
  const rect = (element) => {
    const r = element.getBoundingClientRect();
    return { left: r.left, top: r.top, right: r.right, bottom: r.bottom, width: r.width, height: r.height };
  };
  const svg = box.querySelector('svg');
  const frame = svg.querySelector('rect.frame');
  const number = (element, name) => Number(element.getAttribute(name));
  return {
    box: rect(box),
    drawing: rect(svg),
    svg: { width: number(svg, 'width'), height: number(svg, 'height') },
    frame: { x: number(frame, 'x'), y: number(frame, 'y'), width: number(frame, 'width'), height: number(frame, 'height') },
    marks: [...svg.querySelectorAll('circle')].map((circle) => ({
      cx: number(circle, 'cx'), cy: number(circle, 'cy'), below: circle.classList.contains('below'),
      fill: getComputedStyle(circle).fill, stroke: getComputedStyle(circle).stroke,
    })),
    labels: [...box.querySelectorAll('span')].map((span) => ({ text: span.textContent, kind: span.className, align: span.dataset.align, ...rect(span) })),
    limit: svg.querySelector('path.limit')?.getAttribute('d') ?? null,
  };
});

const kNarrow = { viewport: { width: 240, height: 700 } };
for (const [device, options] of [['a desktop', kDesktop], ['a phone', kPhone], ['a narrow window', kNarrow]]) {
  test(`the plot of the errors on ${device}: its size, its frame, its marks and its texts inside it`, async () => {
    const page = await openPage(session.browser, `${session.address}#a=0&b=1&y0=1&m=4&doublings=4`, options);
    await page.waitForSelector('#orders[data-state="done"]', { timeout: 60000 });
    const { box, drawing, svg, frame, marks, labels, limit } = await geometry(page);
    assert.ok(box.width >= 260, `the plot is ${box.width} px wide`);
    const expectedHeight = Math.round(Math.min(Math.max(box.width * 0.6, 240), 420));
    assert.ok(Math.abs(box.height - expectedHeight) <= 1, `the plot is ${box.height} px high, ${box.width} px wide`);
    assert.ok(drawing.left >= box.left && drawing.top >= box.top && drawing.right <= box.right && drawing.bottom <= box.bottom,
      `the drawing ${JSON.stringify(drawing)} inside the plot ${JSON.stringify(box)}`);
    assert.ok(frame.x >= 0 && frame.y >= 0, `the frame at ${frame.x}, ${frame.y}`);
    assert.ok(frame.x + frame.width <= svg.width && frame.y + frame.height <= svg.height,
      `the frame ${JSON.stringify(frame)} in a drawing of ${svg.width} x ${svg.height}`);
    assert.ok(frame.x + frame.width >= svg.width - 1 && frame.y + frame.height >= svg.height - 1, 'the frame is the drawing\u2019s edge');
    assert.equal(marks.length, 15, 'three methods\u2019 errors in five tables');
    for (const { cx, cy } of marks) {
      assert.ok(cx >= 0 && cx <= svg.width && cy >= 0 && cy <= svg.height, `a mark at ${cx}, ${cy}`);
    }
    // Runge–Kutta's errors are below what the table shows: hollow marks
    // (white inside), the others filled with their line's colour.
    assert.ok(marks.some((mark) => mark.below) && marks.some((mark) => !mark.below), 'hollow and filled marks');
    for (const { below, fill, stroke } of marks) {
      assert.equal(fill, below ? 'rgb(255, 255, 255)' : stroke, `a ${below ? 'hollow' : 'filled'} mark drawn ${stroke}`);
    }
    // Both axes have their ticks' labels: the step's below the drawing, the
    // error's at its left.
    const ticks = (align) => labels.filter((label) => label.kind === 'tick' && label.align === align).length;
    assert.ok(ticks('below') >= 2 && ticks('left') >= 2, `${ticks('below')} ticks below, ${ticks('left')} at the left`);
    // The table's limit is drawn through each table's step, from the first
    // to the last (a line across the whole drawing only for a single table).
    const limitXs = [...limit.matchAll(/[ML](-?[\d.]+) /g)].map((match) => Number(match[1]));
    const steps = [...new Set(marks.map(({ cx }) => cx))].sort((p, q) => p - q);
    assert.deepEqual([...limitXs].sort((p, q) => p - q), steps, `the limit ${limit}`);
    for (const label of labels) {
      assert.ok(label.left >= box.left - 0.5 && label.right <= box.right + 0.5 && label.top >= box.top - 0.5 && label.bottom <= box.bottom + 0.5,
        `${label.text} at ${JSON.stringify(label)} outside ${JSON.stringify(box)}`);
      const over = label.left < drawing.right - 0.5 && label.right > drawing.left + 0.5 &&
        label.top < drawing.bottom - 0.5 && label.bottom > drawing.top + 0.5;
      assert.ok(!over, `${label.text} at ${JSON.stringify(label)} over the drawing ${JSON.stringify(drawing)}`);
    }
    // The legend: a swatch of each method's line, each guide, the hollow
    // mark and the limit, before its text.
    const swatches = await page.locator('#orders-legend li .swatch').evaluateAll((spans) =>
      spans.map((span) => [...span.classList].filter((name) => name !== 'swatch').join(' ')));
    assert.deepEqual(swatches, ['swatch-0', 'swatch-1', 'swatch-2', 'swatch-guide-0', 'swatch-guide-1', 'swatch-guide-2',
      'swatch-below', 'swatch-limit']);
    assert.deepEqual(page.problems, []);
  });
}

// The orders' table's two rows of headings as the screen shows them: the
// methods over their pairs of columns (the corners empty), then each
// column's name.
test('the orders\u2019 table\u2019s headings, in English and in Russian', async () => {
  for (const [locale, names, titles] of [
    ['en-US', ['', 'Euler', 'Euler\u2013Cauchy', 'Runge\u2013Kutta', ''], ['m', 'h', 'error', 'order', 'error', 'order', 'error', 'order', 'table']],
    ['ru-RU', ['', 'Эйлер', 'Эйлер — Коши', 'Рунге — Кутта', ''], ['m', 'h', 'погрешность', 'порядок', 'погрешность', 'порядок', 'погрешность', 'порядок', 'таблица']],
  ]) {
    const page = await openPage(session.browser, `${session.address}#a=0&b=1&y0=1&m=4&doublings=2`, { locale });
    await page.waitForSelector('#orders[data-state="done"]', { timeout: 60000 });
    const headings = await page.locator('#orders-table thead tr').evaluateAll((rows) =>
      rows.map((row) => [...row.children].map((cell) => cell.textContent.trim())));
    assert.deepEqual(headings, [names, titles], locale);
    assert.deepEqual(page.problems, []);
  }
});
