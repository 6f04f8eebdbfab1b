// What the terminal is to show, queued: the terminal takes one piece at a
// time, and while it is busy the pieces wait here.  When more whole lines
// wait than the terminal keeps (its rows and its scrollback), the oldest of
// them are dropped before the terminal parses them: they would have left
// its memory unseen, as soon as the lines after them arrived, so the
// terminal ends with the same lines either way, in a fraction of the time
// (a table of 10^5 rows is 12 MB, of which the terminal keeps 10 000 lines).
// A piece of the failure report, or one after it, is never dropped.
//
// write(bytes, done) is the terminal's (xterm's write with its callback);
// taken(count) is told of every byte shown or dropped.

const kPiece = 32 * 1024;  // about 10 ms of the terminal's parsing: a task never long

export function createTerminalOutput({ write, taken, keptLines }) {
  const queue = [];  // {bytes, lines (its LFs), droppable, counted (the program's bytes)}
  let queuedLines = 0;
  let busy = false;

  const countLines = (bytes) => {
    let count = 0;
    for (let i = bytes.indexOf(10); i >= 0; i = bytes.indexOf(10, i + 1)) ++count;
    return count;
  };

  // Drops the oldest whole lines beyond the last keptLines().
  function drop() {
    const keep = keptLines();
    let dropped = 0;
    while (queue.length > 0 && queue[0].droppable && queuedLines > keep) {
      const head = queue[0];
      if (queuedLines - head.lines >= keep) {
        queue.shift();
        queuedLines -= head.lines;
        dropped += head.bytes.length;
        continue;
      }
      // Up to and including the (queuedLines - keep)-th line end.
      let end = -1;
      for (let n = queuedLines - keep; n > 0; --n) end = head.bytes.indexOf(10, end + 1);
      if (end < 0) break;
      head.bytes = head.bytes.subarray(end + 1);
      head.lines -= queuedLines - keep;
      queuedLines = keep;
      dropped += end + 1;
    }
    if (dropped > 0) taken(dropped);
  }

  function pump() {
    if (busy || queue.length === 0) return;
    drop();
    if (queue.length === 0) return;
    // One write: the queued pieces of one kind, up to kPiece bytes, cut at
    // a line end where a piece is longer.
    const taking = [];
    let size = 0;
    while (queue.length > 0 && queue[0].counted === (taking[0] ?? queue[0]).counted && size < kPiece) {
      const head = queue[0];
      if (size + head.bytes.length <= kPiece || taking.length === 0) {
        let bytes = head.bytes;
        if (bytes.length > kPiece) {
          const cut = bytes.lastIndexOf(10, kPiece - 1) + 1 || kPiece;
          bytes = bytes.subarray(0, cut);
          head.bytes = head.bytes.subarray(cut);
          const lines = countLines(bytes);
          head.lines -= lines;
          queuedLines -= lines;
        } else {
          queue.shift();
          queuedLines -= head.lines;
        }
        taking.push({ bytes, counted: head.counted });
        size += bytes.length;
      } else {
        break;
      }
    }
    let bytes = taking[0].bytes;
    if (taking.length > 1) {
      bytes = new Uint8Array(size);
      let at = 0;
      for (const piece of taking) {
        bytes.set(piece.bytes, at);
        at += piece.bytes.length;
      }
    }
    busy = true;
    write(bytes, () => {
      busy = false;
      if (taking[0].counted) taken(size);
      pump();
    });
  }

  let reportStarted = false;
  return {
    // Bytes of standard output (stream 1) or of the failure report (2).
    add(bytes, stream) {
      if (stream !== 1) reportStarted = true;
      const lines = countLines(bytes);
      queue.push({ bytes, lines, droppable: !reportStarted, counted: true });
      queuedLines += lines;
      pump();
    },
    // Text the page itself shows (an echo, a note): in its turn, never dropped.
    addText(text) {
      const bytes = new TextEncoder().encode(text);
      queue.push({ bytes, lines: countLines(bytes), droppable: false, counted: false });
      pump();
    },
    // Nothing more is shown of what waits (the run is over and another starts).
    cancel() {
      queue.length = 0;
      queuedLines = 0;
    },
  };
}
