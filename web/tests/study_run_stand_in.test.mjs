// The orders' runs (study_run.js) under node with a stand-in for the Web
// Worker: the start message asks for a pipe; every output is acknowledged
// as shown, byte for byte, so that the worker goes on writing; the tables
// and the progress come from the program's standard output; stopping ends
// the worker and hears nothing after; a module that cannot be had ends the
// run with its error; a run ends once, however it is told so.
//
//   ODECOMPARE_NATIVE=build/odecompare node --test web/tests/
import assert from 'node:assert/strict';
import { spawnSync } from 'node:child_process';
import path from 'node:path';
import { test } from 'node:test';
import { worker } from './stand_in_worker.mjs';

const native = path.resolve(process.env.ODECOMPARE_NATIVE ?? 'build/odecompare');

const { startStudy, studyInput } = await import('../study_run.js');

const turn = () => new Promise((resolve) => setImmediate(resolve));
const kWasm = new Uint8Array([0, 97, 115, 109]);

// A run started on the stand-in: {run, ends (what onEnd was given)}.
async function started(wasm = Promise.resolve(kWasm)) {
  const ends = [];
  const run = startStudy(wasm, studyInput({ a: '0', b: '1', y0: '1', m: '4' }, [4]), (result) => ends.push(result));
  await turn();
  return { run, ends };
}

test('the worker is asked for a pipe, each output is acknowledged by its size, the tables are the output\u2019s', async () => {
  const { run, ends } = await started();
  assert.deepEqual(worker.sent[0], { type: 'start', wasm: kWasm, pipe: true });
  const output = spawnSync(native, { input: '0\n1\n1\n4\nY\n0\n2\n3\n6\nN\n', env: { ...process.env, LC_ALL: 'C.UTF-8' } }).stdout;
  const rows = output.toString('utf8').split('\r\n').filter((line) => /^\| -?\d+\.\d{3} \|/.test(line));
  const half = Math.floor(output.length / 2);
  worker.onmessage({ data: { type: 'output', pieces: [{ stream: 1, bytes: output.subarray(0, half) }] } });
  worker.onmessage({ data: { type: 'output', pieces: [{ stream: 1, bytes: output.subarray(half) }, { stream: 2, bytes: new Uint8Array(7) }] } });
  assert.deepEqual(worker.sent.slice(3), [{ type: 'shown', count: half }, { type: 'shown', count: output.length - half + 7 }]);
  assert.deepEqual(run.progress(), { tables: 2, rows: 7 });
  const tables = run.tables();
  assert.deepEqual(tables.map((table) => table.rowCount), [5, 7]);
  assert.deepEqual(tables.map((table) => table.last.texts), [rows[4], rows[11]].map((line) => line.split('|').slice(1, 5).map((cell) => cell.trim())));
  assert.equal(run.ended(), false);
  worker.onmessage({ data: { type: 'exit', status: 0 } });
  assert.equal(run.ended(), true);
  assert.equal(ends.length, 1);
});

test('stopping ends the worker, and nothing the worker said after is heard', async () => {
  const { run, ends } = await started();
  run.stop();
  assert.equal(worker.terminated, true);
  assert.equal(run.ended(), true);
  worker.onmessage({ data: { type: 'output', pieces: [{ stream: 1, bytes: new Uint8Array(5) }] } });
  worker.onmessage({ data: { type: 'exit', status: 0 } });
  worker.onerror({ message: 'late' });
  assert.deepEqual(ends, []);
  assert.equal(worker.sent.length, 3, 'no acknowledgement after the stop');
  // Stopped before the module's bytes come: the worker is never started.
  let bytes;
  const late = await started(new Promise((resolve) => { bytes = resolve; }));
  late.run.stop();
  bytes(kWasm);
  await turn();
  assert.deepEqual(worker.sent, []);
  assert.deepEqual(late.ends, []);
});

test('a module that cannot be had ends the run with its error, once; a run told twice that it ended ends once', async () => {
  const failed = await started(Promise.reject(new Error('no module')));
  assert.deepEqual(failed.ends, [{ report: '', status: null, crash: 'Error: no module' }]);
  assert.equal(worker.terminated, true);
  assert.deepEqual(worker.sent, []);
  const { ends } = await started();
  worker.onmessage({ data: { type: 'exit', status: 0 } });
  worker.onerror({ message: 'after the end' });
  assert.deepEqual(ends, [{ report: '', status: 0, crash: null }]);
});
