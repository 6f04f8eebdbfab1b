// The plot of the last table in a real browser (web/tests/
// browser_support.mjs), on what its canvas is given to draw: the page's
// calls to the canvas are recorded (the texts with their places, each
// stroke and fill with its colour, width and dash), so that the test sees
// each tick's label where it is drawn, the axes' names, the four lines and
// the markers.  The ticks fall at 1, 2 or 5 times a power of ten, about
// every 80 pixels of the plot's width on x and every 40 of its height on
// y, each at its value's place on a range of the drawn values with 3 % of
// their span on either side, labelled in as many decimals as the step
// needs; the lines are drawn in the legend's colours, in its order,
// Euler–Cauchy wider than Runge–Kutta above it, the exact solution
// dashed; markers only on tables of 40 rows or fewer; the plot is 0.7 of
// its width high, from 220 to 480 pixels, and never narrower than 200.
import assert from 'node:assert/strict';
import { test } from 'node:test';
import {
  kDesktop, kPhone, nativeTranscript, openPage, typeInTerminal, useSiteInBrowser, waitForEnd,
} from './browser_support.mjs';

const session = useSiteInBrowser();

// Runs in the page before its scripts: the plot's canvas calls since its
// last clearing, in window.plotDrawn.
function recordPlotCanvas() {
  const prototype = CanvasRenderingContext2D.prototype;
  window.plotDrawn = [];
  const wrap = (name, record) => {
    const original = prototype[name];
    prototype[name] = function (...args) {
      if (this.canvas.closest('#plot')) record.call(this, ...args);
      return original.apply(this, args);
    };
  };
  wrap('clearRect', function () { window.plotDrawn = []; });
  wrap('fillText', function (text, x, y) {
    // A rotated text (the y axis's name) is placed by the transform.
    const { b, e, f } = this.getTransform();
    window.plotDrawn.push({ op: 'text', text: String(text), x: x + e, y: y + f, rotated: b !== 0, font: this.font });
  });
  wrap('stroke', function () {
    window.plotDrawn.push({ op: 'stroke', colour: this.strokeStyle, width: this.lineWidth, dash: this.getLineDash() });
  });
  wrap('fill', function () { window.plotDrawn.push({ op: 'fill', colour: this.fillStyle }); });
}

// What the plot has drawn once the page shows the table, after the frames
// of its drawing: {calls, area (the plot's area), canvas (its size),
// container (its width), swatches (the legend's colours, as #rrggbb)}.
async function drawnPlot(page) {
  await waitForEnd(page);
  await page.waitForSelector('#plot[data-points]');
  return page.evaluate(() => new Promise((resolve) => requestAnimationFrame(() => requestAnimationFrame(() => {
    const plot = document.querySelector('#plot');
    const over = plot.querySelector('.u-over').style;
    const canvas = plot.querySelector('canvas');
    const hex = (colour) => '#' + colour.match(/\d+/g).slice(0, 3).map((c) => Number(c).toString(16).padStart(2, '0')).join('');
    resolve({
      calls: window.plotDrawn,
      area: { left: parseFloat(over.left), top: parseFloat(over.top), width: parseFloat(over.width), height: parseFloat(over.height) },
      canvas: { width: canvas.clientWidth, height: canvas.clientHeight },
      container: plot.clientWidth,
      swatches: [...document.querySelectorAll('#legend .swatch')].map((swatch) => hex(getComputedStyle(swatch).borderTopColor)),
    });
  }))));
}

// The range the plot spans for values from `least` to `most`.
function expectedRange(least, most) {
  const margin = (most - least) * 0.03;
  return [least - margin, most + margin];
}

// The least step of 1, 2 or 5 times a power of ten that is at least `raw`.
function niceStep(raw) {
  assert.ok(raw > 0 && Number.isFinite(raw), `a step of at least ${raw}`);
  const power = 10 ** Math.floor(Math.log10(raw));
  return [1, 2, 5, 10].map((f) => f * power).find((step) => step >= raw * (1 - 1e-9));
}

// Checks one axis's tick labels against its range and its length in pixels.
function checkTicks(at, labels, [low, high], { start, length, pixels, perTick, flip }) {
  const values = labels.map((label) => Number(label.text));
  assert.ok(values.every(Number.isFinite), `${at}: labels ${labels.map((label) => label.text)}`);
  const step = niceStep((high - low) / Math.max(2, Math.floor(pixels / perTick)));
  const decimals = Math.max(0, -Math.floor(Math.log10(step) + 1e-9));
  const first = Math.ceil(low / step - 1e-9);
  const expected = [];
  for (let k = first; k * step <= high + step * 1e-9; ++k) expected.push(k === 0 ? 0 : k * step);
  assert.deepEqual(labels.map((label) => label.text), expected.map((v) => v.toFixed(decimals)), `${at}: a step of ${step} on [${low}, ${high}]`);
  labels.forEach((label, i) => {
    const fraction = (expected[i] - low) / (high - low);
    const place = start + (flip ? 1 - fraction : fraction) * length;
    assert.ok(Math.abs(label.place - place) <= 1.5, `${at}: ${label.text} drawn at ${label.place}, its place ${place}`);
  });
}

// The exact solution y0·exp((x² − a²)/2) at x; on [a, b] it is greatest
// and least at a, at b or at 0.
const exactAt = (a, x, y0) => y0 * Math.exp((x * x - a * a) / 2);

// {answers, x, y: the axes' names, unit: the y axis's power of ten, values:
// [least, most] of the drawn values in that unit, or null to take them
// from the native table and the exact solution}.
const kCases = [
  { name: 'a table of 5 rows', answers: ['0', '1', '1', '4', 'N'], x: 'x', y: 'y', unit: 0 },
  { name: 'equal values of 0 over a span of 2·10^30', answers: ['-1e30', '1e30', '0', '4', 'N'], x: 'x, ×10³⁰', y: 'y', unit: 0, xs: [-1, 1], values: [-1e-6, 1e-6] },
  { name: 'values near 10^4900', answers: ['0', '1', '1e4900', '4', 'N'], x: 'x', y: 'y, ×10⁴⁹⁰⁰', unit: 4900 },
  { name: 'negative values', answers: ['-1', '2', '-3', '6', 'N'], x: 'x', y: 'y', unit: 0 },
  // Ticks from -0.3 by 0.1, whose sum at 0 is not quite 0.
  { name: 'x from -0.35 to 0.2, through 0', answers: ['-0.35', '0.2', '1', '11', 'N'], x: 'x', y: 'y', unit: 0 },
  // One row (m < 0): its x spans 10^-9 of its own size, and so do values
  // counted in a power of ten; fixed-point values span the cells' 2·10^-6.
  { name: 'one row at x = 2, of 10^40', answers: ['2', '3', '1e40', '-5', 'N'], x: 'x', y: 'y, ×10⁴⁰', unit: 40,
    xs: [2 - 1e-9, 2 + 1e-9], values: [1 - 0.5e-9, 1 + 0.5e-9] },
  { name: 'one row at x = 0.01', answers: ['0.01', '3', '1', '-5', 'N'], x: 'x', y: 'y', unit: 0,
    xs: [0.01 - 0.5e-11, 0.01 + 0.5e-11], values: [1 - 1e-6, 1 + 1e-6] },
  // A second table redraws the plot: with axes of its own, or on the same axes.
  { name: 'a step of 0 after a table on x', before: ['0', '1', '1', '4', 'Y'], answers: ['2', '2', '1', '5', 'N'],
    x: 'step', y: 'y', unit: 0, xs: [0, 5], values: [1 - 1e-6, 1 + 1e-6] },
  { name: 'values near 1 after values near 10^4900', before: ['0', '1', '1e4900', '4', 'Y'], answers: ['0', '1', '1', '4', 'N'], x: 'x', y: 'y', unit: 0 },
  { name: 'negative values after positive ones, on the same axes', before: ['0', '1', '1', '4', 'Y'], answers: ['-1', '2', '-3', '6', 'N'], x: 'x', y: 'y', unit: 0 },
  // Only the x axis's power of ten changes: the plot still gets new axes.
  { name: 'x near 10^30 after x near 1', before: ['0', '1', '1', '4', 'Y'], answers: ['1e30', '2e30', '0', '4', 'N'], x: 'x, ×10³⁰', y: 'y', unit: 0, xs: [1, 2], values: [-1e-6, 1e-6] },
];

// A number's text (1.5, 1.5E+4900, 1e4900) in units of 10^unit.
function inUnit(text, unit) {
  const [mantissa, power] = text.trim().split(/[eE]/);
  return Number(mantissa) * 10 ** ((power === undefined ? 0 : Number(power)) - unit);
}

// The cells of the native table, in units of 10^unit.
function nativeValues(answers, unit) {
  const rows = nativeTranscript(answers).stdout.toString('utf8').split('\n')
    .map((line) => line.split('|')).filter((parts) => parts.length === 6 && /\d/.test(parts[1]));
  return rows.flatMap((parts) => parts.slice(2, 5).map((text) => inUnit(text, unit)));
}

for (const { name, before = [], answers, x, y, unit, xs, values } of kCases) {
  test(`the plot\u2019s axes as drawn: ${name}`, async () => {
    const page = await openPage(session.browser, session.address, { initScript: recordPlotCanvas });
    await typeInTerminal(page, [...before, ...answers]);
    const { calls, area, canvas } = await drawnPlot(page);
    const texts = calls.filter((call) => call.op === 'text');
    const names = texts.filter((text) => text.font.startsWith('bold'));
    const xName = names.filter((text) => !text.rotated).map((text) => text.text);
    const yName = names.filter((text) => text.rotated).map((text) => text.text);
    assert.deepEqual([xName, yName], [[x], [y]], `${name}: the axes' names`);

    const ticks = texts.filter((text) => !text.font.startsWith('bold'));
    const bottom = area.top + area.height;
    const xLabels = ticks.filter((text) => text.y > bottom).map((text) => ({ text: text.text, place: text.x }));
    const yLabels = ticks.filter((text) => text.x < area.left).map((text) => ({ text: text.text, place: text.y }))
      .sort((p, q) => q.place - p.place);
    assert.equal(xLabels.length + yLabels.length, ticks.length, `${name}: every tick's label below or left of the plot`);

    const [a, b] = answers.slice(0, 2).map(Number);
    const y0 = inUnit(answers[2], unit);
    const [xLow, xHigh] = xs ?? [a, b];
    const drawn = values ?? (() => {
      const all = [...nativeValues(answers, unit), ...[a, b, Math.min(Math.max(0, a), b)].map((x) => exactAt(a, x, y0))];
      return [Math.min(...all), Math.max(...all)];
    })();
    checkTicks(`${name}, x`, xLabels, expectedRange(xLow, xHigh),
      { start: area.left, length: area.width, pixels: canvas.width, perTick: 80 });
    checkTicks(`${name}, y`, yLabels, expectedRange(...drawn),
      { start: area.top, length: area.height, pixels: canvas.height, perTick: 40, flip: true });
    assert.deepEqual(page.problems, []);
    await page.close();
  });
}

test('the plot\u2019s lines: the legend\u2019s colours in its order, Euler\u2013Cauchy wider beneath Runge\u2013Kutta, the exact solution dashed', async () => {
  const page = await openPage(session.browser, session.address, { initScript: recordPlotCanvas });
  await typeInTerminal(page, ['0', '1', '1', '100', 'N']);
  const { calls, swatches } = await drawnPlot(page);
  assert.equal(swatches.length, 4);
  const lines = calls.filter((call) => call.op === 'stroke' && swatches.includes(call.colour));
  assert.deepEqual(lines.map((line) => line.colour), swatches, 'one line of each, in the legend\u2019s order');
  const [euler, eulerCauchy, rungeKutta, exact] = lines;
  assert.ok(euler.width >= 1 && rungeKutta.width >= 1 && exact.width >= 1, JSON.stringify(lines));
  assert.ok(eulerCauchy.width > rungeKutta.width + 1, `Euler\u2013Cauchy ${eulerCauchy.width} px, Runge\u2013Kutta ${rungeKutta.width} px`);
  assert.deepEqual([euler.dash, eulerCauchy.dash, rungeKutta.dash], [[], [], []], 'the methods\u2019 lines are solid');
  assert.ok(exact.dash.length >= 2 && exact.dash.every((length) => length > 0), `the exact solution's dash ${exact.dash}`);
  await page.close();
});

// Markers (filled in each method's colour) on 40 rows, none on 41 or more.
test('the plot marks each method\u2019s points on tables of up to 40 rows, and none beyond', async () => {
  for (const [m, marked] of [['4', true], ['39', true], ['40', false], ['100', false]]) {
    const page = await openPage(session.browser, session.address, { initScript: recordPlotCanvas });
    await typeInTerminal(page, ['0', '1', '1', m, 'N']);
    const { calls, swatches } = await drawnPlot(page);
    const fills = calls.filter((call) => call.op === 'fill').map((call) => call.colour);
    assert.deepEqual(fills, marked ? swatches.slice(0, 3) : [], `m = ${m}`);
    await page.close();
  }
});

// The plot's size for its container's width, on a desktop, a phone and a
// window narrower than the plot can be, and again when the window is made
// narrower or wider.
test('the plot is 0.7 of its width high, from 220 to 480 pixels, and at least 200 wide, as the window changes too', async () => {
  for (const [device, options, resized] of [['a desktop', kDesktop, kPhone.viewport], ['a phone', kPhone, kDesktop.viewport],
    ['a narrow window', { viewport: { width: 200, height: 700 } }, null]]) {
    const page = await openPage(session.browser, session.address, { ...options, initScript: recordPlotCanvas });
    await typeInTerminal(page, ['0', '1', '1', '4', 'N']);
    for (const viewport of resized ? [null, resized] : [null]) {
      if (viewport !== null) {
        await page.setViewportSize(viewport);
        // The plot follows its container.
        await page.waitForFunction(() => {
          const plot = document.querySelector('#plot');
          return plot.querySelector('canvas').clientWidth === Math.max(plot.clientWidth, 200);
        }, null, { timeout: 5000 });
      }
      const { canvas, container } = await drawnPlot(page);
      const at = `${device}${viewport ? `, then ${viewport.width} px wide` : ''}`;
      const width = Math.max(container, 200);
      assert.equal(canvas.width, width, `${at}: ${container} px for the plot`);
      assert.equal(canvas.height, Math.round(Math.min(Math.max(width * 0.7, 220), 480)), `${at}: ${canvas.width} px wide`);
    }
    await page.close();
  }
});

// The axes' names in the page's other language: the step's name is the
// one that differs.
test('the plot names its axes again in the other language', async () => {
  const page = await openPage(session.browser, session.address, { initScript: recordPlotCanvas });
  await typeInTerminal(page, ['2', '2', '1', '5', 'N']);
  const names = async () => (await drawnPlot(page)).calls.filter((call) => call.op === 'text' && call.font.startsWith('bold')).map((call) => call.text);
  assert.deepEqual(await names(), ['step', 'y']);
  await page.click('#language');
  await page.waitForFunction(() => document.documentElement.lang === 'ru');
  assert.deepEqual(await names(), ['\u0448\u0430\u0433', 'y']);
  await page.click('#language');
  await page.waitForFunction(() => document.documentElement.lang === 'en');
  assert.deepEqual(await names(), ['step', 'y']);
  await page.close();
});
