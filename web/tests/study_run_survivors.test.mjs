// The orders' runs (study_run.js) under node with a stand-in for the Web
// Worker: how each way a run ends reaches the page (its status, the failure
// report, the crash's message).
//
//   node --test web/tests/
import assert from 'node:assert/strict';
import { test } from 'node:test';
import { worker } from './stand_in_worker.mjs';

const { startStudy, studyInput } = await import('../study_run.js');

const bytes = (text) => new TextEncoder().encode(text);

test('a run ends with its status, its failure report, or the worker\u2019s crash, once', async () => {
  // [what the worker does, what the page is told]
  for (const [name, act, expected] of [
    ['exit', (w) => w.onmessage({ data: { type: 'exit', status: 0 } }), { status: 0, crash: null, report: '' }],
    ['report, then exit 1', (w) => {
      w.onmessage({ data: { type: 'output', pieces: [{ stream: 2, bytes: bytes('Exception EOverflow\r\n') }] } });
      w.onmessage({ data: { type: 'exit', status: 1 } });
    }, { status: 1, crash: null, report: 'Exception EOverflow\r\n' }],
    ['the module crashed', (w) => w.onmessage({ data: { type: 'crash', message: 'RuntimeError: unreachable' } }),
      { status: null, crash: 'RuntimeError: unreachable', report: '' }],
    ['the worker failed', (w) => w.onerror({ message: 'Uncaught SyntaxError' }),
      { status: null, crash: 'Uncaught SyntaxError', report: '' }],
  ]) {
    const ends = [];
    startStudy(Promise.resolve(new Uint8Array([0, 97, 115, 109])), studyInput({ a: '0', b: '1', y0: '1', m: '4' }, [4, 8]),
      (result) => ends.push(result));
    await new Promise((resolve) => setImmediate(resolve));
    assert.deepEqual(worker.sent.map((message) => message.type), ['start', 'input', 'end-of-input'], name);
    act(worker);
    worker.onmessage({ data: { type: 'exit', status: 3 } });  // nothing after the end
    assert.deepEqual(ends, [expected], name);
    assert.equal(worker.terminated, true, name);
  }
});
