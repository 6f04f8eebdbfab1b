#!/usr/bin/env node
// odecompare's web build as a command: the build copies this script beside
// odecompare.js and odecompare.wasm under the name odecompare, and it runs
// the module with the process's own standard input, output and error and
// ends with the program's exit status, as the native program does.  It
// works with node 18 (Debian's) and later.
//
// Standard output is what the descriptor is: a terminal is written at the
// end of every write statement, a file or a pipe in 128-byte blocks (the
// run-time decides from outputKind()).  The streams are read and written
// with the descriptors' own system calls, byte for byte: a last line without
// a line end is not lost, and nothing is decoded.
'use strict';

const fs = require('fs');
const os = require('os');
const path = require('path');

const createOdecompare = require(path.join(__dirname, 'odecompare.js'));

// Node opens /dev/null, for reading and writing, in place of a standard
// descriptor that was closed when it started; a redirection from or to
// /dev/null opens it for one direction only.  So the program can still tell
// a closed stream (Linux shows a descriptor's open flags in /proc).
function closedAtStart(descriptor) {
  let status;
  try {
    status = fs.fstatSync(descriptor);
  } catch (error) {
    return true;
  }
  if (!status.isCharacterDevice() || status.rdev !== fs.statSync('/dev/null').rdev) return false;
  try {
    const info = fs.readFileSync(`/proc/self/fdinfo/${descriptor}`, 'latin1');
    const flags = parseInt(/^flags:\s*([0-7]+)/m.exec(info)[1], 8);
    return (flags & 3) === fs.constants.O_RDWR;
  } catch (error) {
    return false;
  }
}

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

// A stream in non-blocking mode (as a parent or a terminal may leave it) is
// waited on: the call is made again a moment later, as often as it takes.
const pause = new Int32Array(new SharedArrayBuffer(4));
function mayRetry(error) {
  if (error.code === 'EINTR') return true;
  if (error.code !== 'EAGAIN' && error.code !== 'EWOULDBLOCK') return false;
  Atomics.wait(pause, 0, 0, 1);
  return true;
}

function read(memory, at, capacity) {
  for (;;) {
    try {
      return fs.readSync(0, memory, at, capacity, null);
    } catch (error) {
      if (mayRetry(error)) continue;
      if (error.code === 'EPIPE') return 0;  // a broken pipe is the end of the input
      return -runTimeCode(error);
    }
  }
}

function write(descriptor, memory, at, size) {
  const end = at + size;
  while (at < end) {
    try {
      const count = fs.writeSync(descriptor, memory, at, end - at);
      if (count === 0) return 1000 + os.constants.errno.EIO;  // taken nothing, and would again
      at += count;
    } catch (error) {
      if (mayRetry(error)) continue;
      return runTimeCode(error);
    }
  }
  return 0;
}

const inputClosed = closedAtStart(0);
const outputClosed = closedAtStart(1);

const host = {
  inputState() {
    return inputClosed ? 104 : 0;
  },
  outputKind() {
    if (outputClosed) return 0;
    try {
      return fs.fstatSync(1).isCharacterDevice() ? 1 : 2;
    } catch (error) {
      return 0;
    }
  },
  read,
  write(stream, memory, at, size) {
    const code = write(stream, memory, at, size);
    return stream === 1 ? code : 0;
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
