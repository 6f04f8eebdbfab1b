// The plot of the last table: the three methods' values against x and the
// exact solution y(x) = y0·exp((x² − a²)/2), drawn with uPlot (the page
// loads it as the global uPlot).
//
// It never hands uPlot a range it cannot split: plotModel makes the data
// and both ranges itself, for any table the program can write.  The points
// are bounded: of each run of rows the table reader keeps (web/
// table_reader.js), the rows where a method is least and greatest, so that
// every peak and trough is drawn, with the first and the last row and 256
// points of the exact solution; a redraw takes a frame or less however long
// the table.  The abscissa of row i is a + i·h from the program's own a and
// h; where a + i·h cannot tell the rows apart as doubles (a span of 10^-12
// at 10^6), the axis is x − a, and where h is 0 or not finite, the step's
// number.  Values beyond 10^9 or below 10^-4 are drawn in units of a power
// of ten, named on the axis, so that a value of 10^4931 (beyond a double)
// has its place too; +Inf and -Inf are not drawn.
import { divide, fromInteger, subtract, toNumber } from './real80.js';

const kColours = ['#c0392b', '#1e8449', '#2471a3', '#222222'];
// Euler–Cauchy and Runge–Kutta lie close together: the first is drawn
// wider, beneath the second.
const kWidths = [2, 4, 1.75, 1.5];
const kMaxRowsWithMarkers = 40;
const kExactSamples = 256;
const kLn10 = Math.LN10;

// The program's step h = (b − a) / m, or null where the program has none.
export function stepOf(problem) {
  if (!problem) return null;
  try {
    return divide(subtract(problem.b, problem.a), fromInteger(problem.m));
  } catch {
    return null;
  }
}

// log10 |v| of a real80.js value other than 0 (finite).
function log10Of(v) {
  return Math.log10(Number(v.mant)) + v.exp * Math.log10(2);
}

// log10 of a cell's magnitude, or null for 0 and the infinities.
function cellMagnitude({ mantissa, power, value }) {
  if (!Number.isFinite(mantissa) || mantissa === 0) return null;
  return power !== 0 ? power + Math.log10(Math.abs(mantissa)) : Math.log10(Math.abs(value));
}

// v · 10^p without an intermediate overflow or underflow.
function scaled(v, p) {
  if (v === 0 || p === 0) return v;
  const half = Math.trunc(p / 2);
  return v * 10 ** half * 10 ** (p - half);
}

// The power of ten the axis counts in: 0 while the largest magnitude is
// within 10^-4 and 10^9.
function axisPower(largestLog) {
  if (largestLog === null || !Number.isFinite(largestLog)) return 0;
  return largestLog >= 9 || largestLog < -4 ? Math.floor(largestLog) : 0;
}

// [low, high] around the values, never empty, never beyond what the
// values' digits can tell apart.
function rangeOf(values, least) {
  let low = Infinity;
  let high = -Infinity;
  for (const v of values) {
    if (v === null || !Number.isFinite(v)) continue;
    if (v < low) low = v;
    if (v > high) high = v;
  }
  if (low > high) return [-1, 1];
  const size = Math.max(Math.abs(low), Math.abs(high));
  const span = Math.max(high - low, least, size * 1e-9, Number.MIN_VALUE * 1e10);
  const middle = low / 2 + high / 2;
  const half = (span / 2) * 1.06;
  return [middle - half, middle + half];
}

// The plot's data for a table (table_reader.js) and its problem
// (answers.js; null when it is not known): {xs, series: [euler,
// eulerCauchy, rungeKutta, exact] (null where a series has no point),
// xAxis: {mode: 'x' | 'offset' | 'step', power, origin}, yAxis: {power},
// xRange, yRange, markers}.
export function plotModel(table, problem) {
  const lastRow = table.rowCount - 1;
  const h = stepOf(problem);
  const a = problem ? toNumber(problem.a) : NaN;
  const step = h ? toNumber(h) : NaN;

  // The rows drawn, each with its cells of the three methods.
  const rows = new Map();
  const put = (row, k, cell) => {
    let entry = rows.get(row);
    if (entry === undefined) rows.set(row, (entry = [undefined, undefined, undefined]));
    entry[k] = cell;
  };
  [0, 1, 2].forEach((k) => {
    put(0, k, table.first.cells[k + 1]);
    put(lastRow, k, table.last.cells[k + 1]);
  });
  for (const bucket of table.buckets) {
    bucket.extremes.forEach((e, k) => {
      put(e.lowRow, k, e.low);
      put(e.highRow, k, e.high);
    });
  }

  // The abscissa of row (or point) t.
  let mode = 'step';
  let abscissa = (t) => t;
  if (lastRow === 0 && Number.isFinite(a)) {
    mode = 'x';
    abscissa = () => a;
  } else if (Number.isFinite(a) && Number.isFinite(step) && step !== 0) {
    const end = a + lastRow * step;
    const size = Math.max(Math.abs(a), Math.abs(end));
    if (Number.isFinite(end) && Math.abs(end - a) > size * 1e-9) {
      mode = 'x';
      abscissa = (t) => a + t * step;
    } else {
      mode = 'offset';
      abscissa = (t) => t * step;
    }
  }

  // The exact solution's log10 |y| at t, and its sign.
  let exactLog = null;
  let exactSign = 1;
  let exactZero = false;
  if (problem && !problem.y0.inf && (mode !== 'step' || (h && h.mant === 0n && !h.inf))) {
    if (problem.y0.mant === 0n) {
      exactZero = true;
    } else {
      const start = log10Of(problem.y0);
      exactSign = problem.y0.neg ? -1 : 1;
      const a0 = mode === 'step' ? 0 : a;
      const s = mode === 'step' || !Number.isFinite(step) ? 0 : step;
      exactLog = (t) => start + ((t * s) * (2 * a0 + t * s)) / 2 / kLn10;
    }
  }
  const hasExact = exactZero || exactLog !== null;

  const points = [...rows.keys()];
  if (hasExact && lastRow > 0) {
    for (let i = 0; i <= kExactSamples; ++i) points.push((lastRow * i) / kExactSamples);
  }
  const ts = [...new Set(points)].sort((p, q) => p - q);
  if (mode !== 'step' && step < 0) ts.reverse();  // x runs up

  // Powers of ten of the axes.
  let largest = null;
  const consider = (log) => {
    if (log !== null && Number.isFinite(log) && (largest === null || log > largest)) largest = log;
  };
  for (const entry of rows.values()) entry.forEach((cell) => cell && consider(cellMagnitude(cell)));
  // The exact solution counts where a cell would show it (from 5 * 10^-7).
  const exactLogs = exactLog ? ts.map(exactLog) : null;
  exactLogs?.forEach((log) => consider(log >= Math.log10(5e-7) ? log : null));
  const yPower = axisPower(largest);
  const rawXs = ts.map(abscissa);
  const xLargest = rawXs.reduce((most, x) => Math.max(most, Math.abs(x)), 0);
  const xPower = axisPower(xLargest > 0 ? Math.log10(xLargest) : null);

  const xs = rawXs.map((x) => scaled(x, -xPower));
  const series = [[], [], [], []];
  ts.forEach((t, i) => {
    const entry = rows.get(t);
    for (let k = 0; k < 3; ++k) {
      const cell = entry?.[k];
      let y = null;
      if (cell && Number.isFinite(cell.mantissa)) {
        y = cell.power !== 0 ? scaled(cell.mantissa, cell.power - yPower) : scaled(cell.value, -yPower);
      }
      series[k].push(y !== null && Number.isFinite(y) ? y : null);
    }
    let exact = null;
    if (exactZero) exact = 0;
    else if (exactLogs) {
      const log = exactLogs[i] - yPower;
      exact = log > 300 ? null : log < -320 ? 0 : exactSign * 10 ** log;
    }
    series[3].push(exact);
  });

  const least = yPower === 0 ? 2e-6 : 0;  // the cells' 6 decimals
  return {
    xs,
    series,
    xAxis: { mode, power: xPower, origin: problem ? problem.a : null },
    yAxis: { power: yPower },
    xRange: rangeOf(xs, 0),
    yRange: rangeOf(series.flat(), least),
    markers: table.rowCount <= kMaxRowsWithMarkers,
  };
}

// Ticks for [low, high]: at most about `count`, at a step of 1, 2 or 5
// times a power of ten, with their labels in as many decimals as the step needs.
export function ticks(low, high, count) {
  const span = high - low;
  if (!(span > 0) || !Number.isFinite(span)) return { values: [], labels: [] };
  const raw = span / Math.max(1, count);
  const power = 10 ** Math.floor(Math.log10(raw));
  const step = [1, 2, 5, 10].map((f) => f * power).find((s) => s >= raw * (1 - 1e-12));
  const values = [];
  for (let v = Math.ceil(low / step) * step; v <= high + step * 1e-9 && values.length <= 2 * count + 2; v += step) {
    values.push(Math.abs(v) < step * 1e-9 ? 0 : v);
  }
  const decimals = Math.min(20, Math.max(0, -Math.floor(Math.log10(step) + 1e-9)));
  return { values, labels: values.map((v) => v.toFixed(decimals)) };
}

// labels: {series: [4 names], x (the axis's text for a mode), y}.
export function createPlot(container, labels) {
  let plot = null;
  let model = null;
  let names = labels;

  function size() {
    const width = Math.max(container.clientWidth, 200);
    return { width, height: Math.round(Math.min(Math.max(width * 0.7, 220), 480)) };
  }

  // The ticks drawn, and the axes' labels, are told on the container
  // (data-x-axis, data-y-axis: "label|ticks"), for the tests to see what
  // is drawn on the canvas.
  function axisSplits(key, pixelsPerTick) {
    return (u, axis, low, high) => {
      const { values } = ticks(low, high, Math.max(2, Math.floor((key === 'x' ? u.width : u.height) / pixelsPerTick)));
      container.dataset[`${key}Axis`] = `${u.axes[axis].label}|${values.length}`;
      return values;
    };
  }
  function axisValues(pixelsPerTick, key) {
    return (u, splits) => {
      const { values, labels: texts } = ticks(u.scales[key].min, u.scales[key].max,
        Math.max(2, Math.floor((key === 'x' ? u.width : u.height) / pixelsPerTick)));
      return splits.map((v) => {
        const i = values.indexOf(v);
        return i >= 0 ? texts[i] : String(v);
      });
    };
  }

  // The y axis as wide as its longest tick label (about 7.5 px a character
  // in uPlot's 12 px font) and the room of its label.
  function labelRoom(u, values) {
    const longest = values ? Math.max(0, ...values.map((v) => String(v ?? '').length)) : 4;
    return Math.ceil(34 + 7.5 * longest);
  }

  function options() {
    return {
      ...size(),
      legend: { show: false },
      scales: {
        x: { time: false, range: () => model.xRange },
        y: { range: () => model.yRange },
      },
      axes: [
        { label: names.x(model.xAxis), splits: axisSplits('x', 80), values: axisValues(80, 'x') },
        { label: names.y(model.yAxis), splits: axisSplits('y', 40), values: axisValues(40, 'y'), size: labelRoom },
      ],
      series: [{}].concat(names.series.map((label, i) => ({
        label, stroke: kColours[i], width: kWidths[i], spanGaps: true,
        points: { show: i < 3 ? () => model.markers : false, size: 6, fill: kColours[i] },
        ...(i === 3 ? { dash: [6, 4] } : {}),
      }))),
    };
  }

  function build() {
    if (plot !== null) plot.destroy();
    plot = new uPlot(options(), [model.xs, ...model.series], container);
  }

  return {
    // Draws the table (its problem may be null); the number of points drawn.
    draw(table, problem) {
      const previous = model;
      model = plotModel(table, problem);
      const sameAxes = previous !== null && previous.xAxis.mode === model.xAxis.mode &&
        previous.xAxis.power === model.xAxis.power && previous.yAxis.power === model.yAxis.power;
      if (plot === null || !sameAxes) build(); else plot.setData([model.xs, ...model.series]);
      return model.xs.length;
    },
    clear() {
      if (plot !== null) plot.destroy();
      plot = null;
      model = null;
    },
    resize() {
      if (plot !== null) plot.setSize(size());
    },
    // New texts (another language): the plot is made again with them.
    setLabels(newLabels) {
      names = newLabels;
      if (plot !== null) build();
    },
    colours: kColours,
  };
}

