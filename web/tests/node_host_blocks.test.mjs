// The command-line host (build-web/odecompare) writes a pipe in the blocks
// the native program writes it in: a pipe in packet mode keeps every write
// apart, and the reader sees each write's size.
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

// Python gives the program a pipe in packet mode (O_DIRECT) as its standard
// output and the answers as its standard input; it prints the status and
// the size of every write, one a line.
const kWrites = `
import os, subprocess, sys
program, answers = sys.argv[1], sys.argv[2].encode()
read_end, write_end = os.pipe2(os.O_DIRECT)
child = subprocess.Popen([program], stdin=subprocess.PIPE, stdout=write_end, stderr=subprocess.DEVNULL)
os.close(write_end)
child.stdin.write(answers)
child.stdin.close()
sizes = []
while True:
    piece = os.read(read_end, 65536)
    if not piece:
        break
    sizes.append(len(piece))
print(child.wait())
print("\\n".join(map(str, sizes)))
`;

test('a pipe gets the native program\u2019s writes, block for block', (t) => {
  if (!fs.existsSync(host) || !fs.existsSync(native)) {
    t.skip(`no ${host} or no ${native}`);
    return;
  }
  // The README's problem; two problems; a table ended by an overflow.
  for (const answers of ['0\n1\n1\n4\nN\n', '0\n1\n1\n20\nY\n1\n0\n-1\n3\nN\n', '0\n10\n1e4925\n10\n']) {
    const writes = (program) => spawnSync('python3', ['-c', kWrites, program, answers], { env: environment }).stdout.toString();
    const expected = writes(native);
    assert.ok(expected.split('\n').length > 8, `${JSON.stringify(answers)}: ${expected}`);
    assert.equal(writes(host), expected, JSON.stringify(answers));
  }
});
