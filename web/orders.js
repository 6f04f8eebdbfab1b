// The methods' errors and observed orders, as odecompare-study reports them
// (study/analysis.h, study/report.cpp): the page speaks of errors with the
// companion's voice.
//
// A method's error is |its cell - y|, the cell as the table shows it and y
// the exact solution (web/exact.js), printed with four significant digits
// (%.3e).  An error below 100 times half a unit of the cell's last digit
// is mostly the table's own rounding: it is marked "*" and gives no order.
// Half a unit of the last digit is the companion's (study/cells.cpp): the
// cell's last decimal, or, where the cell has more than 18 significant
// digits (the number format keeps no more), its 18th; for a scientific
// cell the last of its four digits.
//
// For the orders, the program is run for m1 < m2 < ...; the errors are
// taken at x = b itself, and the observed order between two successive m
// is log(e1/e2) / log(m2/m1), log2(e1/e2) when m doubles: the error behaves
// like C h^p.  The last order a method shows counts as near its own (1, 2,
// 4) within 0.15.
import { compareMagnitude, decimalOfReal, eText, gText, lnOf } from './decimal_text.js';
import { cellDecimal, distance, exactSolution } from './exact.js';
import { divide, fromInteger, RealFault, subtract } from './real80.js';

export const kTheoreticalOrders = [1, 2, 4];
export const kOrderReached = 0.15;
const kSignificantDigits = 18;
const kFactorOfTableDigit = 100n;

// Half a unit of the last digit a cell really shows, as a decimal value;
// null for +Inf, -Inf and what is not a cell.
export function cellHalfUnit(text) {
  const trimmed = text.trim();
  let match = /^-?(\d+)\.(\d+)$/.exec(trimmed);
  if (match) {
    const integer = match[1].replace(/^0+(?=\d)/, '');
    const significantInteger = integer === '0' ? 0 : integer.length;
    const decimals = match[2].length;
    const lastShown = significantInteger + decimals > kSignificantDigits ? significantInteger - kSignificantDigits : -decimals;
    return { neg: false, digits: 5n, exp10: BigInt(lastShown - 1) };
  }
  match = /^-?\d\.(\d+)E([+-]\d{4})$/.exec(trimmed);
  if (match) return { neg: false, digits: 5n, exp10: BigInt(match[2]) - BigInt(match[1].length) - 1n };
  return null;
}

// A cell's error against an exact value: {measured, value (a decimal
// value), limit (100 half units of the cell's last digit), below (value <
// limit), text: "%.3e", with "*" when below}; measured is false, and the
// rest null, when the cell or the exact value is not finite.
export function methodError(text, exact) {
  const cell = cellDecimal(text);
  const half = cellHalfUnit(text);
  if (cell === null || cell.infinite || half === null || exact === null || exact.infinite) {
    return { measured: false, value: null, limit: null, below: false, text: null };
  }
  const value = distance(cell, exact);
  const limit = { neg: false, digits: half.digits * kFactorOfTableDigit, exp10: half.exp10 };
  const below = compareMagnitude(value, limit) < 0;
  return { measured: true, value, limit, below, text: eText(value, 3) + (below ? '*' : '') };
}

// The observed order from errors e1 (at m1) to e2 (at m2): null where
// either is not measured or is below the table's limit.
export function observedOrder(e1, m1, e2, m2) {
  if (!e1.measured || !e2.measured || e1.below || e2.below) return null;
  return (lnOf(e1.value) - lnOf(e2.value)) / Math.log(m2 / m1);
}

// The exact solution at x = b, or null where it has none (an infinite a,
// b or y0).
export function exactAtB(problem) {
  if (problem.a.inf || problem.b.inf || problem.y0.inf) return null;
  return exactSolution(problem.a, problem.y0, problem.b);
}

// The study of one problem: problem {a, b, y0} (real80.js values, as the
// program read them), the step counts m and, for each m whose table is
// complete, its last row (table_reader.js's parseRow: {texts}).  Returns
// {exact (a decimal value or null), exactText (%.15g), rows: [{m, h (a
// real80 value or null), hText (%.6g), errors: [methodError x 3], orders:
// [number or null x 3], orderTexts (%.3f, "-" where none, "" on the first
// row)}], summaries: [x 3, see summaryOf]}.
export function analyseStudy(problem, counts, lastRows) {
  const exact = exactAtB(problem);
  const rows = [];
  lastRows.forEach((lastRow, level) => {
    const m = counts[level];
    let h = null;
    try {
      h = divide(subtract(problem.b, problem.a), fromInteger(m));
    } catch (error) {
      if (!(error instanceof RealFault)) throw error;
    }
    const errors = [1, 2, 3].map((k) => methodError(lastRow.texts[k], exact));
    const previous = rows[level - 1];
    const orders = errors.map((error, k) => (previous ? observedOrder(previous.errors[k], previous.m, error, m) : null));
    rows.push({
      m, h, hText: h === null ? 'n/a' : hTextOf(h), errors, orders,
      orderTexts: orders.map((order) => (order !== null ? orderText(order) : previous ? '-' : '')),
    });
  });
  return {
    exact,
    exactText: exact === null ? null : exact.infinite ? (exact.neg ? '-inf' : 'inf') : gText(exact, 15),
    rows,
    summaries: kTheoreticalOrders.map((_, method) => summaryOf(method, rows)),
  };
}

function hTextOf(h) {
  if (h.inf) return h.neg ? '-inf' : 'inf';
  return gText(decimalOfReal(h), 6);
}

// %.3f of an order; printf's "inf" where an error fell to 0 exactly.
export function orderText(order) {
  if (!Number.isFinite(order)) return Number.isNaN(order) ? 'nan' : order > 0 ? 'inf' : '-inf';
  return order.toFixed(3);
}

// What the report says of one method: {expected (1, 2, 4), single (one m
// only), last: {order, text, from, to, reached} or null, below: [m ...],
// unmeasured: [m ...]}.
export function summaryOf(method, rows) {
  const expected = kTheoreticalOrders[method];
  let last = null;
  rows.forEach((row, level) => {
    const order = row.orders[method];
    if (order !== null) {
      last = { order, text: orderText(order), from: rows[level - 1].m, to: row.m, reached: Math.abs(order - expected) <= kOrderReached };
    }
  });
  return {
    expected,
    single: rows.length < 2,
    last,
    below: rows.filter((row) => row.errors[method].measured && row.errors[method].below).map((row) => row.m),
    unmeasured: rows.filter((row) => !row.errors[method].measured).map((row) => row.m),
  };
}
