// The page in headless Chromium (Debian's, driven by playwright-core from
// web/node_modules, as the page's tests drive it), at a desktop's size
// (1280x860) and a phone's (390x844):
//   - m = 10^5 (a = 0, b = 2, y0 = 0.5): the time from the Enter that sends
//     m to the exit status on the page (N answered as soon as asked), and
//     the page's main thread's longest task meanwhile, from the browser's
//     trace (its tasks on the renderer's main thread), and the Long Tasks
//     API's longest (which sees tasks of 50 ms and more);
//   - the orders for a = 0, b = 2, y0 = 1000, m = 8 and K = 16 doublings
//     (17 tables, 1 048 585 rows in all) at the desktop's size: the time from
//     the click on "Compute the orders" to the view's end, and the longest
//     main-thread task meanwhile, as above;
//   - m = 2^31 - 1 for 60 s at the desktop's size: the page's JavaScript
//     heap (CDP's JSHeapUsedSize of the page, its workers apart), sampled
//     every 2 s, and the rows shown by then.
//
//   node bench/page_benchmark.mjs [--quick] [--repetitions N] SITE
//
// SITE is the page's site (build-web/site).  --quick: m = 10^4, K = 10 and a
// 6 s long run, one repetition; its figures only show that it runs.
// CHROMIUM names another browser executable (default /usr/bin/chromium).
import fs from 'node:fs';
import http from 'node:http';
import { createRequire } from 'node:module';
import path from 'node:path';
import { fileURLToPath } from 'node:url';

const args = process.argv.slice(2);
const quick = args.includes('--quick');
const repetitionsAt = args.indexOf('--repetitions');
const repetitions = repetitionsAt >= 0 ? Number(args[repetitionsAt + 1]) : quick ? 1 : 5;
const site = path.resolve(args.filter((arg, i) => !arg.startsWith('--') && args[i - 1] !== '--repetitions').pop() ?? 'build-web/site');
const steps = quick ? 10000 : 100000;
const doublings = quick ? 10 : 16;
const longRun = quick ? 6000 : 60000;

const web = fileURLToPath(new URL('../web/', import.meta.url));
const { chromium } = createRequire(path.join(web, 'package.json'))('playwright-core');

const types = { '.html': 'text/html; charset=utf-8', '.js': 'text/javascript', '.mjs': 'text/javascript',
  '.css': 'text/css', '.wasm': 'application/wasm', '.webmanifest': 'application/manifest+json',
  '.png': 'image/png', '.svg': 'image/svg+xml', '.txt': 'text/plain; charset=utf-8' };
const server = http.createServer((request, response) => {
  const name = decodeURIComponent(new URL(request.url, 'http://localhost').pathname);
  const file = path.join(site, name === '/' ? 'index.html' : name);
  if (!file.startsWith(site) || !fs.existsSync(file) || fs.statSync(file).isDirectory()) {
    response.writeHead(404).end();
    return;
  }
  response.writeHead(200, { 'Content-Type': types[path.extname(file)] ?? 'application/octet-stream' });
  fs.createReadStream(file).pipe(response);
});
await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
const address = `http://127.0.0.1:${server.address().port}/`;
const browser = await chromium.launch({
  executablePath: process.env.CHROMIUM ?? '/usr/bin/chromium',
  args: process.getuid && process.getuid() === 0 ? ['--no-sandbox'] : [],
});

const sizes = {
  desktop: { viewport: { width: 1280, height: 860 } },
  phone: { viewport: { width: 390, height: 844 }, hasTouch: true, isMobile: true },
};

async function answer(page, text) {
  await page.waitForSelector('body[data-waiting]', { timeout: 120000 });
  await page.keyboard.type(text);
  await page.keyboard.press('Enter');
}

// A page at a size whose long tasks are counted from window.bench.from on.
async function benchPage(size) {
  const context = await browser.newContext({ ...sizes[size], locale: 'en-US', serviceWorkers: 'block' });
  const page = await context.newPage();
  await page.addInitScript(() => {
    window.bench = { from: Infinity, longTask: 0 };
    new PerformanceObserver((list) => {
      for (const entry of list.getEntries()) {
        if (entry.startTime >= window.bench.from) window.bench.longTask = Math.max(window.bench.longTask, entry.duration);
      }
    }).observe({ type: 'longtask', buffered: true });
  });
  await page.goto(address);
  return { context, page };
}

// The time of `act` (which starts something) up to `done` (a selector),
// with the longest main-thread task meanwhile: {seconds, longest (ms, the
// trace's longest task), longTask (ms, 0 when none of 50 ms)}.
async function timed(page, act, done) {
  await page.evaluate(() => { window.bench.from = performance.now(); });
  await browser.startTracing(page, { categories: ['toplevel', '__metadata'] });
  const start = Date.now();
  await act();
  await page.waitForSelector(done, { timeout: 120000 });
  const seconds = (Date.now() - start) / 1000;
  await page.waitForTimeout(100);  // the observer's last entries
  const events = JSON.parse((await browser.stopTracing()).toString()).traceEvents;
  const main = new Set(events.filter((e) => e.name === 'thread_name' && e.args?.name === 'CrRendererMain')
    .map((e) => `${e.pid}:${e.tid}`));
  const longest = events.filter((e) => e.ph === 'X' && /RunTask/.test(e.name) && main.has(`${e.pid}:${e.tid}`))
    .reduce((most, e) => Math.max(most, e.dur / 1000), 0);
  const { longTask } = await page.evaluate(() => window.bench);
  return { seconds, longest, longTask };
}

// One run of m = `steps`.
async function timedRun(size) {
  const { context, page } = await benchPage(size);
  for (const text of ['0', '2', '0.5']) await answer(page, text);
  await page.waitForSelector('body[data-waiting]');
  await page.keyboard.type(String(steps));
  const result = await timed(page, async () => {
    await page.keyboard.press('Enter');
    await answer(page, 'N');
  }, 'body[data-state="ended"]');
  await context.close();
  return result;
}

// The orders of m = 8 with `doublings` doublings.
async function timedOrders() {
  const { context, page } = await benchPage('desktop');
  await page.waitForSelector('body[data-waiting]');
  await page.fill('#orders-doublings', String(doublings));
  const result = await timed(page, () => page.click('#orders-run'), '#orders[data-state="done"]');
  result.status = await page.textContent('#orders-status');
  await context.close();
  return result;
}

const report = (label, runs) => {
  const seconds = runs.map((run) => run.seconds);
  const longest = Math.max(...runs.map((run) => run.longest));
  const longTask = Math.max(...runs.map((run) => run.longTask));
  console.log(`${label.padEnd(8)} ${median(seconds).toFixed(3).padStart(8)} ${`${Math.min(...seconds).toFixed(3)} to ${Math.max(...seconds).toFixed(3)}`.padStart(15)} ` +
    `${`${longest.toFixed(0)} ms`.padStart(13)} ${(longTask > 0 ? `longest ${longTask.toFixed(0)} ms` : 'none').padStart(15)}`);
};

const median = (values) => {
  const sorted = [...values].sort((p, q) => p - q);
  const middle = Math.floor(sorted.length / 2);
  return sorted.length % 2 ? sorted[middle] : (sorted[middle - 1] + sorted[middle]) / 2;
};

console.log(`odecompare: the page in ${(await browser.version())}, headless; ${repetitions} repetitions`);
console.log(`m = ${steps}: from Enter to the exit status (median), the longest main-thread task (the largest of all runs)`);
console.log(`${'size'.padEnd(8)} ${'seconds'.padStart(8)} ${'range'.padStart(15)} ${'longest task'.padStart(13)} ${'tasks >= 50 ms'.padStart(15)}`);
for (const size of Object.keys(sizes)) {
  const runs = [];
  for (let r = 0; r < repetitions; ++r) runs.push(await timedRun(size));
  report(size, runs);
}

{
  const runs = [];
  for (let r = 0; r < repetitions; ++r) runs.push(await timedOrders());
  console.log(`\nthe orders of a = 0, b = 2, y0 = 1000, m = 8, K = ${doublings} at the desktop's size (${runs[0].status}):`);
  console.log('click to the end of the view (median), the longest main-thread task (the largest of all runs)');
  report('desktop', runs);
}

// The long run: the page's heap as the table goes on.
{
  const context = await browser.newContext({ ...sizes.desktop, locale: 'en-US', serviceWorkers: 'block' });
  const page = await context.newPage();
  const cdp = await context.newCDPSession(page);
  await cdp.send('Performance.enable');
  await page.goto(address);
  for (const text of ['0', '2', '0.5', '2147483647']) await answer(page, text);
  const heap = async () => (await cdp.send('Performance.getMetrics')).metrics.find((m) => m.name === 'JSHeapUsedSize').value;
  const samples = [];
  const start = Date.now();
  while (Date.now() - start < longRun) {
    await page.waitForTimeout(2000);
    samples.push({ seconds: (Date.now() - start) / 1000, heap: await heap(), rows: Number(await page.getAttribute('#last-table', 'data-rows')) });
  }
  await page.keyboard.press('Control+C');
  await page.waitForSelector('body[data-state="ended"]');
  await context.close();
  const mib = (bytes) => (bytes / (1 << 20)).toFixed(1);
  const last = samples[samples.length - 1];
  console.log(`\nm = 2^31 - 1 for ${longRun / 1000} s at the desktop's size: the page's JavaScript heap, sampled every 2 s`);
  console.log(`  largest ${mib(Math.max(...samples.map((s) => s.heap)))} MiB, at the end ${mib(last.heap)} MiB, ` +
    `first sample ${mib(samples[0].heap)} MiB; ${last.rows} rows shown in ${last.seconds.toFixed(0)} s`);
}

await browser.close();
server.close();
