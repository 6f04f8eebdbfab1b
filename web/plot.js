// The plot of the last table: the three methods' values against x and the
// exact solution y(x) = y0·exp((x² − a²)/2), drawn with uPlot (the page
// loads it as the global uPlot); under it, each method's error at the last
// row, all three in one notation with four significant digits, so that they
// compare at a glance (2.293e-1, 6.435e-3, 1.127e-5).
//
// a and y0 are the answers the student typed when they agree with the
// table's starting row (which shows them rounded, to 3 and 6 decimals), and
// that row's values otherwise.

export const kSeriesLabels = ['Euler', 'Euler–Cauchy', 'Runge–Kutta', 'exact'];
const kColours = ['#c0392b', '#27ae60', '#2471a3', '#222222'];
// Euler–Cauchy and Runge–Kutta lie close together: the first is drawn
// wider, beneath the second.
const kWidths = [2, 4, 1.75, 1.5];
const kMaxRowsWithMarkers = 40;
const kExactSamples = 256;

export function exactSolution(a, y0, x) {
  return y0 * Math.exp((x * x - a * a) / 2);
}

// The typed answer when it is the value that a cell shows with `decimals`.
function startValue(typed, shown, decimals) {
  const tolerance = 0.5 * 10 ** -decimals + 5e-4 * Math.abs(shown);
  return Number.isFinite(typed) && Math.abs(typed - shown) <= tolerance ? typed : shown;
}

export function startOf(table, answers) {
  return {
    a: startValue(answers.a, table.first[0], 3),
    y0: startValue(answers.y0, table.first[1], 6),
  };
}

function finiteOrNull(value) {
  return Number.isFinite(value) ? value : null;
}

// uPlot's aligned data, in ascending x: the rows kept (and the last row), and
// points of the exact solution between them.
export function plotData(table, start) {
  const [xs, euler, eulerCauchy, rungeKutta] = table.columns;
  const points = xs.map((x, i) => [x, euler[i], eulerCauchy[i], rungeKutta[i]]);
  if ((table.rowCount - 1) % table.stride !== 0) points.push(table.last);
  const rows = points.filter((row) => Number.isFinite(row[0]));
  if (rows.length > 0) {
    const low = rows.reduce((least, row) => Math.min(least, row[0]), Infinity);
    const high = rows.reduce((most, row) => Math.max(most, row[0]), -Infinity);
    for (let i = 0; high > low && i <= kExactSamples; ++i) {
      rows.push([low + ((high - low) * i) / kExactSamples, null, null, null]);
    }
  }
  rows.sort((p, q) => p[0] - q[0]);
  const data = [[], [], [], [], []];
  for (const row of rows) {
    data[0].push(row[0]);
    for (let k = 1; k <= 3; ++k) data[k].push(row[k] === null ? null : finiteOrNull(row[k]));
    data[4].push(finiteOrNull(exactSolution(start.a, start.y0, row[0])));
  }
  return data;
}

// Each method's error at the last row: |value − exact|.
export function lastRowErrors(table, start) {
  const [x, ...values] = table.last;
  const exact = exactSolution(start.a, start.y0, x);
  return { x, exact, errors: values.map((value) => Math.abs(value - exact)) };
}

function formatNumber(value) {
  if (!Number.isFinite(value)) return String(value);
  if (value === 0) return '0';
  return Math.abs(value) >= 1e-3 && Math.abs(value) < 1e6 ? value.toPrecision(7) : value.toExponential(3);
}

export function formatError(value) {
  return Number.isFinite(value) ? value.toExponential(3) : String(value);
}

export function createPlot(container, errorsElement) {
  let plot = null;
  let markers = true;  // a marker at each row of a short table

  function size() {
    const width = Math.max(container.clientWidth, 200);
    return { width, height: Math.round(Math.min(Math.max(width * 0.7, 220), 480)) };
  }

  function showErrors(table, start) {
    const { exact, errors } = lastRowErrors(table, start);
    const [x, ...values] = table.lastTexts;
    const rows = kSeriesLabels.slice(0, 3).map(
      (label, i) => `<tr><th scope="row">${label}</th><td>${values[i]}</td><td>${formatError(errors[i])}</td></tr>`);
    errorsElement.innerHTML =
      `<caption>At the last row, x = ${x}; exact y = ${formatNumber(exact)}</caption>` +
      '<tr><th scope="col">method</th><th scope="col">y</th><th scope="col">error</th></tr>' + rows.join('');
  }

  return {
    draw(table, answers) {
      if (table === null || table.first === null) return;
      const start = startOf(table, answers);
      const data = plotData(table, start);
      markers = table.rowCount <= kMaxRowsWithMarkers;
      container.dataset.rows = String(table.rowCount);  // shown from now on: its width counts
      if (plot === null) {
        plot = new uPlot({
          ...size(),
          scales: { x: { time: false } },
          axes: [{ label: 'x' }, { label: 'y' }],
          legend: { live: false },
          series: [{ label: 'x' }].concat(kSeriesLabels.map((label, i) => ({
            label, stroke: kColours[i], width: kWidths[i], spanGaps: true,
            points: { show: i < 3 ? () => markers : false, size: 6, fill: kColours[i] },
            ...(i === 3 ? { dash: [6, 4] } : {}),
          }))),
        }, data, container);
      } else {
        plot.setData(data);
      }
      showErrors(table, start);
    },
    clear() {
      if (plot !== null) plot.destroy();
      plot = null;
      delete container.dataset.rows;
      errorsElement.innerHTML = '';
    },
    resize() {
      if (plot !== null) plot.setSize(size());
    },
  };
}
