// The command-line host (build-web/odecompare) with one socket, non-blocking,
// as both its standard input and its standard output (as inetd or socat
// runs a program): the end of the input is no end of the output, and the
// whole table comes, as from the native program; answers that stop short
// end the run at the end of the input, as the native program's.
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
const maskAddress = (text) => text.replace(/ at [0-9A-F]{8}\./, ' at ????????.');

// Python holds a socket pair; the program's end, non-blocking, is its
// standard input and output.  Once the program has found nothing to read
// (it waits on the stream then), Python stops it, writes every answer and
// the end of its writing, and lets it go on: the program takes the answers
// and the end of the input together.  Python reads nothing for half a
// second, while a table fills the socket and the program waits to write
// the rest, then all of it (a run that hangs is ended after 10 seconds).  It writes what it read to its own standard
// output, the program's standard error to its own, and ends with the
// program's status.
const kOneSocket = `
import os, signal, socket, subprocess, sys, time
program, answers = sys.argv[1], sys.argv[2].encode()
ours, theirs = socket.socketpair()
theirs.setblocking(False)
child = subprocess.Popen([program], stdin=theirs.fileno(), stdout=theirs.fileno(), stderr=subprocess.PIPE)
theirs.close()
time.sleep(0.5)
os.kill(child.pid, signal.SIGSTOP)
ours.sendall(answers)
ours.shutdown(socket.SHUT_WR)
os.kill(child.pid, signal.SIGCONT)
time.sleep(0.5)
ours.settimeout(10)
got = bytearray()
try:
    while True:
        piece = ours.recv(65536)
        if not piece:
            break
        got += piece
except socket.timeout:
    child.kill()
sys.stderr.buffer.write(child.stderr.read())
sys.stdout.buffer.write(got)
sys.exit(child.wait())
`;

test('one socket as standard input and output: the input\u2019s end does not cut the table short, nor is it missed', (t) => {
  if (!fs.existsSync(host) || !fs.existsSync(native)) {
    t.skip(`no ${host} or no ${native}`);
    return;
  }
  // The whole table, more than the socket holds; answers up to b, then the end.
  for (const [answers, status] of [['0\n1\n1\n3000\nN\n', 0], ['0\n1\n', 1]]) {
    const expected = spawnSync(native, { input: answers, env: environment, maxBuffer: 1 << 24 });
    assert.equal(expected.status, status, answers);
    if (status === 0) assert.ok(expected.stdout.length > 300000, 'more than the socket holds');
    const actual = spawnSync('python3', ['-c', kOneSocket, host, answers], { env: environment, maxBuffer: 1 << 24, timeout: 20000 });
    assert.equal(maskAddress(actual.stderr.toString('utf8')), maskAddress(expected.stderr.toString('utf8')), `${JSON.stringify(answers)}: standard error`);
    assert.equal(actual.status, expected.status, JSON.stringify(answers));
    assert.ok(actual.stdout.equals(expected.stdout), `${JSON.stringify(answers)}: ${actual.stdout.length} bytes for ${expected.stdout.length}`);
  }
});
