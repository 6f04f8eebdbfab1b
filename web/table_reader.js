// Reads the tables out of odecompare's standard output as it arrives, for
// the page's plot and its numbers: of the last table, its first and last
// rows whole, and each method's least and greatest value in each of a
// bounded number of runs of rows, so that a plot of any length draws every
// peak and trough of the table (an oscillation from row to row included).
// The table's format is the program's, declared in solution/table.h; this
// reader follows it.
//
// A table begins with the header's first line (which follows the prompt
// "m = " on the same line of output); a row is a line of four cells between
// bars whose texts are numbers: fixed-point, scientific (1.000E+4931) or
// +Inf/-Inf.  Wider numbers push the bars right, so cells are found by the
// bars, not by columns.  However long the table, at most `maxBuckets` runs
// of rows are kept: when they fill, each two neighbours become one, twice as
// long.

export const kHeaderFirstLine = '|-------|--------------------------------------------------|';

// A cell's text as a number {value, mantissa, power} with value = mantissa
// * 10^power: power 0 for a fixed-point cell, the exponent for a scientific
// one (whose value may be beyond a double's range: +-Infinity), mantissa
// +-Infinity for +Inf and -Inf.  Null when the text is not a number.
export function cellNumber(text) {
  const trimmed = text.trim();
  if (trimmed === '+Inf' || trimmed === '-Inf') {
    const infinite = trimmed === '+Inf' ? Infinity : -Infinity;
    return { value: infinite, mantissa: infinite, power: 0 };
  }
  const match = /^(-?\d+(?:\.\d+)?)(?:E([+-]\d{4,}))?$/.exec(trimmed);
  if (!match) return null;
  const mantissa = Number(match[1]);
  const power = match[2] === undefined ? 0 : Number(match[2]);
  return { value: power === 0 ? mantissa : Number(trimmed), mantissa, power };
}

// A cell's text as a JavaScript number: Infinity for +Inf, and for a
// scientific value beyond a double's range; NaN when the text is not a number.
export function cellValue(text) {
  const number = cellNumber(text);
  return number === null ? NaN : number.value;
}

// The order of cells by value, finite or not: a scientific cell is at
// least 2^120, above every fixed-point one, and they compare by
// power + log10(mantissa).
export function cellKey({ mantissa, power }) {
  if (power === 0) return mantissa;
  return Math.sign(mantissa) * 2e36 * (1 + (power + Math.log10(Math.abs(mantissa))) / 1e5);
}

// A row line's four cells (x, euler, eulerCauchy, rungeKutta): {texts, as
// the table shows them, and cells (cellNumber's)}, or null.
export function parseRow(line) {
  const parts = line.split('|');
  if (parts.length !== 6 || parts[0] !== '' || parts[5] !== '') return null;
  const texts = parts.slice(1, 5).map((part) => part.trim());
  const cells = texts.map(cellNumber);
  return cells.includes(null) ? null : { texts, cells };
}

export function createTableReader(maxBuckets = 2048) {
  const decoder = new TextDecoder('utf-8');
  let partial = '';
  let table = null;
  let tableCount = 0;

  function startTable() {
    table = { index: tableCount++, rowCount: 0, first: null, last: null, bucketSize: 1, buckets: [] };
  }

  // Each bucket: {row: its first row, extremes: per method {low, lowRow, high, highRow}}.
  function mergeBuckets() {
    const merged = [];
    for (let i = 0; i < table.buckets.length; i += 2) {
      const [p, q] = [table.buckets[i], table.buckets[i + 1]];
      if (q === undefined) {
        merged.push(p);
        continue;
      }
      merged.push({
        row: p.row,
        extremes: p.extremes.map((e, k) => {
          const f = q.extremes[k];
          const low = cellKey(f.low) < cellKey(e.low);
          const high = cellKey(f.high) > cellKey(e.high);
          return {
            low: low ? f.low : e.low, lowRow: low ? f.lowRow : e.lowRow,
            high: high ? f.high : e.high, highRow: high ? f.highRow : e.highRow,
          };
        }),
      });
    }
    table.buckets = merged;
    table.bucketSize *= 2;
  }

  function addRow(row) {
    const index = table.rowCount++;
    if (table.first === null) table.first = row;
    table.last = row;
    let bucket = table.buckets[table.buckets.length - 1];
    if (bucket === undefined || index >= bucket.row + table.bucketSize) {
      if (table.buckets.length >= maxBuckets) mergeBuckets();
      bucket = table.buckets[table.buckets.length - 1];
      if (bucket === undefined || index >= bucket.row + table.bucketSize) {
        bucket = { row: index, extremes: [1, 2, 3].map((k) => ({ low: row.cells[k], lowRow: index, high: row.cells[k], highRow: index })) };
        table.buckets.push(bucket);
        return;
      }
    }
    bucket.extremes.forEach((e, k) => {
      const cell = row.cells[k + 1];
      const key = cellKey(cell);
      if (key < cellKey(e.low)) {
        e.low = cell;
        e.lowRow = index;
      }
      if (key > cellKey(e.high)) {
        e.high = cell;
        e.highRow = index;
      }
    });
  }

  function readLine(line) {
    if (line.endsWith('\r')) line = line.slice(0, -1);
    if (line.endsWith(kHeaderFirstLine)) {
      startTable();
      return;
    }
    if (table === null) return;
    const row = parseRow(line);
    if (row !== null) addRow(row);
  }

  return {
    // Output bytes, in any pieces.
    feed(bytes) {
      const lines = (partial + decoder.decode(bytes, { stream: true })).split('\n');
      partial = lines.pop();
      lines.forEach(readLine);
    },
    // The last table: {index (0 for the output's first table), rowCount,
    // first and last (whole rows: {texts, cells}), bucketSize (rows a
    // bucket stands for), buckets}, or null before one.
    table() {
      return table;
    },
  };
}

// Of each table, its row count and last row only, for outputs of a million
// rows read while they come (the orders' runs): lines are told apart by a
// few of their bytes, and only the last row of a table is decoded.  In the
// program's output a row begins with a bar, a blank and its abscissa's text
// (never blank); the header's lines have a blank or a dash after their
// first bar, and blanks in their first cell; a table begins with the
// header's first line, as above.
const kBar = 0x7c;
const kBlank = 0x20;
const kDash = 0x2d;
const kHeaderBytes = new TextEncoder().encode(kHeaderFirstLine);

export function createLastRowReader() {
  const decoder = new TextDecoder('utf-8');
  // {rowCount, lastLine (the bytes of its last row, or null while they are
  // lastBytes[lastStart, lastEnd) of the piece being read), last (parseRow's, once asked)}
  const tables = [];
  let carry = null;   // the bytes of a line not ended yet

  function isHeader(line, end) {
    const start = end - kHeaderBytes.length;
    if (start < 0 || line[end - 1] !== kBar || line[start + 25] !== kDash) return false;
    for (let i = 0; i < kHeaderBytes.length; ++i) if (line[start + i] !== kHeaderBytes[i]) return false;
    return true;
  }

  // The line bytes[start, end) (its CR included, its LF not).
  function readLine(bytes, start, end, copy) {
    if (end > start && bytes[end - 1] === 0x0d) --end;
    const table = tables[tables.length - 1];
    if (table !== undefined && end - start > 2 && bytes[start] === kBar && bytes[start + 1] === kBlank &&
        bytes[start + 2] !== kBlank) {
      table.rowCount += 1;
      table.last = null;
      if (copy) {
        table.lastLine = bytes.slice(start, end);
      } else {
        table.lastLine = null;
        table.lastBytes = bytes;
        table.lastStart = start;
        table.lastEnd = end;
      }
    } else if (isHeader(bytes.subarray(start, end), end - start)) {
      keepLastLine();
      tables.push({ rowCount: 0, lastLine: null, lastBytes: null, lastStart: 0, lastEnd: 0, last: null });
    }
  }

  // A row kept by place in a piece is copied before the piece goes.
  function keepLastLine() {
    const table = tables[tables.length - 1];
    if (table && table.lastBytes !== null) {
      table.lastLine = table.lastBytes.slice(table.lastStart, table.lastEnd);
      table.lastBytes = null;
    }
  }

  return {
    feed(bytes) {
      let start = 0;
      let end = bytes.indexOf(10);
      if (carry !== null && end >= 0) {
        const line = new Uint8Array(carry.length + end);
        line.set(carry);
        line.set(bytes.subarray(0, end), carry.length);
        carry = null;
        readLine(line, 0, line.length, true);
        start = end + 1;
        end = bytes.indexOf(10, start);
      }
      for (; end >= 0; start = end + 1, end = bytes.indexOf(10, start)) readLine(bytes, start, end, false);
      keepLastLine();
      if (start < bytes.length) {
        const rest = bytes.subarray(start);
        if (carry === null) carry = rest.slice();
        else {
          const longer = new Uint8Array(carry.length + rest.length);
          longer.set(carry);
          longer.set(rest, carry.length);
          carry = longer;
        }
      }
    },
    // The tables so far: [{rowCount, last: parseRow's of its last row, or null}].
    tables() {
      return tables.map((table) => {
        if (table.last === null && table.lastLine !== null) table.last = parseRow(decoder.decode(table.lastLine));
        return { rowCount: table.rowCount, last: table.last };
      });
    },
    // The number of tables begun, and the rows of the last, without decoding.
    progress() {
      return { tables: tables.length, rows: tables.length ? tables[tables.length - 1].rowCount : 0 };
    },
  };
}
