// The plot of the errors (web/error_plot.js) in a real browser (web/tests/
// browser_support.mjs), drawn from models made here, at the edges of what
// the orders give it: every mark, line and guide where the ticks' labels
// say its step and error are (each axis read from its labels: a tick
// 10^k or f·10^k at its log), the methods' lines through their marks in
// the steps' order, each guide of its order's slope through its point from
// edge to edge, the table's limit through its points (across the whole
// drawing for one table); an error of 0, or a step of none, drawn nowhere;
// one table, equal errors, errors near 10^±4900 and over ten thousand
// decades; cleared, redrawn at another width, and named again.
import assert from 'node:assert/strict';
import { test } from 'node:test';
import { openPage, useSiteInBrowser } from './browser_support.mjs';

const session = useSiteInBrowser();

const kColours = ['#c0392b', '#1e8449', '#2471a3'];

// In the page: draws each model into a new container `width` pixels wide
// (in its own steps: draw, then the calls after) and reads back what is
// drawn.
async function drawn(page, width, model, after = []) {
  return page.evaluate(async ({ width, model, after }) => {
    const { createErrorPlot } = await import('./error_plot.js');
    const revive = (v) => (v === 'Infinity' ? Infinity : v === '-Infinity' ? -Infinity : v === 'NaN' ? NaN : v);
    const fix = (m) => ({
      points: m.points.map((p) => ({ logH: revive(p.logH), limit: revive(p.limit),
        errors: p.errors.map((e) => e && { log: revive(e.log), below: e.below }) })),
      guides: m.guides,
    });
    const container = document.createElement('div');
    container.style.width = `${width}px`;
    document.body.append(container);
    const plot = createErrorPlot(container, { x: 'step', y: 'error' });
    plot.draw(fix(model));
    for (const [call, argument] of after) {
      if (call === 'width') container.style.width = `${argument}px`;
      else plot[call](argument);
    }
    const box = container.querySelector('.error-plot');
    if (box === null) return { empty: container.childElementCount === 0 };
    const svg = box.querySelector('svg');
    const number = (element, name) => Number(element.getAttribute(name));
    const result = {
      width: parseFloat(box.style.width),
      svg: { left: parseFloat(svg.style.left), top: parseFloat(svg.style.top), width: number(svg, 'width'), height: number(svg, 'height') },
      paths: [...svg.querySelectorAll('path')].map((path) => ({ kind: path.getAttribute('class'), stroke: path.getAttribute('stroke'), d: path.getAttribute('d') })),
      marks: [...svg.querySelectorAll('circle')].map((circle) => ({
        cx: number(circle, 'cx'), cy: number(circle, 'cy'), r: number(circle, 'r'), stroke: circle.getAttribute('stroke'),
        fill: circle.getAttribute('fill'), kind: circle.getAttribute('class'),
      })),
      spans: [...box.querySelectorAll('span')].map((span) => ({
        text: span.textContent, kind: span.className, align: span.dataset.align, left: parseFloat(span.style.left), top: parseFloat(span.style.top),
      })),
    };
    container.remove();
    return result;
  }, { width, model, after });
}

// A tick's label (10⁻³, 2·10⁴⁹⁰⁰) as its log10.
const kSuperscripts = '⁰¹²³⁴⁵⁶⁷⁸⁹';
function labelLog(text) {
  const match = /^(?:([25])·)?10([⁻]?)([⁰-⁹¹²³]+)$/u.exec(text);
  assert.ok(match, `a tick's label ${text}`);
  const power = Number([...match[3]].map((c) => kSuperscripts.indexOf(c)).join(''));
  return (match[2] ? -power : power) + (match[1] ? Math.log10(Number(match[1])) : 0);
}

// An axis as its labels tell it: log -> pixel of the drawing, by the first
// and last tick, the step's growing rightwards, the error's upwards.  Where fewer than two are drawn, the values must be all
// one, drawn in the middle of the axis's `length`; `scaled` says which.
function axisOf(ticks, along, values, length, upwards) {
  if (ticks.length >= 2) {
    const [first, last] = [ticks[0], ticks.at(-1)];
    const slope = (along(last) - along(first)) / (labelLog(last.text) - labelLog(first.text));
    assert.ok(upwards ? slope < 0 : slope > 0, `the ticks ${ticks.map((tick) => tick.text)} run ${upwards ? 'up' : 'right'}`);
    return { scaled: true, place: (log) => along(first) + (log - labelLog(first.text)) * slope };
  }
  assert.ok(values.length > 0 && values.every((v) => v === values[0]), `one tick or none for the values ${values}`);
  return { scaled: false, place: () => length / 2 };
}

// The points of a path's d, [[x, y]...], and whether it is one line (M, then Ls).
function pathPoints(d) {
  const parts = [...d.matchAll(/([ML])(-?[\d.]+) (-?[\d.]+)/g)];
  assert.equal(parts.map((part) => part[0]).join(' '), d, `the path ${d}`);
  assert.deepEqual(parts.map((part) => part[1]), parts.map((_, i) => (i === 0 ? 'M' : 'L')), `the path ${d} is one line`);
  return parts.map((part) => [Number(part[2]), Number(part[3])]);
}

// What the plot should show of a model: each method's marks, in order,
// the guides and the limit, checked against the axes its labels tell.
function checkPicture(at, picture, model) {
  const { svg, spans, marks, paths } = picture;
  const below = spans.filter((span) => span.kind === 'tick' && span.align === 'below');
  const left = spans.filter((span) => span.kind === 'tick' && span.align === 'left');
  const finite = (values) => values.filter((v) => v !== null && Number.isFinite(v));
  const xAxis = axisOf(below, (span) => span.left - svg.left, finite(model.points.map((p) => p.logH)), svg.width, false);
  const yAxis = axisOf(left, (span) => span.top - svg.top,
    finite(model.points.flatMap((p) => [...p.errors.map((error) => error?.log ?? null), p.limit])), svg.height, true);
  const px = xAxis.place;
  const py = yAxis.place;
  const near = (p, q, what) => assert.ok(Math.abs(p - q) <= 0.11, `${at}: ${what}: ${p} for ${q}`);
  // About a tick every 60 pixels across and every 30 up: decades, or 2 and
  // 5 times them where fewer than two decades are drawn.
  for (const [axis, ticks, most] of [['x', below, Math.floor(svg.width / 60)], ['y', left, Math.floor(svg.height / 30)]]) {
    const texts = ticks.map((tick) => tick.text);
    assert.ok(ticks.length <= Math.max(most, 2) + 2, `${at}: ${ticks.length} ticks on ${axis} for ${most}: ${texts.slice(0, 20)}`);
    const decades = texts.filter((text) => !text.includes('\u00b7'));
    if (decades.length >= 2) assert.deepEqual(texts, decades, `${at}: the ticks on ${axis}`);
  }
  // Every tick inside the drawing.
  for (const span of below) assert.ok(span.left >= svg.left - 0.05 && span.left <= svg.left + svg.width + 0.05, `${at}: ${span.text} at ${span.left}`);
  for (const span of left) assert.ok(span.top >= svg.top - 0.05 && span.top <= svg.top + svg.height + 0.05, `${at}: ${span.text} at ${span.top}`);

  const expectedMarks = [];
  const lines = [];
  for (let k = 0; k < 3; ++k) {
    const shown = model.points.filter((p) => p.errors[k] && Number.isFinite(p.errors[k].log) && Number.isFinite(p.logH));
    for (const p of shown) expectedMarks.push({ k, x: px(p.logH), y: py(p.errors[k].log), below: p.errors[k].below });
    if (shown.length > 1) lines.push({ k, points: shown.map((p) => [px(p.logH), py(p.errors[k].log)]) });
  }
  assert.equal(marks.length, expectedMarks.length, `${at}: the marks`);
  marks.forEach((mark, i) => {
    const { k, x, y, below: hollow } = expectedMarks[i];
    near(mark.cx, x, `mark ${i} (method ${k}) x`);
    near(mark.cy, y, `mark ${i} (method ${k}) y`);
    assert.equal(mark.stroke, kColours[k], `${at}: mark ${i}`);
    assert.deepEqual([mark.fill, mark.kind], hollow ? ['#ffffff', 'below'] : [kColours[k], 'shown'], `${at}: mark ${i}`);
    assert.ok(mark.r >= 3 && mark.r <= 5, `${at}: mark ${i} of radius ${mark.r}`);
  });

  const errorLines = paths.filter((path) => path.kind === 'errors');
  assert.deepEqual(errorLines.map((path) => path.stroke), lines.map(({ k }) => kColours[k]), `${at}: the methods' lines`);
  errorLines.forEach((path, i) => {
    const points = pathPoints(path.d);
    assert.equal(points.length, lines[i].points.length, `${at}: ${path.d}`);
    points.forEach(([x, y], j) => {
      near(x, lines[i].points[j][0], `line ${i}, point ${j} x`);
      near(y, lines[i].points[j][1], `line ${i}, point ${j} y`);
    });
  });

  const guides = paths.filter((path) => path.kind === 'guide');
  assert.deepEqual(guides.map((path) => path.stroke), model.guides.map(({ method }) => kColours[method]), `${at}: the guides`);
  guides.forEach((path, i) => {
    const { order, logH, logE } = model.guides[i];
    const points = pathPoints(path.d);
    assert.equal(points.length, 2, `${at}: guide ${i}`);
    const [[xa, ya], [xb, yb]] = points;
    near(xa, 0, `guide ${i} from the left edge`);
    near(xb, svg.width, `guide ${i} to the right edge`);
    // Its points on the line of slope `order` through (logH, logE), in the axes' logs.
    if (xAxis.scaled && yAxis.scaled) for (const [x, y] of points) {
      const log = logH + ((x - px(logH)) / (px(logH + 1) - px(logH)));
      assert.ok(Math.abs(y - py(logE + order * (log - logH))) <= 0.2, `${at}: guide ${i} at ${x}: ${y}`);
    }
    assert.ok(Number.isFinite(ya) && Number.isFinite(yb), `${at}: guide ${i}`);
  });

  const limits = paths.filter((path) => path.kind === 'limit');
  const limited = model.points.filter((p) => p.limit !== null && Number.isFinite(p.limit));
  if (limited.length === 0) {
    assert.ok(limits.every((path) => path.d === ''), `${at}: no limit drawn`);
  } else {
    assert.equal(limits.length, 1, `${at}: the limit`);
    const points = pathPoints(limits[0].d);
    const expected = limited.length === 1 ? [[0, py(limited[0].limit)], [svg.width, py(limited[0].limit)]]
      : limited.map((p) => [px(p.logH), py(p.limit)]);
    assert.equal(points.length, expected.length, `${at}: ${limits[0].d}`);
    points.forEach(([x, y], j) => {
      near(x, expected[j][0], `limit point ${j} x`);
      near(y, expected[j][1], `limit point ${j} y`);
    });
  }
}

const e = (log, below = false) => ({ log, below });

// {name, width, model}: points of the errors at their steps (logs).
const kModels = [
  {
    name: 'four tables, each method of its order, Runge\u2013Kutta below the limit at the finest',
    model: {
      points: [
        { logH: -1, errors: [e(-2), e(-3), e(-5)], limit: -6.3 },
        { logH: -1.30103, errors: [e(-2.30103), e(-3.60206), e(-6.20412)], limit: -6.3 },
        { logH: -1.60206, errors: [e(-2.60206), e(-4.20412), e(-7.40824, true)], limit: -6.3 },
        { logH: -1.90309, errors: [e(-2.90309), e(-4.80618), e(-8.61236, true)], limit: -6.3 },
      ],
      guides: [{ method: 0, order: 1, logH: -1, logE: -2 }, { method: 1, order: 2, logH: -1, logE: -3 }, { method: 2, order: 4, logH: -1.30103, logE: -6.20412 }],
    },
  },
  {
    name: 'one table: marks, no lines, the limit across',
    model: {
      points: [{ logH: -0.5, errors: [e(-1.2), e(-2.7), e(-4.9)], limit: -6.3 }],
      guides: [{ method: 0, order: 1, logH: -0.5, logE: -1.2 }],
    },
  },
  {
    name: 'errors of 0 and a step of none, drawn nowhere; errors equal at every step',
    model: {
      points: [
        { logH: 0, errors: [e(-3), e('-Infinity', true), e(-3)], limit: null },
        { logH: -0.30103, errors: [e(-3), null, e(-3)], limit: null },
        { logH: 'NaN', errors: [e(-3), e(-3), e(-3)], limit: null },
        { logH: -0.60206, errors: [e(-3), e('-Infinity', true), e(-3)], limit: null },
      ],
      guides: [],
    },
  },
  {
    name: 'errors near 10^-4900 and 10^4900, over ten thousand decades',
    model: {
      points: [
        { logH: 4000.5, errors: [e(4900.2), e(-4900.7, true), e(-4950.1, true)], limit: -4938 },
        { logH: 3000.5, errors: [e(4899.6), e(-4903.3, true), e(-5100.4, true)], limit: -4938 },
      ],
      guides: [{ method: 0, order: 1, logH: 4000.5, logE: 4900.2 }],
    },
  },
  {
    name: 'a step near 10^-4900',
    model: {
      points: [
        { logH: -4899.8, errors: [e(-4899.5), e(-4900.9), e(-4902.6)], limit: -4901 },
        { logH: -4900.4, errors: [e(-4900.1), e(-4902.1), e(-4905, true)], limit: -4901 },
      ],
      guides: [{ method: 2, order: 4, logH: -4899.8, logE: -4902.6 }],
    },
  },
];

for (const { name, model } of kModels) {
  test(`the plot of the errors, each thing where its labels say: ${name}`, async () => {
    const page = await openPage(session.browser, session.address);
    for (const width of [700, 300]) checkPicture(`${name}, ${width} px`, await drawn(page, width, model), model);
    assert.deepEqual(page.problems, []);
    await page.close();
  });
}

test('the plot of the errors: cleared, drawn again at its new width, named again', async () => {
  const page = await openPage(session.browser, session.address);
  const { model } = kModels[0];
  assert.deepEqual(await drawn(page, 700, model, [['clear']]), { empty: true }, 'cleared');
  const wider = await drawn(page, 500, model, [['width', 800], ['resize']]);
  assert.equal(wider.width, 800, 'redrawn at the new width');
  checkPicture('redrawn', wider, model);
  const renamed = await drawn(page, 500, model, [['setLabels', { x: '|h|', y: 'error at b' }]]);
  assert.deepEqual(renamed.spans.filter((span) => span.kind === 'axis-label').map((span) => [span.text, span.align]),
    [['|h|', 'below'], ['error at b', 'vertical']]);
  const named = await drawn(page, 500, model);
  assert.deepEqual(named.spans.filter((span) => span.kind === 'axis-label').map((span) => span.text), ['step', 'error']);
  assert.deepEqual(page.problems, []);
  await page.close();
});
