// The page's Web Worker (worker.js, as the site has it) under node, driven
// as the page drives it: the answers line by line when it waits, every
// output acknowledged as shown.  The program's output and exit status are
// the native program's, a table longer than the worker keeps unshown too.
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

// The worker in a context of its own with a worker's globals; `toWorker`
// sends it a message, `onMessage` hears its own.
function startWorker(onMessage) {
  const context = {
    onmessage: null, console, performance, setTimeout, clearTimeout, WebAssembly, TextDecoder, TextEncoder,
    location: { href: `file://${site}/worker.js` },
    postMessage: (message) => setImmediate(() => onMessage(message)),
    addEventListener: () => {},
    close: () => {},
  };
  context.self = context;
  vm.createContext(context);
  context.importScripts = (name) => vm.runInContext(fs.readFileSync(path.join(site, name), 'utf8'), context, { filename: name });
  vm.runInContext(fs.readFileSync(path.join(site, 'worker.js'), 'utf8'), context, { filename: 'worker.js' });
  return (message) => setImmediate(() => context.onmessage({ data: message }));
}

// A run as the page has it: {status, output (the bytes of both streams, in
// order), waits (the times it waited for a line)}, or a failure after `limit` ms.
function runWorker(answers, pipe, limit) {
  return new Promise((resolve, reject) => {
    const lines = answers.split(/(?<=\n)/).map((line) => new TextEncoder().encode(line));
    const output = [];
    let waits = 0;
    const timer = setTimeout(() => reject(new Error(`no end in ${limit} ms, ${output.length} outputs`)), limit);
    const toWorker = startWorker((message) => {
      if (message.type === 'output') {
        let count = 0;
        for (const { bytes } of message.pieces) {
          output.push(Buffer.from(bytes));
          count += bytes.length;
        }
        toWorker({ type: 'shown', count });
      } else if (message.type === 'waiting') {
        waits += 1;
        const line = lines.shift();
        toWorker(line ? { type: 'input', bytes: line } : { type: 'end-of-input' });
      } else if (message.type === 'exit') {
        clearTimeout(timer);
        resolve({ status: message.status, output: Buffer.concat(output), waits });
      } else if (message.type === 'crash') {
        clearTimeout(timer);
        reject(new Error(`crash: ${message.message}`));
      }
    });
    toWorker({ type: 'start', wasm: fs.readFileSync(path.join(site, 'odecompare.wasm')), pipe });
  });
}

test('the worker: the program\u2019s dialogue and tables, a long one too, and its status', async (t) => {
  if (!fs.existsSync(path.join(site, 'worker.js')) || !fs.existsSync(native)) {
    t.skip(`no ${site} or no ${native}`);
    return;
  }
  // [answers, standard output a pipe]: a short dialogue of two problems, a
  // failure, and a table of some 8 MiB, more than the worker posts unshown.
  for (const [answers, pipe] of [
    ['0\n1\n1\n4\nY\n-1\n0.5\n2\n3\nN\n', false],
    ['0\n1\nx\n', false],
    ['0\n1\n1\n150000\nN\n', true],
  ]) {
    const expected = spawnSync(native, { input: answers, maxBuffer: 1 << 26, env: { ...process.env, LC_ALL: 'C.UTF-8' } });
    const actual = await runWorker(answers, pipe, 20000);
    const at = JSON.stringify(answers);
    assert.equal(actual.status, expected.status, at);
    const mask = (bytes) => bytes.toString('latin1').replace(/ at [0-9A-F]{8}\./, ' at ????????.');
    assert.equal(actual.output.length, expected.stdout.length + expected.stderr.length, at);
    assert.ok(mask(actual.output) === mask(Buffer.concat([expected.stdout, expected.stderr])), `${at}: the output differs`);
    assert.ok(actual.waits >= 1, at);
  }
});
