// The bytes that the program wrote, kept for "Save transcript": standard
// output and, after it, the failure report, in the order written.
//
// Up to `limit` bytes are kept whole.  Beyond that the first half of the
// limit and the last half are kept, and the saved file says, on a line of its
// own between them, how many bytes were left out (in the page's language:
// parts(note) takes the note's text for a count); the cut is made at line
// ends, so that every line shown is whole.

const encoder = new TextEncoder();
const kNote = (count) => `The transcript is cut here: ${count} bytes of the program's output are left out.`;

export function createTranscript(limit = 64 * 1024 * 1024) {
  const half = Math.floor(limit / 2);
  const head = [];
  let headSize = 0;
  // The tail is tail[first ...]: chunks leave it at the front, in any
  // number, without moving the others each time.
  const tail = [];
  let first = 0;
  let tailSize = 0;
  let leftOut = 0;  // bytes dropped from the front of the tail

  function dropFront() {
    tail[first++] = null;
    if (first > 4096 && 2 * first > tail.length) {
      tail.splice(0, first);
      first = 0;
    }
  }

  function append(bytes) {
    tail.push(bytes);
    tailSize += bytes.length;
    if (leftOut === 0 && headSize + tailSize <= limit) return;
    // The first time past the limit: the first half becomes the head.
    while (headSize < half) {
      const chunk = tail[first];
      const n = Math.min(chunk.length, half - headSize);
      head.push(chunk.subarray(0, n));
      headSize += n;
      tailSize -= n;
      if (n < chunk.length) tail[first] = chunk.subarray(n); else dropFront();
    }
    while (tailSize > half) {
      const excess = tailSize - half;
      const chunk = tail[first];
      const n = Math.min(chunk.length, excess);
      tailSize -= n;
      leftOut += n;
      if (n < chunk.length) tail[first] = chunk.subarray(n); else dropFront();
    }
  }

  // The kept bytes in whole lines: {head, tail (lists of Uint8Arrays), and
  // dropped, the bytes left out between them (0, and tail empty, when
  // nothing is)}.
  function sections() {
    if (leftOut === 0) return { head: head.concat(tail.slice(first)), tail: [], dropped: 0 };
    // The head up to its last line end, the tail from its first line start.
    const kept = head.slice();
    let dropped = leftOut;
    for (;;) {
      const last = kept[kept.length - 1];
      const end = last.lastIndexOf(10);
      if (end >= 0 || kept.length === 1) {
        dropped += last.length - (end + 1);
        kept[kept.length - 1] = last.subarray(0, end + 1);
        break;
      }
      kept.pop();
      dropped += last.length;
    }
    const rest = tail.slice(first);
    while (rest.length > 0) {
      const start = rest[0].indexOf(10);
      if (start >= 0) {
        dropped += start + 1;
        rest[0] = rest[0].subarray(start + 1);
        break;
      }
      dropped += rest.shift().length;
    }
    return { head: kept, tail: rest, dropped };
  }

  // The kept bytes as a list of Uint8Arrays, the note on the cut included.
  function parts(note = kNote) {
    const { head: kept, tail: rest, dropped } = sections();
    if (dropped === 0) return kept;
    return kept.concat([encoder.encode(`[${note(dropped)}]\r\n`)], rest);
  }

  return {
    append,
    parts,
    sections,
    // Bytes written in all, kept or not.
    size() {
      return headSize + tailSize + leftOut;
    },
  };
}
