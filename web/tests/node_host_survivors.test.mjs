// The command-line host (build-web/odecompare) on non-blocking streams, as
// the native program: a terminal that takes nothing for a while waits and
// gets every byte; a standard input that fails while the program waits on
// it ends the run with the read's I/O error.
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

// Python holds a pseudo-terminal in raw mode (no line end is changed) and
// non-blocking, as the program's standard output; it reads nothing for
// half a second, while the program fills the terminal, then all of it.  It
// writes what it read to its own standard output and ends with the
// program's status.
const maskAddress = (text) => text.replace(/ at [0-9A-F]{8}\./, ' at ????????.');

const kFullTerminal = `
import os, pty, subprocess, sys, time, tty
program, answers = sys.argv[1], sys.argv[2].encode()
controller, terminal = pty.openpty()
tty.setraw(terminal)
os.set_blocking(terminal, False)
child = subprocess.Popen([program], stdin=subprocess.PIPE, stdout=terminal)
os.close(terminal)
child.stdin.write(answers)
child.stdin.close()
time.sleep(0.5)
got = bytearray()
while True:
    try:
        piece = os.read(controller, 65536)
    except OSError:  # EIO: the program's end closed the terminal
        break
    if not piece:
        break
    got += piece
sys.stdout.buffer.write(got)
sys.exit(child.wait())
`;

test('a non-blocking terminal that takes nothing for a while gets the whole table', (t) => {
  if (!fs.existsSync(host) || !fs.existsSync(native)) {
    t.skip(`no ${host} or no ${native}`);
    return;
  }
  const answers = '0\n1\n1\n3000\nN\n';
  const expected = spawnSync(native, { input: answers, env: environment, maxBuffer: 1 << 24 });
  const actual = spawnSync('python3', ['-c', kFullTerminal, host, answers], { env: environment, maxBuffer: 1 << 24 });
  assert.equal(actual.status, expected.status, actual.stderr.toString().slice(-400));
  assert.ok(expected.stdout.length > 100000, 'more than the terminal holds');
  assert.ok(actual.stdout.equals(expected.stdout), `${actual.stdout.length} bytes for ${expected.stdout.length}`);
});

// Python holds a socket pair: the program's end non-blocking as its
// standard input, with a byte it wrote left unread in Python's end; half a
// second later Python closes its end, and the program's read fails
// (ECONNRESET).  It prints the status and standard output and error.
const kResetInput = `
import socket, subprocess, sys, time
ours, theirs = socket.socketpair()
theirs.setblocking(False)
child = subprocess.Popen([sys.argv[1]], stdin=theirs.fileno(), stdout=subprocess.PIPE, stderr=subprocess.PIPE)
theirs.send(b"x")
theirs.close()
time.sleep(0.5)
ours.close()
try:
    out, err = child.communicate(timeout=10)
except subprocess.TimeoutExpired:  # a read that never ends
    child.kill()
    out, err = child.communicate()
sys.stdout.write("%d\\n%s\\n%s" % (child.returncode, out.decode("utf-8", "replace"), err.decode("utf-8", "replace")))
`;

test('a standard input that fails while the program waits on it: the I/O error of the read', (t) => {
  if (!fs.existsSync(host) || !fs.existsSync(native)) {
    t.skip(`no ${host} or no ${native}`);
    return;
  }
  const run = (program) => maskAddress(spawnSync('python3', ['-c', kResetInput, program], { env: environment }).stdout.toString('utf8'));
  const expected = run(native);
  assert.match(expected, /^1\n/, 'the native program fails');
  assert.match(expected, /EInOutError/);
  assert.equal(run(host), expected);
});
