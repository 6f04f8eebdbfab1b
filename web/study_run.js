// The runs of the orders: odecompare run once in a Web Worker (web/
// worker.js) for m, 2m, ..., 2^K m, Y between the problems, as
// odecompare-study runs it: all the answers are its standard input from the
// start, its standard output a pipe.  Of the output only each table's row
// count and last row are kept (table_reader.js's createLastRowReader), so
// that a million rows take the page's main thread a few tenths of a second
// in all, in pieces of 64 KiB; the failure report, if one comes, whole.
// Stopping ends the worker at once.
import { createLastRowReader } from './table_reader.js';

const encoder = new TextEncoder();

// The program's input for the study: the answers a, b, y0 as they are
// given, the first m as given and the others in decimal.
export function studyInput({ a, b, y0, m }, counts) {
  const lines = counts.map((count, k) => `${a}\n${b}\n${y0}\n${k === 0 ? m : count}\n`);
  return encoder.encode(lines.join('Y\n') + 'N\n');
}

// Starts the runs: wasm is a Promise of the module's bytes.  onEnd({status
// (the exit status, null when the module broke), report (the text of the
// failure report, '' when none), crash (a message, or null)}) is called
// once, unless stopped first.  Returns {tables() (the reader's), progress()
// ({tables, rows} begun so far), stop(), ended ()}.
export function startStudy(wasm, input, onEnd) {
  const reader = createLastRowReader();
  const reportDecoder = new TextDecoder('utf-8');
  let report = '';
  let ended = false;
  const worker = new Worker('worker.js');

  function end(result) {
    if (ended) return;
    ended = true;
    worker.terminate();
    report += reportDecoder.decode();
    onEnd({ report, ...result });
  }

  worker.onmessage = ({ data: message }) => {
    if (ended) return;
    switch (message.type) {
      case 'output': {
        let count = 0;
        for (const { stream, bytes } of message.pieces) {
          if (stream === 1) reader.feed(bytes); else report += reportDecoder.decode(bytes, { stream: true });
          count += bytes.length;
        }
        worker.postMessage({ type: 'shown', count });
        break;
      }
      case 'exit':
        end({ status: message.status, crash: null });
        break;
      case 'crash':
        end({ status: null, crash: message.message });
        break;
      default:
        break;  // 'waiting': the input is all there, its end too
    }
  };
  worker.onerror = (event) => end({ status: null, crash: event.message });
  wasm.then((bytes) => {
    if (ended) return;
    worker.postMessage({ type: 'start', wasm: bytes, pipe: true });
    worker.postMessage({ type: 'input', bytes: input });
    worker.postMessage({ type: 'end-of-input' });
  }, (error) => end({ status: null, crash: String(error) }));

  return {
    tables: () => reader.tables(),
    progress: () => reader.progress(),
    stop() {
      ended = true;
      worker.terminate();
    },
    ended: () => ended,
  };
}
