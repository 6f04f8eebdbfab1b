// The module under a host like the page's Web Worker (exit returns to the
// module, reads and writes may answer by Promises): the program's end is
// the end, exactly once and quietly, whether it comes at once or after the
// module was resumed; a fault of the host while the module runs resumed is
// not lost.  The native program gives the expected output.
//
//   ODECOMPARE_HOST=build-web/odecompare ODECOMPARE_NATIVE=build/odecompare node --test web/tests/
import assert from 'node:assert/strict';
import { spawnSync } from 'node:child_process';
import fs from 'node:fs';
import path from 'node:path';
import { test } from 'node:test';
import { fileURLToPath } from 'node:url';

const host = path.resolve(process.env.ODECOMPARE_HOST ?? 'build-web/odecompare');
const moduleDir = path.dirname(host);
const native = path.resolve(process.env.ODECOMPARE_NATIVE ?? 'build/odecompare');
const runner = fileURLToPath(new URL('module_worker_host.cjs', import.meta.url));
const environment = { ...process.env, LC_ALL: 'C.UTF-8' };

function underWorkerHost(input, options) {
  const result = spawnSync(process.execPath, [runner, moduleDir, ...options], { input, env: environment });
  assert.equal(result.stderr.toString(), '', 'nothing on the module\'s own error stream');
  assert.equal(result.status, 0);
  return JSON.parse(result.stdout.toString());
}

const kReadme = '0\n1\n1\n4\nN\n';

test('the end of the program under a worker-like host: one exit, no error, the native output', (t) => {
  if (!fs.existsSync(path.join(moduleDir, 'odecompare.js')) || !fs.existsSync(native)) {
    t.skip(`no module beside ${host} or no ${native}`);
    return;
  }
  for (const [input, options] of [
    [kReadme, []],                 // the answers at once: the end inside main's own call
    [kReadme, ['--promises']],     // after a resumed read and write
    ['0\n1\n1\n0\n', ['--promises']],  // m = 0: the run-time error's exit, resumed
    ['', []],                      // the end of input at once
  ]) {
    const expected = spawnSync(native, [], { input, env: environment });
    const run = underWorkerHost(input, options);
    const label = `${JSON.stringify(input)} ${options.join(' ')}`;
    assert.deepEqual(run.errors, [], label);
    assert.deepEqual(run.exits, [expected.status], label);
    const nativeOutput = Buffer.concat([expected.stdout, expected.stderr]).toString('latin1');
    const mask = (text) => text.replace(/ at [0-9A-F]{8}\./, ' at ????????.');
    assert.equal(mask(run.output), mask(nativeOutput), label);
  }
});

test('a fault of the host in a resumed module reaches the host\'s owner', (t) => {
  if (!fs.existsSync(path.join(moduleDir, 'odecompare.js'))) {
    t.skip(`no module beside ${host}`);
    return;
  }
  // The third write comes after a resumed read (the first prompts are
  // written before the first answer is read).
  const run = underWorkerHost(kReadme, ['--promises', '--fail-write=3']);
  assert.ok(run.errors.some((error) => error.includes('the host failed')), JSON.stringify(run.errors));
});
