// The command-line host (build-web/odecompare) ignores its command line, as
// the native program does, also an argument that holds, but is not, the
// word the host's own shell line passes to node (--closed=...): run by the
// shell or as `node odecompare ARGUMENT`, the run is the native program's.
//
//   ODECOMPARE_HOST=build-web/odecompare ODECOMPARE_NATIVE=build/odecompare node --test web/tests/
import assert from 'node:assert/strict';
import { spawnSync } from 'node:child_process';
import fs from 'node:fs';
import path from 'node:path';
import { test } from 'node:test';

const host = path.resolve(process.env.ODECOMPARE_HOST ?? 'build-web/odecompare');
const native = path.resolve(process.env.ODECOMPARE_NATIVE ?? 'build/odecompare');
const environment = { ...process.env, LC_ALL: 'C.UTF-8' };
const kReadme = '0\n1\n1\n4\nN\n';

const run = (command, args) => {
  const result = spawnSync(command, args, { input: kReadme, env: environment });
  return { status: result.status, stdout: result.stdout.toString('utf8'), stderr: result.stderr.toString('utf8') };
};

test('arguments are ignored, those that look like the host\u2019s own word too', (t) => {
  if (!fs.existsSync(host) || !fs.existsSync(native)) {
    t.skip(`no ${host} or no ${native}`);
    return;
  }
  for (const argument of ['x--closed=01', 'a--closed=1', '-v--closed=0', '--closed=01x', '--closed=1 ', '--help']) {
    const expected = run(native, [argument]);
    assert.equal(expected.status, 0, argument);
    assert.deepEqual(run(host, [argument]), expected, `${argument}, run by the shell`);
    assert.deepEqual(run(process.execPath, [host, argument]), expected, `node odecompare ${argument}`);
  }
});
