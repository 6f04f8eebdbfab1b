// The command-line host (build-web/odecompare) against the native program
// on streams that fail at once and on answers that come one at a time: a
// full disk as standard output and a folder as standard input end the run
// with the native program's I/O error, status and output; a non-blocking
// standard input whose answers come each after the program has asked for
// it, or all in one write longer than a read takes, gets the same run as
// the answers given all at once.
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
const kReadme = '0\n1\n1\n4\nN\n';

// {status, stdout, stderr} of the program run by the shell with these
// redirections; a run that hangs is ended after 20 seconds (status null).
function shell(program, redirections, input) {
  const result = spawnSync('sh', ['-c', `"$0" ${redirections}`, program], { input, env: environment, timeout: 20000 });
  return { status: result.status, stdout: result.stdout.toString('utf8'), stderr: maskAddress(result.stderr.toString('utf8')) };
}

test('a write or a read that fails at once: the native program\u2019s I/O error, status and output', (t) => {
  if (!fs.existsSync(host) || !fs.existsSync(native)) {
    t.skip(`no ${host} or no ${native}`);
    return;
  }
  for (const [redirections, report] of [
    ['>/dev/full', /EInOutError[^]*Disk full/],   // ENOSPC
    ['</', /EInOutError[^]*I\/O error 21/],        // EISDIR: a folder read
  ]) {
    const expected = shell(native, redirections, kReadme);
    assert.equal(expected.status, 1, `${redirections}: the native program fails`);
    assert.match(expected.stderr, report, redirections);
    assert.deepEqual(shell(host, redirections, kReadme), expected, redirections);
  }
});

// Python holds a pipe whose reading end, non-blocking, is the program's
// standard input; it writes nothing until the program has asked and found
// nothing to read, then each answer only once the program has written
// something since the last one (the question), then reads the rest.  It
// writes what the program wrote to its own standard output and ends with
// the program's status.
const kAnswerByAnswer = `
import os, subprocess, sys, time
program, answers = sys.argv[1], sys.argv[2:]
read_end, write_end = os.pipe()
os.set_blocking(read_end, False)
child = subprocess.Popen([program], stdin=read_end, stdout=subprocess.PIPE)
os.close(read_end)
got = bytearray()
got += child.stdout.read1(65536)
time.sleep(0.3)  # the program's read has found nothing: it waits on the stream now
for i, answer in enumerate(answers):
    if i > 0:
        got += child.stdout.read1(65536)
    try:
        os.write(write_end, (answer + "\\n").encode())
    except BrokenPipeError:
        break
os.close(write_end)
got += child.stdout.read()
sys.stdout.buffer.write(got)
sys.exit(child.wait())
`;

test('a non-blocking standard input with each answer after its question: the run of all the answers at once', (t) => {
  if (!fs.existsSync(host) || !fs.existsSync(native)) {
    t.skip(`no ${host} or no ${native}`);
    return;
  }
  // The last: every answer in one write, longer than a read takes (4096
  // bytes): the first answer followed by 5000 blanks, then the others.
  for (const answers of [['0', '1', '1', '4', 'N'], ['0.5', '-0.5', '2', '3', 'Y', '1', '2', '1', '2', 'N'],
    [`0${' '.repeat(5000)}\n1\n1\n4\nN`]]) {
    const expected = spawnSync(native, { input: answers.map((answer) => `${answer}\n`).join(''), env: environment });
    const actual = spawnSync('python3', ['-c', kAnswerByAnswer, host, ...answers], { env: environment, timeout: 20000 });
    const at = answers.map((answer) => answer.replace(/ +/, ' ')).join(' ');
    assert.equal(actual.status, expected.status, `${at}: the status`);
    assert.equal(actual.stdout.toString('utf8'), expected.stdout.toString('utf8'), `${at}: standard output`);
  }
});
