// The problems the program has read, found by reading the bytes the page
// sent to its standard input as the program reads them: for each problem a
// real a, b and y0 and an integer m (a token after bytes up to 0x20, cut at
// 64 or 32 bytes, then the rest of its line skipped), then one byte for the
// repeat question and the rest of that line; another problem only after an
// upper-case Y.  0x1A ends the input as its end does; at the end a number
// reads as 0.  So the page knows each table's a, b, y0 and m exactly, as
// the program has them, whatever the student typed, pasted or corrected.
import { parseInteger, parseReal, RealFault, zero } from './real80.js';

const kEndOfInputMark = 0x1a;
const kRealTokenLength = 64;
const kIntegerTokenLength = 32;

// Thrown while reading when the bytes sent so far end before the read does.
const kPending = Symbol('pending');

function reader(bytes, ended) {
  let at = 0;
  const peek = () => {
    if (at >= bytes.length) {
      if (!ended) throw kPending;
      return null;
    }
    return bytes[at] === kEndOfInputMark ? null : bytes[at];
  };
  const skipLine = () => {
    for (let c = peek(); c !== null; c = peek()) {
      ++at;
      if (c === 0x0a) return;
    }
  };
  const token = (limit) => {
    let c = peek();
    for (; c !== null && c <= 0x20; c = peek()) ++at;
    if (c === null) return null;
    const start = at;
    while (at - start < limit && (c = peek()) !== null && c > 0x20) ++at;
    return bytes.subarray(start, at);
  };
  // One answer {value, text (its token as read)}, or undefined when it is
  // not a number of its kind.
  const number = (limit, parse, empty) => {
    const text = token(limit);
    const value = text === null ? empty : parse(text);
    skipLine();
    return value === null ? undefined : { value, text: text === null ? '' : String.fromCharCode(...text) };
  };
  return {
    real: () => number(kRealTokenLength, parseReal, zero()),
    integer: () => number(kIntegerTokenLength, parseInteger, 0),
    repeat() {
      const c = peek();
      if (c !== null) ++at;
      skipLine();
      return c === 0x59;
    },
  };
}

// The problems read from `bytes` (all the input sent so far; `ended` when
// the input has ended): [{a, b, y0, m, texts}] with a, b, y0 as real80.js
// values and texts {a, b, y0, m} the tokens the program read them from (an
// answer at the end of input is ''), in the order the program reads them.
// The list stops at a problem whose answers have not all come, or at an
// answer that ends the program.
export function problemsRead(bytes, ended = false) {
  const input = reader(bytes, ended);
  const problems = [];
  try {
    for (;;) {
      const a = input.real();
      if (a === undefined) break;
      const b = input.real();
      if (b === undefined) break;
      const y0 = input.real();
      if (y0 === undefined) break;
      const m = input.integer();
      if (m === undefined) break;
      problems.push({ a: a.value, b: b.value, y0: y0.value, m: m.value, texts: { a: a.text, b: b.text, y0: y0.text, m: m.text } });
      if (!input.repeat()) break;
    }
  } catch (error) {
    if (error !== kPending && !(error instanceof RealFault)) throw error;
  }
  return problems;
}

// The bytes sent to the program, kept for problemsRead.
export function createInputRecord() {
  let bytes = new Uint8Array(256);
  let size = 0;
  let ended = false;
  let cached = null;
  return {
    append(chunk) {
      if (size + chunk.length > bytes.length) {
        const larger = new Uint8Array(Math.max(2 * bytes.length, size + chunk.length));
        larger.set(bytes.subarray(0, size));
        bytes = larger;
      }
      bytes.set(chunk, size);
      size += chunk.length;
      cached = null;
    },
    end() {
      ended = true;
      cached = null;
    },
    problems() {
      if (cached === null) cached = problemsRead(bytes.subarray(0, size), ended);
      return cached;
    },
  };
}
