// The plot in a real browser (web/tests/browser_support.mjs), on what its
// canvas shows where the methods coincide: Euler–Cauchy, drawn wider
// beneath Runge–Kutta, still shows beside it, so that the four lines of the
// legend are four lines on the plot; and left of the plot, the y axis's
// name and its ticks' labels each have their own room, long labels too.
import assert from 'node:assert/strict';
import { test } from 'node:test';
import { openPage, typeInTerminal, useSiteInBrowser, waitForEnd } from './browser_support.mjs';

const session = useSiteInBrowser();

// The colours of the legend's swatches (the page's style sheet).
const kEulerCauchy = [0x1e, 0x84, 0x49];
const kRungeKutta = [0x24, 0x71, 0xa3];
const kExact = [0x22, 0x22, 0x22];

// Of the canvas's columns where Runge–Kutta's or the exact solution's line
// is drawn, {columns, beside}: how many, and in how many of them
// Euler–Cauchy's colour is within 3 pixels above or below that line.
function coincidingLines(colours) {
  const [eulerCauchy, ...above] = colours;
  const canvas = document.querySelector('#plot canvas');
  const { width, height } = canvas;
  const data = canvas.getContext('2d').getImageData(0, 0, width, height).data;
  const is = (x, y, [r, g, b]) => {
    const i = 4 * (y * width + x);
    return data[i + 3] > 200 && Math.abs(data[i] - r) + Math.abs(data[i + 1] - g) + Math.abs(data[i + 2] - b) < 40;
  };
  let columns = 0;
  let beside = 0;
  for (let x = 0; x < width; ++x) {
    let top = -1;
    let bottom = -1;
    for (let y = 0; y < height; ++y) {
      if (above.some((colour) => is(x, y, colour))) {
        if (top < 0) top = y;
        bottom = y;
      }
    }
    if (top < 0 || bottom - top > 6) continue;  // none here, or an axis, a tick, a steep part
    columns += 1;
    const near = (from, to) => {
      for (let y = Math.max(0, from); y <= Math.min(height - 1, to); ++y) if (is(x, y, eulerCauchy)) return true;
      return false;
    };
    if (near(top - 3, top - 1) || near(bottom + 1, bottom + 3)) beside += 1;
  }
  return { columns, beside };
}

test('where Euler\u2013Cauchy and Runge\u2013Kutta coincide, Euler\u2013Cauchy shows beside Runge\u2013Kutta', async () => {
  const page = await openPage(session.browser, session.address);
  // 100 steps on [0, 1]: the two differ by about 10^-5 of the plot's height,
  // and no markers are drawn.
  await typeInTerminal(page, ['0', '1', '1', '100', 'N']);
  await waitForEnd(page);
  await page.waitForSelector('#plot[data-points]');
  const { columns, beside } = await page.evaluate(coincidingLines, [kEulerCauchy, kRungeKutta, kExact]);
  assert.ok(columns > 100, `${columns} columns with the line`);
  assert.ok(beside > columns * 0.8, `Euler\u2013Cauchy beside it in ${beside} of ${columns} columns`);
  await page.close();
});

// The canvas's inked columns left of the plot's area, as runs [first, last].
function axisInk() {
  const canvas = document.querySelector('#plot canvas');
  const area = parseFloat(document.querySelector('#plot .u-over').style.left);
  const { width, height } = canvas;
  const data = canvas.getContext('2d').getImageData(0, 0, width, height).data;
  const runs = [];
  for (let x = 0; x < area; ++x) {
    let inked = false;
    for (let y = 0; y < height && !inked; ++y) inked = data[4 * (y * width + x) + 3] > 100;
    if (!inked) continue;
    if (runs.length > 0 && runs.at(-1)[1] === x - 1) runs.at(-1)[1] = x; else runs.push([x, x]);
  }
  return { area, runs };
}

test('the y axis\u2019s name and its ticks\u2019 labels apart, left of the plot, however long the labels', async () => {
  // Labels of 3 characters (1.2), of 8 (123456.0) and negative ones (-0.0012).
  for (const answers of [['0', '1', '1', '4', 'N'], ['0', '0.001', '123456', '4', 'N'], ['0', '1', '-0.001', '4', 'N']]) {
    const page = await openPage(session.browser, session.address);
    await typeInTerminal(page, answers);
    await waitForEnd(page);
    await page.waitForSelector('#plot[data-points]');
    const { area, runs } = await page.evaluate(axisInk);
    const at = `${answers.join(' ')}: ink at ${JSON.stringify(runs)} left of the plot at ${area}`;
    assert.ok(runs.length >= 2, at);
    const [name, ...labels] = runs;
    assert.ok(name[0] >= 10 && name[1] - name[0] <= 14, `${at}: the name, narrow, clear of the edge`);
    assert.ok(labels[0][0] - name[1] >= 4, `${at}: a gap between the name and the labels`);
    await page.close();
  }
});
