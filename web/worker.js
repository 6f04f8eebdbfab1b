// One run of odecompare, in a Web Worker of the page (web/page.js).  The
// page's terminal is the program's console: standard output is a
// character device, written at the end of every write statement; for the
// orders' runs (web/study_run.js) it is a pipe.
//
// Messages from the page:
//   {type: 'start', wasm, pipe}
//                              the module's bytes; the program starts, its
//                              standard output a pipe when `pipe` (as
//                              odecompare-study runs it: written in blocks,
//                              not at every statement)
//   {type: 'input', bytes}     a line the student entered (with its LF)
//   {type: 'end-of-input'}     no more input (Ctrl-D)
//   {type: 'shown', count}     the terminal has shown `count` more bytes
// Messages to the page:
//   {type: 'output', pieces}   [{stream: 1 or 2, bytes}] in the order written
//   {type: 'waiting'}          the program waits for a line
//   {type: 'exit', status}     the process has ended
//   {type: 'crash', message}   the module stopped otherwise
//
// The program's writes are copied into pieces of 64 KiB, one stream's bytes
// each, and posted when a piece fills, or 50 ms after the last post, or
// when the program waits for input or ends, so that a table of a million
// rows is a few hundred messages rather than millions (and a million
// writes, a million copies into the same piece, not a million allocations).
// While more than 4 MiB is posted and not yet shown, a write waits (the
// module's stack is saved and resumed later), as a console holds a program
// that writes faster than it can show: the page stays responsive, and its
// memory bounded, however long the table.
'use strict';

importScripts('odecompare.js');

const kPieceSize = 64 * 1024;
const kPieceInterval = 50;  // ms
const kMaxNotShown = 4 * 1024 * 1024;

const input = [];           // Uint8Arrays not yet read
let inputEnded = false;
let waitingRead = null;     // {space, resolve} while a read waits for a line
let waitingWrite = null;    // resolve() of a write that waits for the terminal
const pieces = [];          // full pieces not posted yet: {stream, bytes}
let piece = new Uint8Array(kPieceSize);
let pieceStream = 1;
let filled = 0;             // bytes in `piece`
let collected = 0;          // bytes in `pieces` and `piece`
let writes = 0;
let lastPost = 0;
let notShown = 0;           // bytes posted, not yet shown
let outputKind = 1;         // 1 a terminal, 2 a pipe

// A full piece goes as it is; a part of one as a copy of its size (the
// page keeps what it is given), and the piece is filled again.
function closePiece() {
  if (filled === 0) return;
  if (filled === kPieceSize) {
    pieces.push({ stream: pieceStream, bytes: piece });
    piece = new Uint8Array(kPieceSize);
  } else {
    pieces.push({ stream: pieceStream, bytes: piece.slice(0, filled) });
  }
  filled = 0;
}

// Posts what is collected, in the order written.
function post() {
  closePiece();
  if (pieces.length > 0) {
    const posted = pieces.splice(0);
    postMessage({ type: 'output', pieces: posted }, posted.map(({ bytes }) => bytes.buffer));
    notShown += collected;
    collected = 0;
  }
  lastPost = performance.now();
}

// Moves input into memory[at ...] and returns the count (0 at the end of
// input).
function take({ memory, at, capacity }) {
  let count = 0;
  while (count < capacity && input.length > 0) {
    const line = input[0];
    const n = Math.min(line.length, capacity - count);
    memory.set(line.subarray(0, n), at + count);
    count += n;
    if (n === line.length) input.shift(); else input[0] = line.subarray(n);
  }
  return count;
}

function crash(error) {
  postMessage({ type: 'crash', message: String(error) });
}
// A fault of the module after it was resumed.
addEventListener('unhandledrejection', (event) => crash(event.reason));

const host = {
  inputState() {
    return 0;
  },
  outputKind() {
    return outputKind;
  },
  read(memory, at, capacity) {
    post();
    const space = { memory, at, capacity };
    if (input.length > 0 || inputEnded) return take(space);
    postMessage({ type: 'waiting' });
    return new Promise((resolve) => {
      waitingRead = { space, resolve };
    });
  },
  write(stream, memory, at, size) {
    if (stream !== pieceStream) {
      closePiece();
      pieceStream = stream;
    }
    collected += size;
    for (let end = at + size; at < end;) {
      const n = Math.min(end - at, kPieceSize - filled);
      piece.set(memory.subarray(at, at + n), filled);
      filled += n;
      at += n;
      if (filled === kPieceSize) closePiece();
    }
    // The clock is read at every 16th write: a table is a million of them.
    if (pieces.length > 0 || ((++writes & 15) === 0 && performance.now() - lastPost >= kPieceInterval)) post();
    if (notShown <= kMaxNotShown) return 0;
    return new Promise((resolve) => {
      waitingWrite = resolve;
    });
  },
  exit(status) {
    post();
    postMessage({ type: 'exit', status });
    close();
  },
};

onmessage = (event) => {
  const message = event.data;
  if (message.type === 'start') {
    if (message.pipe) outputKind = 2;
    createOdecompare({ host, wasmBinary: message.wasm }).then((module) => {
      try {
        module._main(0, 0);
      } catch (error) {
        if (error !== 'unwind') crash(error);  // 'unwind': the process has ended
      }
    }, crash);
  } else if (message.type === 'input' || message.type === 'end-of-input') {
    if (message.type === 'input') input.push(message.bytes); else inputEnded = true;
    if (waitingRead) {
      const { space, resolve } = waitingRead;
      waitingRead = null;
      resolve(take(space));
    }
  } else if (message.type === 'shown') {
    notShown -= message.count;
    if (waitingWrite && notShown <= kMaxNotShown / 2) {
      const resolve = waitingWrite;
      waitingWrite = null;
      resolve(0);
    }
  }
};
