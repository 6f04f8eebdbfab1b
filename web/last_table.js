// The view of the last table: its plot (web/plot.js) with a legend, and,
// as the plot's text alternative, a table of the values and errors at the
// table's last row (web/exact.js), which says at which row they are when
// the run ended before the table did.  The errors are written as
// odecompare-study writes them (web/orders.js): four significant digits of
// |cell - y| at the row's node, marked "*" below what the table can show.
//
// A view of the page has update(result), clear(), resize() and
// setLanguage(language); result is {table (table_reader.js), problem
// (answers.js, or null), state: 'running', 'ended', 'stopped' or 'failed'}.
import { abscissaText, cellText, exactSolution } from './exact.js';
import { methodError } from './orders.js';
import { createPlot, stepOf } from './plot.js';
import { advance, RealFault } from './real80.js';
import { text } from './texts.js';

const kMethodKeys = ['euler', 'eulerCauchy', 'rungeKutta'];

// The numbers at the last row: {x (a real80.js value), steps, exact (a
// decimal value, or null), cells (the three methods' texts), errors
// (methodError's, or null where the exact value is not known)}.  x is the
// program's own node after `steps` additions of h; the exact value is
// computed there.
export function lastRowNumbers(table, problem) {
  const steps = table.rowCount - 1;
  const cells = table.last.texts.slice(1);
  if (!problem) return { x: null, steps, exact: null, cells, errors: [null, null, null] };
  const h = stepOf(problem);
  if (steps > 0 && h === null) return { x: null, steps, exact: null, cells, errors: [null, null, null] };
  let x = problem.a;
  let exact = null;
  try {
    if (steps > 0) x = advance(problem.a, h, steps);
    if (steps === 0) exact = exactSolution(problem.a, problem.y0, problem.a);
    else if (!problem.a.inf && !x.inf) exact = exactSolution(problem.a, problem.y0, x);
  } catch (error) {
    if (!(error instanceof RealFault)) throw error;
    return { x: null, steps, exact: null, cells, errors: [null, null, null] };
  }
  return { x, steps, exact, cells, errors: cells.map((cell) => methodError(cell, exact)) };
}

function cell(tag, content, attributes = {}) {
  const element = document.createElement(tag);
  element.textContent = content;
  for (const [name, value] of Object.entries(attributes)) element.setAttribute(name, value);
  return element;
}

export function createLastTableView({ section, plotElement, legendElement, errorsElement, noteElement }, initialLanguage) {
  let language = initialLanguage;
  let last = null;  // the result last shown
  let cached = { key: null, numbers: null };
  const t = (key, ...parameters) => text(language, key, ...parameters);

  const labels = () => ({
    series: [t('euler'), t('eulerCauchy'), t('rungeKutta'), t('exact')],
    x: ({ mode, power, origin }) => {
      const label = mode === 'x' ? t('axisX') : mode === 'offset' ? t('axisOffset', origin ? abscissaText(origin) : '') : t('axisStep');
      return power === 0 ? label : t('scaled', label, power);
    },
    y: ({ power }) => (power === 0 ? t('axisY') : t('scaled', t('axisY'), power)),
  });
  const plot = createPlot(plotElement, labels());

  function showLegend() {
    legendElement.replaceChildren(...labels().series.map((label, i) => {
      const item = document.createElement('li');
      const swatch = cell('span', '', { class: `swatch swatch-${i}`, 'aria-hidden': 'true' });
      item.append(swatch, document.createTextNode(label));
      return item;
    }));
    legendElement.setAttribute('aria-label', t('legendLabel'));
  }

  function numbersOf(table, problem) {
    const key = `${table.index}:${table.rowCount}:${problem ? 'p' : '-'}`;
    if (cached.key !== key) cached = { key, numbers: lastRowNumbers(table, problem) };
    return cached.numbers;
  }

  function showErrors({ table, problem, state }) {
    const numbers = numbersOf(table, problem);
    const m = problem ? problem.m : numbers.steps;
    const complete = numbers.steps >= m;
    // A complete table is the table, whether the program has ended or waits.
    const captionKey = complete ? 'errorsCaption' : state === 'running' ? 'errorsSoFar' :
      state === 'stopped' ? 'errorsStopped' : state === 'failed' ? 'errorsFailed' : 'errorsCaption';
    const x = numbers.x ? abscissaText(numbers.x) : table.last.texts[0];
    const caption = cell('caption', t(captionKey, { x, steps: numbers.steps, m, language }));
    const head = document.createElement('tr');
    head.append(cell('th', t('errorsMethod'), { scope: 'col' }), cell('th', t('errorsValue'), { scope: 'col' }),
      cell('th', t('errorsError'), { scope: 'col' }));
    const exactRow = document.createElement('tr');
    exactRow.className = 'exact';
    exactRow.append(cell('th', t('exactRow'), { scope: 'row' }),
      cell('td', numbers.exact ? cellText(numbers.exact) : t('notComputed')), cell('td', ''));
    let anyBelow = false;
    const rows = kMethodKeys.map((key, i) => {
      const row = document.createElement('tr');
      const error = numbers.errors[i];
      const errorCell = cell('td', error === null ? t('notComputed') : error.measured ? error.text : t('notMeasured'));
      if (error?.below) {
        anyBelow = true;
        errorCell.classList.add('below');
        errorCell.setAttribute('aria-describedby', noteElement.id);
      }
      row.append(cell('th', t(key), { scope: 'row' }), cell('td', numbers.cells[i]), errorCell);
      return row;
    });
    noteElement.textContent = anyBelow ? t('errorsBelowNote') : '';
    noteElement.hidden = !anyBelow;
    const body = document.createElement('tbody');
    body.append(exactRow, ...rows);
    const headPart = document.createElement('thead');
    headPart.append(head);
    errorsElement.replaceChildren(caption, headPart, body);
    errorsElement.dataset.steps = String(numbers.steps);
    errorsElement.dataset.x = numbers.x ? abscissaText(numbers.x, 21) : '';
  }

  showLegend();

  return {
    update(result) {
      if (!result.table || result.table.first === null) return;
      last = result;
      section.dataset.rows = String(result.table.rowCount);  // shown from now on: its width counts
      const points = plot.draw(result.table, result.problem);
      plotElement.dataset.points = String(points);
      plotElement.setAttribute('aria-label', t('plotLabel', new Intl.NumberFormat(language).format(result.table.rowCount)));
      showErrors(result);
    },
    clear() {
      last = null;
      plot.clear();
      delete section.dataset.rows;
      delete plotElement.dataset.points;
      errorsElement.replaceChildren();
      noteElement.replaceChildren();
      noteElement.hidden = true;
    },
    resize() {
      plot.resize();
    },
    setLanguage(newLanguage) {
      language = newLanguage;
      showLegend();
      plot.setLabels(labels());
      if (last) this.update(last);
    },
  };
}

