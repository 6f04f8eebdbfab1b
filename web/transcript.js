// The bytes that the program wrote, kept for "Save transcript": standard
// output and, after it, the failure report, in the order written.
//
// Up to `limit` bytes are kept whole.  Beyond that the first half of the
// limit and the last half are kept, and the saved file says, on a line of its
// own between them, how many bytes were left out; the cut is made at line
// ends, so that every line shown is whole.

const encoder = new TextEncoder();

export function createTranscript(limit = 64 * 1024 * 1024) {
  const half = Math.floor(limit / 2);
  const head = [];
  let headSize = 0;
  const tail = [];
  let tailSize = 0;
  let leftOut = 0;  // bytes dropped from the front of the tail

  function append(bytes) {
    tail.push(bytes);
    tailSize += bytes.length;
    if (leftOut === 0 && headSize + tailSize <= limit) return;
    // The first time past the limit: the first half becomes the head.
    while (headSize < half) {
      const chunk = tail.shift();
      const n = Math.min(chunk.length, half - headSize);
      head.push(chunk.subarray(0, n));
      headSize += n;
      tailSize -= n;
      if (n < chunk.length) tail.unshift(chunk.subarray(n));
    }
    while (tailSize > half) {
      const excess = tailSize - half;
      if (tail[0].length <= excess) {
        const chunk = tail.shift();
        tailSize -= chunk.length;
        leftOut += chunk.length;
      } else {
        tail[0] = tail[0].subarray(excess);
        tailSize -= excess;
        leftOut += excess;
      }
    }
  }

  // The kept bytes as a list of Uint8Arrays, the note on the cut included.
  function parts() {
    if (leftOut === 0) return head.concat(tail);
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
    const rest = tail.slice();
    while (rest.length > 0) {
      const start = rest[0].indexOf(10);
      if (start >= 0) {
        dropped += start + 1;
        rest[0] = rest[0].subarray(start + 1);
        break;
      }
      dropped += rest.shift().length;
    }
    const note = encoder.encode(
      `[The transcript is cut here: ${dropped} bytes of the program's output are left out.]\r\n`);
    return kept.concat([note], rest);
  }

  return {
    append,
    parts,
    // Bytes written in all, kept or not.
    size() {
      return headSize + tailSize + leftOut;
    },
  };
}
