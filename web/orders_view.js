// The view of the methods' orders: a, b, y0, m and K doublings in a form;
// the program run for m, 2m, ..., 2^K m (web/study_run.js); each method's
// error at x = b and observed order as odecompare-study reports them
// (web/orders.js) in a table, on log-log axes (web/error_plot.js) and, for
// the last order each method shows, in a sentence.  Each row's table can be
// opened in the terminal, which runs that problem again (the program gives
// the same table); the orders' table is saved as CSV.
//
// As a view of the page it has update(result) (the terminal's table: its
// problem is the one "Take the terminal's problem" takes), clear(),
// resize() and setLanguage(language); its own runs are not the terminal's,
// and clear() leaves them.
import { problemsRead } from './answers.js';
import { decimalOfReal, lnOf } from './decimal_text.js';
import { abscissaText } from './exact.js';
import { createErrorPlot, kMethodColours } from './error_plot.js';
import { analyseStudy, kTheoreticalOrders } from './orders.js';
import { startStudy, studyInput } from './study_run.js';
import { text } from './texts.js';

const kMethodKeys = ['euler', 'eulerCauchy', 'rungeKutta'];
const kCsvKeys = ['euler', 'euler_cauchy', 'runge_kutta'];
const kMostDoublings = 30;
const kMostSteps = 2147483647;
const kRefresh = 200;  // ms between looks at the runs' progress

function cell(tag, content, attributes = {}) {
  const element = document.createElement(tag);
  element.textContent = content;
  for (const [name, value] of Object.entries(attributes)) element.setAttribute(name, value);
  return element;
}

// The study a form asks for: {texts {a, b, y0, m}, doublings, counts,
// problem} or {invalid: a text's key and its parameters}.  The first m is
// read as the program reads it; a, b, y0 and an m the program cannot read
// go to it as they are, and its own report judges them.
export function studyRequest(texts, doublingsText) {
  if ([texts.a, texts.b, texts.y0, texts.m, doublingsText].some((value) => value.trim() === '')) {
    return { invalid: ['ordersNeedAll'] };
  }
  if (!/^\s*\d{1,2}\s*$/.test(doublingsText) || Number(doublingsText) > kMostDoublings) {
    return { invalid: ['ordersBadDoublings', kMostDoublings] };
  }
  const doublings = Number(doublingsText);
  // m as the program reads it (after answers it reads, whatever a, b and y0 are).
  const [read] = problemsRead(new TextEncoder().encode(`0\n0\n0\n${texts.m}\n`), true);
  const first = read ? read.m : null;
  if (first !== null && first < 1) return { invalid: ['ordersBadM'] };
  if (first !== null && first * 2 ** doublings > kMostSteps) return { invalid: ['ordersTooMany', doublings, first] };
  // An m the program does not read ends the run at the first table.
  const counts = first === null ? [texts.m] : Array.from({ length: doublings + 1 }, (_, k) => first * 2 ** k);
  return { texts, doublings, counts, input: studyInput(texts, counts) };
}

// The orders' table as CSV: m, h (in full), and for each method its error
// (%.3e), whether it is below the table's limit (1 or 0) and its order (%.3f).
export function ordersCsv(analysis) {
  const header = ['m', 'h', ...kCsvKeys.flatMap((key) => [`${key}_error`, `${key}_below_table`, `${key}_order`])];
  const lines = [header.join(',')];
  for (const row of analysis.rows) {
    const h = row.h === null ? '' : abscissaText(row.h, 21);
    const fields = [String(row.m), h];
    row.errors.forEach((error, k) => {
      fields.push(error.measured ? error.text.replace('*', '') : '', error.measured ? (error.below ? '1' : '0') : '',
        row.orders[k] === null ? '' : row.orderTexts[k]);
    });
    lines.push(fields.join(','));
  }
  return lines.join('\r\n') + '\r\n';
}

const log10Of = (decimal) => lnOf(decimal) / Math.LN10;

// The plot's points and guides from the analysis.
export function plotPoints(analysis) {
  const points = analysis.rows.map((row) => {
    const h = row.h && !row.h.inf && row.h.mant !== 0n ? log10Of(decimalOfReal(row.h)) : null;
    let limit = null;
    const errors = row.errors.map((error) => {
      if (!error.measured || error.value.digits === 0n) return null;
      return { log: log10Of(error.value), below: error.below };
    });
    row.errors.forEach((error) => {
      if (error.measured && error.limit) limit = Math.max(limit ?? -Infinity, log10Of(error.limit));
    });
    return { logH: h, errors, limit };
  }).filter((point) => point.logH !== null);
  const guides = [];
  for (let k = 0; k < 3; ++k) {
    const coarsest = points.find((point) => point.errors[k] && !point.errors[k].below);
    if (coarsest) guides.push({ method: k, order: kTheoreticalOrders[k], logH: coarsest.logH, logE: coarsest.errors[k].log });
  }
  return { points, guides };
}

export function createOrdersView(elements, initialLanguage, { wasm, openInTerminal, download, copyLink }) {
  const { form, fields, stopButton, takeButton, saveButton, linkButton, progress, status, legend, plotElement,
    table, note, summary, report } = elements;
  let language = initialLanguage;
  const t = (key, ...parameters) => text(language, key, ...parameters);
  let terminalProblem = null;  // the texts of the terminal's last problem
  let study = null;  // {request, run, tables, analysis, state, result, timer}
  let message = null;  // [key, ...parameters] of the last status

  const plot = createErrorPlot(plotElement, { x: t('ordersAxisX'), y: t('ordersAxisY') });

  function setStatus(key, ...parameters) {
    message = [key, ...parameters];
    status.textContent = t(key, ...parameters);
  }

  function showLegend() {
    const items = kMethodKeys.map((key, k) => [t(key), `swatch-${k}`])
      .concat(kTheoreticalOrders.map((order, k) => [t('ordersSlope', order), `swatch-guide-${k}`]),
        [[t('ordersBelowMark'), 'swatch-below'], [t('ordersLimit'), 'swatch-limit']]);
    legend.replaceChildren(...items.map(([label, kind]) => {
      const item = document.createElement('li');
      item.append(cell('span', '', { class: `swatch ${kind}`, 'aria-hidden': 'true' }), document.createTextNode(label));
      return item;
    }));
    legend.setAttribute('aria-label', t('legendLabel'));
  }

  // The tables complete so far: each one's last row, in order.
  function completeRows() {
    const tables = study.run.tables();
    const rows = [];
    for (let k = 0; k < tables.length && k < study.request.counts.length; ++k) {
      const m = study.request.counts[k];
      const ended = k < tables.length - 1 || (study.result !== null && study.result.status === 0);
      if (!ended || tables[k].last === null || tables[k].rowCount !== m + 1) break;
      rows.push(tables[k].last);
    }
    return rows;
  }

  function analysed() {
    const rows = completeRows();
    if (study.analysis === null || study.analysis.rows.length !== rows.length) {
      const [problem] = problemsRead(study.request.input, true);
      study.analysis = problem ? analyseStudy(problem, study.request.counts, rows) : null;
    }
    return study.analysis;
  }

  function showTable(analysis) {
    const rows = analysis ? analysis.rows : [];
    const [problem] = problemsRead(study.request.input, true);
    const b = problem ? abscissaText(problem.b) : study.request.texts.b;
    const caption = cell('caption', t('ordersCaption', { b, exact: analysis?.exactText }), { id: 'orders-caption' });
    // Two rows of headers: the methods over their columns, then each column's.
    const head = document.createElement('thead');
    const names = document.createElement('tr');
    names.append(cell('td', '', { colspan: '2' }), ...kMethodKeys.map((key) => cell('th', t(key), { scope: 'colgroup', colspan: '2' })),
      cell('td', ''));
    const titles = document.createElement('tr');
    titles.append(cell('th', 'm', { scope: 'col' }), cell('th', 'h', { scope: 'col' }));
    for (let k = 0; k < 3; ++k) titles.append(cell('th', t('ordersError'), { scope: 'col' }), cell('th', t('ordersOrder'), { scope: 'col' }));
    titles.append(cell('th', t('ordersTable'), { scope: 'col' }));
    head.append(names, titles);
    const body = document.createElement('tbody');
    let anyBelow = false;
    for (const row of rows) {
      const line = document.createElement('tr');
      line.append(cell('th', String(row.m), { scope: 'row' }), cell('td', row.hText));
      row.errors.forEach((error, k) => {
        const errorCell = cell('td', error.measured ? error.text : t('notMeasured'), { class: 'error' });
        if (error.below) {
          anyBelow = true;
          errorCell.classList.add('below');
          errorCell.setAttribute('aria-describedby', note.id);
        }
        line.append(errorCell, cell('td', row.orderTexts[k], { class: 'order' }));
      });
      const open = cell('button', t('ordersOpen'), { type: 'button', 'aria-label': t('ordersOpenLabel', row.m), 'data-m': String(row.m) });
      const openCell = document.createElement('td');
      openCell.append(open);
      line.append(openCell);
      body.append(line);
    }
    table.replaceChildren(caption, head, body);
    table.dataset.rows = String(rows.length);
    table.parentElement.hidden = rows.length === 0;  // its region, which scrolls sideways
    note.textContent = anyBelow ? t('ordersNote') : '';
    note.hidden = !anyBelow;
  }

  function showSummary(analysis) {
    const done = study.state !== 'running' && analysis && analysis.rows.length > 0;
    summary.replaceChildren();
    summary.hidden = !done;
    if (!done) return;
    const list = document.createElement('ul');
    analysis.summaries.forEach((entry, k) => {
      const item = cell('li', t('ordersSummary', { name: t(kMethodKeys[k]), summary: entry }));
      item.dataset.method = kCsvKeys[k];
      list.append(item);
    });
    summary.append(cell('h3', t('ordersSummaryHeading')), list);
  }

  function showPlot(analysis) {
    if (!analysis || analysis.rows.length === 0) {
      plot.clear();
      plotElement.hidden = true;
      legend.hidden = true;
      return;
    }
    plotElement.hidden = false;
    legend.hidden = false;
    const points = plotPoints(analysis);
    plot.draw(points);
    plotElement.dataset.points = String(points.points.length);
  }

  function showProgress() {
    const { counts } = study.request;
    const total = counts.reduce((sum, m) => sum + (typeof m === 'number' ? m + 1 : 1), 0);
    const { tables, rows } = study.run.progress();
    let done = rows;
    for (let k = 0; k < tables - 1 && k < counts.length; ++k) done += typeof counts[k] === 'number' ? counts[k] + 1 : 0;
    progress.max = total;
    progress.value = Math.min(done, total);
    progress.hidden = study.state !== 'running';
  }

  function show() {
    if (study === null) return;
    const analysis = analysed();
    showProgress();
    showTable(analysis);
    showPlot(analysis);
    showSummary(analysis);
    saveButton.disabled = !analysis || analysis.rows.length === 0;
    elements.section.dataset.state = study.state;
  }

  function refresh() {
    if (study === null || study.state !== 'running') return;
    const count = completeRows().length;
    if (count !== study.shownTables) {
      study.shownTables = count;
      show();
    } else {
      showProgress();
    }
  }

  // Where the runs are: the m of the table being written and its place.
  function position() {
    const { tables } = study.run.progress();
    const k = Math.min(Math.max(tables, 1), study.request.counts.length);
    return { m: study.request.counts[k - 1], k, n: study.request.counts.length };
  }

  function finish(result) {
    clearInterval(study.timer);
    study.result = result;
    const complete = completeRows().length;
    if (result.crash !== null) {
      study.state = 'failed';
      setStatus('ordersCrashed', result.crash);
    } else if (result.status === 0 && complete === study.request.counts.length) {
      study.state = 'done';
      setStatus('ordersDone', { counts: study.request.counts, rows: totalRows(study.request.counts), language });
    } else {
      study.state = 'failed';
      const { tables } = study.run.progress();
      const where = tables === 0 ? { m: null } : position();
      setStatus('ordersFailed', { ...where, status: result.status });
    }
    report.textContent = result.report;
    report.hidden = result.report === '';
    stopButton.disabled = true;
    study.analysis = null;
    show();
  }

  const totalRows = (counts) => counts.reduce((sum, m) => sum + (typeof m === 'number' ? m + 1 : 0), 0);

  function start(texts, doublingsText) {
    for (const key of ['a', 'b', 'y0', 'm']) fields[key].value = texts[key];
    fields.doublings.value = doublingsText;
    const request = studyRequest(texts, doublingsText);
    if (request.invalid) {
      setStatus(...request.invalid);
      return false;
    }
    if (study?.state === 'running') stop(false);
    report.textContent = '';
    report.hidden = true;
    study = { request, run: null, analysis: null, state: 'running', result: null, timer: null, shownTables: 0 };
    study.run = startStudy(wasm, request.input, (result) => finish(result));
    study.timer = setInterval(refresh, kRefresh);
    setStatus('ordersRunning', { counts: request.counts, rows: totalRows(request.counts), language });
    stopButton.disabled = false;
    show();
    return true;
  }

  function stop(say = true) {
    if (study === null || study.state !== 'running') return;
    study.run.stop();
    clearInterval(study.timer);
    study.state = 'stopped';
    stopButton.disabled = true;
    if (say) setStatus('ordersStopped', position());
    study.analysis = null;
    show();
  }

  const formTexts = () => ({ a: fields.a.value, b: fields.b.value, y0: fields.y0.value, m: fields.m.value });

  form.addEventListener('submit', (event) => {
    event.preventDefault();
    start(formTexts(), fields.doublings.value);
  });
  stopButton.addEventListener('click', () => stop());
  takeButton.addEventListener('click', () => {
    if (terminalProblem === null) {
      setStatus('ordersTakeNone');
      return;
    }
    for (const key of ['a', 'b', 'y0', 'm']) fields[key].value = terminalProblem[key];
    fields.a.focus();
  });
  saveButton.addEventListener('click', () => {
    const analysis = study && analysed();
    if (analysis && analysis.rows.length > 0) download([ordersCsv(analysis)], 'odecompare-orders.csv', 'text/csv;charset=utf-8');
  });
  linkButton.addEventListener('click', () => copyLink(formTexts(), fields.doublings.value));
  table.addEventListener('click', (event) => {
    const button = event.target.closest('button[data-m]');
    if (button && study) openInTerminal({ ...study.request.texts, m: button.dataset.m === String(study.request.counts[0]) ? study.request.texts.m : button.dataset.m });
  });

  showLegend();
  legend.hidden = true;
  plotElement.hidden = true;
  summary.hidden = true;
  note.hidden = true;
  report.hidden = true;
  progress.hidden = true;
  table.parentElement.hidden = true;
  stopButton.disabled = true;
  saveButton.disabled = true;

  return {
    // Runs the study of these texts ({a, b, y0, m}) and doublings.
    start,
    stop,
    update(result) {
      terminalProblem = result.problem?.texts ?? terminalProblem;
    },
    clear() {
      terminalProblem = null;
    },
    resize() {
      plot.resize();
    },
    setLanguage(newLanguage) {
      language = newLanguage;
      plot.setLabels({ x: t('ordersAxisX'), y: t('ordersAxisY') });
      plotElement.setAttribute('aria-label', t('ordersPlotLabel'));
      progress.setAttribute('aria-label', t('ordersProgress'));
      showLegend();
      if (message) {
        // Counts in the new language's notation.
        message = message.map((parameter) => (parameter?.language ? { ...parameter, language } : parameter));
        status.textContent = t(...message);
      }
      if (study) show();
    },
  };
}
