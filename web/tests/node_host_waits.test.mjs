// The command-line host (build-web/odecompare) waiting on non-blocking
// streams, as the native program: a terminal as standard input, its
// answers typed each after its question; answers that come while the
// program waits to write its table to a full pipe, kept for the questions
// that follow.  Both runs are the run of all the answers given at once.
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

// The native program's run with every answer at once: {status, stdout}.
function allAtOnce(answers) {
  const result = spawnSync(native, { input: answers, env: environment, maxBuffer: 1 << 24 });
  return { status: result.status, stdout: result.stdout.toString('utf8') };
}
function harness(script, args) {
  const result = spawnSync('python3', ['-c', script, host, ...args], { env: environment, maxBuffer: 1 << 24, timeout: 20000 });
  return { status: result.status, stdout: result.stdout.toString('utf8') };
}

// Python holds a pseudo-terminal in raw mode (no line end is changed),
// non-blocking, as the program's standard input; it types each answer once
// the program has written its question (the first after the program has
// found nothing to read), and ends with the program's status.
const kTerminalInput = `
import os, pty, subprocess, sys, time, tty
program, answers = sys.argv[1], sys.argv[2:]
controller, terminal = pty.openpty()
tty.setraw(terminal)
os.set_blocking(terminal, False)
child = subprocess.Popen([program], stdin=terminal, stdout=subprocess.PIPE)
os.close(terminal)
got = bytearray()
got += child.stdout.read1(65536)
time.sleep(0.3)
for i, answer in enumerate(answers):
    if i > 0:
        got += child.stdout.read1(65536)
    os.write(controller, (answer + "\\n").encode())
got += child.stdout.read()
sys.stdout.buffer.write(got)
sys.exit(child.wait())
`;

test('a non-blocking terminal as standard input, each answer typed after its question', (t) => {
  if (!fs.existsSync(host) || !fs.existsSync(native)) {
    t.skip(`no ${host} or no ${native}`);
    return;
  }
  for (const answers of [['0', '1', '1', '4', 'N'], ['1', '0', '-2', '3', 'Y', '0', '0.5', '1', '2', 'N']]) {
    assert.deepEqual(harness(kTerminalInput, answers), allAtOnce(answers.map((answer) => `${answer}\n`).join('')), answers.join(' '));
  }
});

// Python holds two pipes: standard input, non-blocking, and standard
// output, non-blocking on the program's side.  Once the program has found
// nothing to read, Python writes the first problem's answers; while the
// program waits to write that table (Python reads nothing yet), the rest;
// then it reads everything and ends with the program's status.
const kAnswersWhileWriting = `
import os, subprocess, sys, time
program, first, rest = sys.argv[1], sys.argv[2].encode(), sys.argv[3].encode()
input_read, input_write = os.pipe()
os.set_blocking(input_read, False)
output_read, output_write = os.pipe()
os.set_blocking(output_write, False)
child = subprocess.Popen([program], stdin=input_read, stdout=output_write)
os.close(input_read)
os.close(output_write)
time.sleep(0.3)
os.write(input_write, first)
time.sleep(0.3)
os.write(input_write, rest)
os.close(input_write)
time.sleep(0.3)
got = bytearray()
while True:
    piece = os.read(output_read, 65536)
    if not piece:
        break
    got += piece
sys.stdout.buffer.write(got)
sys.exit(child.wait())
`;

test('answers that come while the program waits to write its table are the next questions\u2019', (t) => {
  if (!fs.existsSync(host) || !fs.existsSync(native)) {
    t.skip(`no ${host} or no ${native}`);
    return;
  }
  const [first, rest] = ['0\n1\n1\n3000\n', 'Y\n0\n2\n1\n4\nN\n'];
  const expected = allAtOnce(first + rest);
  assert.ok(expected.stdout.length > 300000, 'more than the pipe holds');
  assert.deepEqual(harness(kAnswersWhileWriting, [first, rest]), expected);
});
