#!/bin/sh
':' //; c=; true 2>/dev/null 3<&0 || c=0; true 2>/dev/null 3>&1 || c=${c}1; exec node "$0" --closed="$c" "$@"
// odecompare's web build as a command: the build copies this script beside
// odecompare.js and odecompare.wasm under the name odecompare, and it runs
// the module with the process's own standard input, output and error and
// ends with the program's exit status, as the native program does.  It
// works with node 18 (Debian's) and later.
//
// The script is a shell script first (the line above, which JavaScript
// reads as a string and a comment): the shell tells which of the standard
// input and output are closed, and runs node on this script with
// --closed=01, 0 or 1, or nothing.  Node itself cannot tell: it opens
// /dev/null in place of a closed descriptor, and that is a stream like any
// other (1<>/dev/null).  Run as `node odecompare`, the script takes every
// descriptor as open.
//
// Standard output is what the descriptor is: a terminal is written at the
// end of every write statement, a file or a pipe in 128-byte blocks (the
// run-time decides from outputKind()).  The streams are read and written
// with the descriptors' own system calls, byte for byte: a last line without
// a line end is not lost, and nothing is decoded.
'use strict';

const fs = require('fs');
const net = require('net');
const os = require('os');
const path = require('path');
const tty = require('tty');

const createOdecompare = require(path.join(__dirname, 'odecompare.js'));

const closedArgument = /^--closed=([01]*)$/.exec(process.argv[2] ?? '');
const closed = closedArgument ? closedArgument[1] : '';

// The POSIX build's numbering of failed reads and writes: an error that has
// a message of its own takes that message's code; any other keeps its
// number, unless that number is a code of another meaning, which would
// misstate the cause (then 1000 + the number).
const namedCodes = { ENOENT: 2, EMFILE: 4, ENFILE: 4, EACCES: 5, EPERM: 5, ENOSPC: 101, EDQUOT: 101 };
const otherMeanings = new Set([2, 3, 4, 5, 100, 101, 104, 105, 106]);
function runTimeCode(error) {
  if (error.code in namedCodes) return namedCodes[error.code];
  const number = os.constants.errno[error.code] ?? -error.errno;
  return otherMeanings.has(number) ? 1000 + number : number;
}

const wouldBlock = (error) => error.code === 'EAGAIN' || error.code === 'EWOULDBLOCK';

// A stream in non-blocking mode (as a parent or a terminal may leave it) is
// waited on without spending the processor: from its first EAGAIN, standard
// input is read through node's own event loop (a stream of the descriptor),
// and the read returns a Promise, on which the module waits (Asyncify).
let input = null;  // {stream, pending (a Buffer), ended, error, wake}
function inputStream() {
  if (input === null) {
    const stream = tty.isatty(0) ? new tty.ReadStream(0) : new net.Socket({ fd: 0, readable: true, writable: false });
    input = { stream, pending: null, ended: false, error: null, wake: null };
    const wake = () => input.wake && input.wake();
    stream.on('readable', wake);
    stream.on('end', () => { input.ended = true; wake(); });
    stream.on('error', (error) => { input.error = error; wake(); });
  }
  return input;
}

// What the stream has for memory[at ...]: the count, 0 at the end, minus
// the code of a failure, or null while nothing has come.
function takeInput(memory, at, capacity) {
  if (input.pending === null) input.pending = input.stream.read();
  if (input.pending !== null) {
    const count = Math.min(capacity, input.pending.length);
    memory.set(input.pending.subarray(0, count), at);
    input.pending = count < input.pending.length ? input.pending.subarray(count) : null;
    return count;
  }
  if (input.error) return input.error.code === 'EPIPE' ? 0 : -runTimeCode(input.error);
  return input.ended ? 0 : null;
}

function readFromStream(memory, at, capacity) {
  inputStream();
  const now = takeInput(memory, at, capacity);
  if (now !== null) return now;
  return new Promise((resolve) => {
    input.wake = () => {
      const result = takeInput(memory, at, capacity);
      if (result === null) return;
      input.wake = null;
      resolve(result);
    };
  });
}

function read(memory, at, capacity) {
  if (input !== null) return readFromStream(memory, at, capacity);
  for (;;) {
    try {
      return fs.readSync(0, memory, at, capacity, null);
    } catch (error) {
      if (error.code === 'EINTR') continue;
      if (wouldBlock(error)) return readFromStream(memory, at, capacity);
      if (error.code === 'EPIPE') return 0;  // a broken pipe is the end of the input
      return -runTimeCode(error);
    }
  }
}

// A write that would block waits until the descriptor takes bytes again: a
// pipe or a socket through node's event loop (a stream of the descriptor,
// whose write's callback tells when the bytes are taken); a terminal, which
// node would put in blocking mode for all who share it, by a pause that
// doubles while the terminal takes nothing, up to a tenth of a second.
const outputs = new Map();  // descriptor -> stream
function outputStream(descriptor) {
  if (!outputs.has(descriptor)) {
    const status = fs.fstatSync(descriptor);
    const stream = status.isFIFO() || status.isSocket() ? new net.Socket({ fd: descriptor, readable: false, writable: true }) : null;
    stream?.on('error', () => {});  // each write's callback has its error
    outputs.set(descriptor, stream);
  }
  return outputs.get(descriptor);
}

const pause = new Int32Array(new SharedArrayBuffer(4));

function write(descriptor, memory, at, size) {
  const end = at + size;
  let wait = 1;
  while (at < end) {
    try {
      const count = fs.writeSync(descriptor, memory, at, end - at);
      if (count === 0) return 1000 + os.constants.errno.EIO;  // taken nothing, and would again
      at += count;
      wait = 1;
    } catch (error) {
      if (error.code === 'EINTR') continue;
      if (!wouldBlock(error)) return runTimeCode(error);
      const stream = outputStream(descriptor);
      if (stream !== null) {
        const rest = Buffer.from(memory.subarray(at, end));  // the module's memory may move on
        return new Promise((resolve) => stream.write(rest, (failure) => resolve(failure ? runTimeCode(failure) : 0)));
      }
      Atomics.wait(pause, 0, 0, wait);
      wait = Math.min(2 * wait, 100);
    }
  }
  return 0;
}

const host = {
  inputState() {
    return closed.includes('0') ? 104 : 0;
  },
  outputKind() {
    if (closed.includes('1')) return 0;
    try {
      return fs.fstatSync(1).isCharacterDevice() ? 1 : 2;
    } catch (error) {
      return 0;
    }
  },
  read,
  write(stream, memory, at, size) {
    const result = write(stream, memory, at, size);
    if (stream === 1) return result;
    return typeof result === 'number' ? 0 : result.then(() => 0);
  },
  exit(status) {
    process.exit(status);
  },
};

// A write beyond the file-size limit is an I/O error, not the end of the
// process (a write to a pipe without a reader is one already: node ignores
// SIGPIPE).
process.on('SIGXFSZ', () => {});

createOdecompare({
  host,
  wasmBinary: fs.readFileSync(path.join(__dirname, 'odecompare.wasm')),
}).then((module) => module._main(0, 0));
