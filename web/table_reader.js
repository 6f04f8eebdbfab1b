// Reads the tables out of odecompare's standard output as it arrives, for
// the page's plot: the rows of the last table, each the abscissa and the
// three methods' values.  The table's format is the program's, declared in
// solution/table.h; this reader follows it.
//
// A table begins with the header's first line (which follows the prompt
// "m = " on the same line of output); a row is a line of four cells between
// bars whose texts are numbers: fixed-point, scientific (1.000E+4931) or
// +Inf/-Inf.  Wider numbers push the bars right, so cells are found by the
// bars, not by columns.  However long the table, at most `maxRows` rows are
// kept: when they fill, every other one is dropped and from then on only
// every second row (then every fourth, ...) is kept; the first and the last
// row are always known.

const kHeaderFirstLine = '|-------|--------------------------------------------------|';

// A cell's text as a number: Infinity for +Inf, and for a scientific value
// beyond a double's range; NaN when the text is not a number.
export function cellValue(text) {
  const trimmed = text.trim();
  if (trimmed === '+Inf') return Infinity;
  if (trimmed === '-Inf') return -Infinity;
  if (!/^-?\d+(\.\d+)?(E[+-]\d{4})?$/.test(trimmed)) return NaN;
  return Number(trimmed);
}

// A row line's four cells (x, euler, eulerCauchy, rungeKutta): {texts, as
// the table shows them, and values}, or null.
export function parseRow(line) {
  const cells = line.split('|');
  if (cells.length !== 6 || cells[0] !== '' || cells[5] !== '') return null;
  const texts = cells.slice(1, 5).map((cell) => cell.trim());
  const values = texts.map(cellValue);
  return values.some(Number.isNaN) ? null : { texts, values };
}

export function createTableReader(maxRows = 1 << 16) {
  const decoder = new TextDecoder('utf-8');
  let partial = '';
  let table = null;

  function startTable() {
    table = { columns: [[], [], [], []], first: null, last: null, lastTexts: null, rowCount: 0, stride: 1 };
  }

  function addRow({ texts, values }) {
    if (table.first === null) table.first = values;
    table.last = values;
    table.lastTexts = texts;
    if (table.rowCount++ % table.stride !== 0) return;
    table.columns.forEach((column, i) => column.push(values[i]));
    if (table.columns[0].length >= maxRows) {
      table.columns = table.columns.map((column) => column.filter((_, i) => i % 2 === 0));
      table.stride *= 2;
    }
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
    // The last table: {columns: [xs, euler, eulerCauchy, rungeKutta] (the
    // rows kept), first, last (whole rows), lastTexts (the last row's cells
    // as the table shows them), rowCount}, or null before one.
    table() {
      return table;
    },
  };
}
