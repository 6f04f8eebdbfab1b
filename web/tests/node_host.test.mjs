// The command-line host (web/node_host.cjs, build-web/odecompare) against
// the native program: a read-write /dev/null is a stream like any other, a
// closed descriptor is closed, and waiting on a non-blocking stream costs
// no processor time while nothing arrives.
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

// The program run by the shell with these redirections: {status, stdout, stderr}.
function shell(program, redirections, input = '') {
  const result = spawnSync('sh', ['-c', `"$0" ${redirections}`, program], { input, env: environment });
  return { status: result.status, stdout: result.stdout.toString('utf8'), stderr: result.stderr.toString('utf8') };
}
const maskAddress = (text) => text.replace(/ at [0-9A-F]{8}\./, ' at ????????.');

const kReadme = '0\n1\n1\n4\nN\n';

test('standard streams: /dev/null read-write, closed, or redirected, as the native program has them', (t) => {
  if (!fs.existsSync(host) || !fs.existsSync(native)) {
    t.skip(`no ${host} or no ${native}`);
    return;
  }
  for (const [redirections, input, status] of [
    ['1<>/dev/null', kReadme, 0],            // a stream, not a closed one
    ['0<>/dev/null', '', 1],                  // the end of input: 0, 0, 0 and m = 0
    ['</dev/null', '', 1],
    ['>/dev/null', kReadme, 0],
    ['1<>/dev/null 0<>/dev/null', '', 1],
    ['<&-', '', 1],                           // I/O error 104
    ['>&-', kReadme, 1],                      // I/O error 105
  ]) {
    const expected = shell(native, redirections, input);
    const actual = shell(host, redirections, input);
    assert.equal(expected.status, status, `${redirections}: the native program's status`);
    assert.equal(actual.status, expected.status, `${redirections}: the status`);
    assert.equal(actual.stdout, expected.stdout, `${redirections}: standard output`);
    assert.equal(maskAddress(actual.stderr), maskAddress(expected.stderr), `${redirections}: standard error`);
  }
  // As Python's subprocess.DEVNULL gives it.
  const devnull = spawnSync('python3', ['-c',
    'import subprocess, sys; sys.exit(subprocess.run([sys.argv[1]], input=b"0\\n1\\n1\\n4\\nN\\n", stdout=subprocess.DEVNULL).returncode)',
    host]);
  assert.equal(devnull.status, 0, devnull.stderr.toString());
});

// Python holds the pipe: its reading end in non-blocking mode as the
// program's standard input, nothing written to it for a while, then the
// answers.  It prints the processor time the program spent in the wait.
const kWaiting = `
import os, subprocess, sys, time
program, quiet = sys.argv[1], float(sys.argv[2])
read_end, write_end = os.pipe()
os.set_blocking(read_end, False)
child = subprocess.Popen([program], stdin=read_end, stdout=subprocess.PIPE)
os.close(read_end)
os.set_blocking(child.stdout.fileno(), True)
child.stdout.read1(64)  # the first prompt: the program waits now
def cpu():
    with open("/proc/%d/stat" % child.pid) as stat:
        fields = stat.read().rsplit(")", 1)[1].split()
    return (int(fields[11]) + int(fields[12])) / os.sysconf("SC_CLK_TCK")
time.sleep(0.5)
before = cpu()
time.sleep(quiet)
spent = cpu() - before
os.write(write_end, b"0\\n1\\n1\\n4\\nN\\n")
os.close(write_end)
output = child.stdout.read()
print(spent, child.wait(), len(output))
`;

test('a wait on a non-blocking standard input costs no processor time', (t) => {
  if (!fs.existsSync(host)) {
    t.skip(`no ${host}`);
    return;
  }
  const result = spawnSync('python3', ['-c', kWaiting, host, '2'], { env: environment });
  assert.equal(result.status, 0, result.stderr.toString());
  const [spent, status, length] = result.stdout.toString().trim().split(' ').map(Number);
  // A poll every millisecond spent about 0.15 s in 2 s; a wait, a tick or two.
  assert.ok(spent <= 0.05, `${spent} s of processor time in a 2 s wait`);
  assert.equal(status, 0);
  assert.ok(length > 500, 'the table came after the wait');
});
