// Runs the module (odecompare.js beside the command-line host) under a host
// that behaves as the page's Web Worker does: exit() returns instead of
// ending the process, and, with --promises, every read and write answers
// by a Promise settled on a later turn (the module's stack is saved and
// resumed).  --fail-write=N: the N-th write throws the host's own error.
// Prints one line of JSON: the exit statuses, the errors that reached the
// host's owner (the call of main, unhandled rejections, uncaught
// exceptions) and the program's output.
//
//   node web/tests/module_worker_host.cjs MODULE_DIR [--promises] [--fail-write=N] < answers
'use strict';

const fs = require('fs');
const path = require('path');

const [directory, ...options] = process.argv.slice(2);
const promises = options.includes('--promises');
const failing = Number((options.find((option) => option.startsWith('--fail-write=')) ?? '=0').split('=')[1]);
const createOdecompare = require(path.join(path.resolve(directory), 'odecompare.js'));

const input = fs.readFileSync(0);
let consumed = 0;
const output = [];
const exits = [];
const errors = [];
let writes = 0;
// The module's own handlers under node would end the process; a Web
// Worker has none of them, and the page's worker reports what reaches it.
function ownHandlers() {
  process.removeAllListeners('unhandledRejection');
  process.removeAllListeners('uncaughtException');
  process.on('unhandledRejection', (reason) => errors.push(`unhandled rejection: ${String(reason)}`));
  process.on('uncaughtException', (error) => errors.push(`uncaught: ${String(error)}`));
}

const later = (value) => new Promise((resolve) => setTimeout(() => resolve(value), 1));
const host = {
  inputState: () => 0,
  outputKind: () => 2,
  read(memory, at, capacity) {
    const count = Math.min(capacity, input.length - consumed);
    memory.set(input.subarray(consumed, consumed + count), at);
    consumed += count;
    return promises ? later(count) : count;
  },
  write(stream, memory, at, size) {
    if (++writes === failing) throw new Error('the host failed');
    output.push(Buffer.from(memory.subarray(at, at + size)));
    return promises ? later(0) : 0;
  },
  exit(status) {
    exits.push(status);
  },
};

createOdecompare({ host, wasmBinary: fs.readFileSync(path.join(directory, 'odecompare.wasm')) }).then((module) => {
  ownHandlers();
  try {
    module._main(0, 0);
  } catch (error) {
    if (error !== 'unwind') errors.push(`from main: ${String(error)}`);
  }
});

// Whatever still happens after the end has its turns first.
process.on('beforeExit', () => {
  process.stdout.write(JSON.stringify({ exits, errors, output: Buffer.concat(output).toString('latin1') }) + '\n');
  process.exit(0);
});
