// The page's Web Worker (worker.js, as the site has it) under node: what
// the page is told.  Each piece of output is one stream's (the failure
// report, which the page shows in red, apart from the dialogue); the
// question is shown before the worker says it waits for its answer; lines
// typed ahead, more than one read takes, are the next answers, without a
// wait; a run that ends is no crash; a page that shows nothing for a while
// holds the program after 4 MiB, as a console does.
//
//   ODECOMPARE_SITE=build-web/site ODECOMPARE_NATIVE=build/odecompare node --test web/tests/
import assert from 'node:assert/strict';
import { spawnSync } from 'node:child_process';
import fs from 'node:fs';
import path from 'node:path';
import { test } from 'node:test';
import vm from 'node:vm';

const site = path.resolve(process.env.ODECOMPARE_SITE ?? 'build-web/site');
const native = path.resolve(process.env.ODECOMPARE_NATIVE ?? 'build/odecompare');
const mask = (text) => text.replace(/ at [0-9A-F]{8}\./, ' at ????????.');

// The native program's {status, stdout, stderr (masked)} for these answers.
function nativeRun(answers) {
  const result = spawnSync(native, { input: answers, maxBuffer: 1 << 26, env: { ...process.env, LC_ALL: 'C.UTF-8' } });
  return { status: result.status, stdout: result.stdout.toString('utf8'), stderr: mask(result.stderr.toString('utf8')) };
}

// A run of the worker in a context of its own with a worker's globals.
// `typedAhead`: every answer is sent at the start, one message a line, and
// the end of input only if the worker waits; otherwise each line when the
// worker waits.  Every output is acknowledged as shown: at once, or, with
// `holding`, only once the worker has posted nothing for that many ms (then
// all posted so far).  Resolves, a turn after the exit, to {status, stdout,
// stderr, pieces (the stream of each piece), shownAtWaits (the stdout
// bytes the page had at each wait), messages (every type, in order),
// mostNotShown (the most bytes posted and not yet acknowledged)}.
function runWorker(answers, typedAhead, holding = 0) {
  return new Promise((resolve, reject) => {
    const lines = answers.split(/(?<=\n)/).map((line) => new TextEncoder().encode(line));
    const streams = { 1: [], 2: [] };
    const pieces = [];
    const shownAtWaits = [];
    const messages = [];
    let status = null;
    let notShown = 0;
    let mostNotShown = 0;
    let quiet = null;
    const timer = setTimeout(() => reject(new Error(`no end in 20 s: ${messages.join(' ')}`)), 20000);
    const stdout = () => Buffer.concat(streams[1]).toString('utf8');
    const context = {
      onmessage: null, console, performance, setTimeout, clearTimeout, WebAssembly, TextDecoder, TextEncoder,
      location: { href: `file://${site}/worker.js` },
      postMessage: (message) => setImmediate(() => hear(message)),
      addEventListener: () => {},
      close: () => {},
    };
    context.self = context;
    vm.createContext(context);
    context.importScripts = (name) => vm.runInContext(fs.readFileSync(path.join(site, name), 'utf8'), context, { filename: name });
    vm.runInContext(fs.readFileSync(path.join(site, 'worker.js'), 'utf8'), context, { filename: 'worker.js' });
    const toWorker = (message) => setImmediate(() => context.onmessage({ data: message }));
    function hear(message) {
      messages.push(message.type);
      if (message.type === 'output') {
        let count = 0;
        for (const { stream, bytes } of message.pieces) {
          streams[stream].push(Buffer.from(bytes));
          pieces.push(stream);
          count += bytes.length;
        }
        if (holding === 0) {
          toWorker({ type: 'shown', count });
        } else {
          notShown += count;
          mostNotShown = Math.max(mostNotShown, notShown);
          clearTimeout(quiet);
          quiet = setTimeout(() => {
            toWorker({ type: 'shown', count: notShown });
            notShown = 0;
          }, holding);
        }
      } else if (message.type === 'waiting') {
        shownAtWaits.push(stdout());
        const line = typedAhead ? null : lines.shift();
        toWorker(line ? { type: 'input', bytes: line } : { type: 'end-of-input' });
      } else if (message.type === 'exit') {
        status = message.status;
        setTimeout(() => {
          clearTimeout(timer);
          resolve({ status, stdout: stdout(), stderr: mask(Buffer.concat(streams[2]).toString('utf8')), pieces, shownAtWaits, messages, mostNotShown });
        }, 20);
      }
    }
    toWorker({ type: 'start', wasm: fs.readFileSync(path.join(site, 'odecompare.wasm')), pipe: false });
    if (typedAhead) for (const line of lines) toWorker({ type: 'input', bytes: line });
  });
}

const present = () => fs.existsSync(path.join(site, 'worker.js')) && fs.existsSync(native);

test('each piece is one stream\u2019s, and each question is shown before the wait for its answer', async (t) => {
  if (!present()) {
    t.skip(`no ${site} or no ${native}`);
    return;
  }
  // Two problems; a failure after a few answers (its report on standard error).
  for (const answers of ['0\n1\n1\n4\nY\n-1\n0.5\n2\n3\nN\n', '0\n1\nx\n', '0\n10\n1e4925\n10\n']) {
    const at = JSON.stringify(answers);
    const expected = nativeRun(answers);
    const actual = await runWorker(answers, false);
    assert.deepEqual({ status: actual.status, stdout: actual.stdout, stderr: actual.stderr }, expected, at);
    assert.equal(actual.messages.filter((type) => type === 'crash').length, 0, at);
    // Each stream's bytes are whole in its own pieces (above); the report
    // comes after the dialogue, in pieces of its own.
    if (expected.stderr !== '') assert.equal(actual.pieces[actual.pieces.length - 1], 2, at);
    assert.ok(actual.shownAtWaits.length >= 3, at);
    actual.shownAtWaits.forEach((shown, k) => {
      assert.ok(expected.stdout.startsWith(shown), `${at}, wait ${k}: what is shown is the dialogue so far`);
      assert.ok(shown.length > (k === 0 ? 0 : actual.shownAtWaits[k - 1].length), `${at}, wait ${k}: a question is shown`);
      assert.match(shown, /(= |\(Y\/N\) )$/, `${at}, wait ${k}: the question ends what is shown`);
    });
  }
});

test('lines typed ahead, more than a read takes, are the next answers without a wait; the end is no crash', async (t) => {
  if (!present()) {
    t.skip(`no ${site} or no ${native}`);
    return;
  }
  // The README's problem; a first answer of 5000 blanks and more, then the others.
  for (const answers of ['0\n1\n1\n4\nN\n', `0${' '.repeat(5000)}\n1\n1\n4\nY\n${'\n'.repeat(3000)}0\n2\n1\n3\nN\n`]) {
    const at = JSON.stringify(answers).slice(0, 40);
    const expected = nativeRun(answers);
    const actual = await runWorker(answers, true);
    assert.deepEqual({ status: actual.status, stdout: actual.stdout, stderr: actual.stderr }, expected, at);
    assert.deepEqual(actual.messages.filter((type) => type === 'waiting' || type === 'crash'), [], at);
  }
});

test('a page that shows nothing for a while is posted 4 MiB and a piece at most, then the rest', async (t) => {
  if (!present()) {
    t.skip(`no ${site} or no ${native}`);
    return;
  }
  const answers = '0\n1\n1\n150000\nN\n';  // some 18 MB of table
  const expected = nativeRun(answers);
  assert.ok(expected.stdout.length > 8 * 1024 * 1024, 'more than the worker posts unshown');
  const actual = await runWorker(answers, true, 200);
  assert.deepEqual({ status: actual.status, stdout: actual.stdout, stderr: actual.stderr }, expected);
  assert.ok(actual.mostNotShown <= 4 * 1024 * 1024 + 64 * 1024, `${actual.mostNotShown} bytes posted unshown`);
  assert.ok(actual.mostNotShown > 2 * 1024 * 1024, `${actual.mostNotShown} bytes posted unshown: the worker is held only past 4 MiB`);
});
