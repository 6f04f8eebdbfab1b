// The last table as CSV, for a spreadsheet: a header line, then one line
// for each row of the table: x (the program's own node, x = x + h from a,
// to 21 significant digits, which tell every 80-bit value apart), the three
// methods' values as the table shows them, the exact solution there (17
// significant digits) and each method's error |value - exact| (%.3e, as the
// page shows errors).
//
// The rows come from the transcript (web/transcript.js), which keeps up to
// 64 MiB of the program's output: a longer table keeps its first and last
// rows, and a line of the file says which are left out.  The table is the
// reader's last (web/table_reader.js): the last header among the kept
// lines, or, when that header was itself left out, the whole kept tail.
// The work is done in slices of a few milliseconds, so that a table of half
// a million rows (about 4 us a row for the node, the exact value and the
// errors) never holds the page's main thread.
import { eText, gText } from './decimal_text.js';
import { abscissaText, cellDecimal, createExactMarch, distance } from './exact.js';
import { stepOf } from './plot.js';
import { add, advance, RealFault } from './real80.js';
import { kHeaderFirstLine, parseRow } from './table_reader.js';

export const kCsvHeader = 'x,euler,euler_cauchy,runge_kutta,exact,error_euler,error_euler_cauchy,error_runge_kutta';
const kSlice = 12;  // ms of work between two looks at the page

// The lines of a list of byte chunks (UTF-8), without their line ends.
function* linesOf(chunks) {
  const decoder = new TextDecoder('utf-8');
  let partial = '';
  for (const chunk of chunks) {
    const lines = (partial + decoder.decode(chunk, { stream: true })).split('\n');
    partial = lines.pop();
    for (const line of lines) yield line.endsWith('\r') ? line.slice(0, -1) : line;
  }
  partial += decoder.decode();
  if (partial !== '') yield partial;
}

const isHeader = (line) => line.endsWith(kHeaderFirstLine);

// Lets the page do its work, then goes on.
function yieldToPage() {
  return new Promise((resolve) => {
    const channel = new MessageChannel();
    channel.port1.onmessage = () => {
      channel.port1.close();
      resolve();
    };
    channel.port2.postMessage(null);
  });
}

// A field as CSV has it.
const quoted = (text) => (/[",\r\n]/.test(text) ? `"${text.replace(/"/g, '""')}"` : text);

// {sections: the transcript's (head, tail, dropped), table: the reader's
// last table ({index, rowCount}), problem: its problem (answers.js) or
// null, cutNote(first, last): the line said where rows are left out (rows
// counted from 1), onProgress(fraction)}: a Promise of {parts: the file's
// text in pieces of a few thousand lines (each joined in its slice: a
// million lines joined at once would hold the page), rows: the table rows
// written, cut: {first, last} of the rows left out, or null}.
export async function tableCsv({ sections, table, problem, cutNote, onProgress = () => {} }) {
  let sliceStart = performance.now();
  let work = 0;
  const pause = async () => {
    if ((++work & 63) === 0 && performance.now() - sliceStart > kSlice) {
      await yieldToPage();
      sliceStart = performance.now();
    }
  };

  // Where the last table is: the headers and the rows of the tail after its last.
  let headHeaders = 0;
  let tailHeaders = 0;
  let tailRows = 0;
  for (const line of linesOf(sections.head)) {
    if (isHeader(line)) headHeaders += 1;
    await pause();
  }
  for (const line of linesOf(sections.tail)) {
    if (isHeader(line)) {
      tailHeaders += 1;
      tailRows = 0;
    } else if (parseRow(line) !== null) {
      tailRows += 1;
    }
    await pause();
  }
  // [{chunks, skip (the headers to pass first), first (the index of its first row)}]
  const runs = [];
  if (tailHeaders > 0) {
    runs.push({ chunks: sections.tail, skip: tailHeaders, first: 0 });
  } else {
    if (headHeaders === table.index + 1) runs.push({ chunks: sections.head, skip: headHeaders, first: 0 });
    if (sections.dropped > 0) runs.push({ chunks: sections.tail, skip: 0, first: table.rowCount - tailRows });
  }

  const h = problem ? stepOf(problem) : null;
  const march = problem ? createExactMarch(problem.a, problem.y0) : null;
  const parts = [];
  let out = [kCsvHeader];
  const flush = () => {
    if (out.length > 0) parts.push(out.join('\r\n') + '\r\n');
    out = [];
  };
  let written = 0;  // the index after the last row written
  let rows = 0;
  let cut = null;
  let exactKnown = problem !== null && (h !== null || table.rowCount <= 1);
  for (const run of runs) {
    if (run.first > written) {
      cut = { first: written + 1, last: run.first };
      out.push(quoted(cutNote(cut.first, cut.last)));
    }
    let headers = 0;
    let index = run.first;
    let x = null;
    for (const line of linesOf(run.chunks)) {
      await pause();
      if (headers < run.skip) {
        if (isHeader(line)) headers += 1;
        continue;
      }
      const row = parseRow(line);
      if (row === null) continue;
      let node = null;
      if (exactKnown) {
        try {
          x = x === null ? (index === 0 ? problem.a : advance(problem.a, h, index)) : add(x, h);
          node = x;
        } catch (error) {
          if (!(error instanceof RealFault)) throw error;
          exactKnown = false;
        }
      }
      out.push(csvLine(row, node, node && !node.inf ? march.at(node) : null));
      if (out.length >= 4096) flush();
      rows += 1;
      index += 1;
      written = index;
      if ((index & 1023) === 0) onProgress(Math.min(1, index / Math.max(table.rowCount, 1)));
    }
  }
  flush();
  onProgress(1);
  return { parts, rows, cut };
}

// One row: the node (a real80 value, or null where it is not known: then
// the x the table shows), the cells, the exact value and the errors.
export function csvLine(row, node, exact) {
  const fields = [node ? abscissaText(node, 21) : row.texts[0], row.texts[1], row.texts[2], row.texts[3]];
  const finite = exact !== null && !exact.infinite;
  fields.push(finite ? gText(exact, 17) : '');
  for (let k = 1; k <= 3; ++k) {
    const cell = finite ? cellDecimal(row.texts[k]) : null;
    fields.push(cell && !cell.infinite ? eText(distance(cell, exact), 3) : '');
  }
  return fields.join(',');
}
