// The plot in a real browser (web/tests/browser_support.mjs) on the tables
// that used to break it or that are at the edges of what the program
// writes: it draws, with ticks on both axes, a bounded number of points,
// and no error, and the transcript is still the native one.
import assert from 'node:assert/strict';
import { after, before, test } from 'node:test';
import {
  addressOf, expectTranscript, launch, openPage, screenshot, serve, site, typeInTerminal,
} from './browser_support.mjs';

let server;
let browser;
let address;

before(async () => {
  server = await serve(site);
  address = addressOf(server);
  browser = await launch();
});

after(async () => {
  await browser?.close();
  server?.close();
});

// {answers, rows, x: the x axis's label, y: the y axis's label}
const kTables = [
  { name: 'one row', answers: ['0', '1', '3.5', '-5', 'N'], rows: 1, x: 'x', y: 'y' },
  { name: 'equal values, a step of 0', answers: ['2', '2', '1', '5', 'N'], rows: 6, x: 'step', y: 'y' },
  { name: 'the interval 0.001', answers: ['0', '0.001', '1', '4', 'N'], rows: 5, x: 'x', y: 'y', shot: 'interval-0.001.png' },
  { name: 'a span of 10^-6 at 10^6', answers: ['1000000', '1000000.000001', '1', '3', 'N'], rows: 4, x: 'x − a, a = 1000000, ×10⁻⁷', y: 'y' },
  { name: 'a span of 2 * 10^30', answers: ['-1e30', '1e30', '0', '4', 'N'], rows: 5, x: 'x, ×10³⁰', y: 'y' },
  { name: 'denormal values', answers: ['0', '1', '1e-4940', '10', 'N'], rows: 11, x: 'x', y: 'y' },
  { name: 'values near 10^4900, beyond a double', answers: ['0', '1', '1e4900', '10', 'N'], rows: 11, x: 'x', y: 'y, ×10⁴⁹⁰⁰' },
  { name: 'values from 1 to 10^2171', answers: ['0', '100', '1', '20', 'N'], rows: 21, x: 'x', y: 'y, ×10²¹⁷¹' },
  { name: 'an infinite step', answers: ['0', '1e5120', '1', '1'], rows: 1, x: 'x', y: 'y' },
  { name: 'a table cut by an overflow', answers: ['0', '10', '1e4925', '10'], rows: 6, x: 'x', y: 'y, ×10⁴⁹³⁰' },
];

for (const { name, answers, rows, x, y, shot } of kTables) {
  test(`the plot of a table: ${name}`, async () => {
    const page = await openPage(browser, address);
    await typeInTerminal(page, answers);
    await expectTranscript(page, answers);
    const drawn = await page.getAttribute('#last-table', 'data-rows');
    assert.equal(drawn === null ? null : Number(drawn), rows, 'the rows of the table');
    if (rows !== null) {
      const points = Number(await page.getAttribute('#plot', 'data-points'));
      assert.ok(points >= Math.min(rows, 2) && points <= 13000, `${points} points drawn`);
      const [xLabel, xTicks] = (await page.getAttribute('#plot', 'data-x-axis')).split('|');
      const [yLabel, yTicks] = (await page.getAttribute('#plot', 'data-y-axis')).split('|');
      assert.equal(xLabel, x);
      assert.equal(yLabel, y);
      assert.ok(Number(xTicks) >= 2 && Number(yTicks) >= 2, `ticks on both axes: ${xTicks}, ${yTicks}`);
    }
    if (shot) await screenshot(page, shot);
    assert.deepEqual(page.problems, []);
  });
}
