// The page: odecompare's dialogue in a terminal, its last table plotted.
//
// Each run is a Web Worker (web/worker.js) that runs the module; the
// terminal is its console, in line mode (web/line_editor.js): typed
// characters are echoed and collected, and Enter sends the line to the
// program.  Ctrl-C ends the run at once, whatever the program is doing; the
// field under the terminal sends its line as if it had been typed there.
// What the program writes also goes, line by line, to a log that screen
// readers announce (the terminal's own rows are hidden from them).
//
// The bytes sent to the program are kept (web/answers.js), so that the page
// knows each table's problem exactly as the program read it; the views of
// the results (web/last_table.js, and web/orders_view.js with runs of its
// own) are given each table with its problem.  The last table is saved as
// CSV (web/table_csv.js).  An address that holds a problem (web/
// problem_link.js) has its answers typed in the terminal as the page opens,
// or its orders computed.
import { Terminal } from './xterm.mjs';
import { FitAddon } from './addon-fit.mjs';
import { createInputRecord } from './answers.js';
import { createLastTableView } from './last_table.js';
import { createLineEditor } from './line_editor.js';
import { createOrdersView } from './orders_view.js';
import { makeLink, readLink } from './problem_link.js';
import { tableCsv } from './table_csv.js';
import { createTableReader } from './table_reader.js';
import { createTerminalOutput } from './terminal_output.js';
import { chooseLanguage, text } from './texts.js';
import { createTranscript } from './transcript.js';

const kColumns = 64;  // the table's 60 and a little room; narrower screens scroll sideways
const kViewInterval = 500;  // ms between redraws while rows arrive
const kStatusInterrupted = 130;  // a shell's status for a program ended by Ctrl-C (SIGINT)
const kLogLines = 2000;  // lines kept in the screen readers' log
const kLanguageKey = 'odecompare-language';
const kTypingInterval = 25;  // ms between the characters of a link's answer, typed for all to see

const encoder = new TextEncoder();
const element = (id) => document.getElementById(id);
const terminalElement = element('terminal');
const logElement = element('program-log');
const answerForm = element('answer-form');
const answerField = element('answer');
const stopButton = element('stop');
const againButton = element('again');
const saveButton = element('save');
const saveTableButton = element('save-table');
const linkButton = element('copy-link');
const saveStatus = element('save-status');
const statusElement = element('status');
const languageButton = element('language');

let language = chooseLanguage(navigator.languages, readKeptLanguage());
const t = (key, ...parameters) => text(language, key, ...parameters);

function readKeptLanguage() {
  try {
    return localStorage.getItem(kLanguageKey);
  } catch {
    return null;
  }
}

// --- The terminal.
const term = new Terminal({
  scrollback: 10000,
  cursorBlink: true,
  fontFamily: '"DejaVu Sans Mono", "Liberation Mono", Menlo, Consolas, monospace',
  theme: { background: '#1d1f21', foreground: '#e8e8e8', red: '#ff7b72', brightRed: '#ff7b72' },
});
const fitAddon = new FitAddon();
term.loadAddon(fitAddon);
term.open(terminalElement);

// The font at least 12 CSS pixels; at least kColumns columns, wider when
// the screen is; as many rows as the text has, from 8 up to what the screen
// holds with the field and the buttons below.  The screen's measures are
// taken when it changes (fitTerminal), not at each write (growTerminal),
// which must not make the browser lay out the page again.
let mostRows = 8;
function fitTerminal() {
  term.options.fontSize = window.innerWidth < 700 ? 13 : 15;
  const proposed = fitAddon.proposeDimensions();
  const columns = Math.max(kColumns, proposed?.cols ?? kColumns);
  const screen = terminalElement.querySelector('.xterm-screen');
  const cellHeight = screen && screen.offsetHeight > 0 ? screen.offsetHeight / term.rows : term.options.fontSize * 1.2;
  const reserved = window.innerWidth < 700 ? 190 : 260;  // the field, the buttons and the status under it
  mostRows = Math.max(8, Math.floor((window.innerHeight - reserved) / cellHeight));
  if (columns !== term.cols) term.resize(columns, term.rows);
  growTerminal();
}
function growTerminal() {
  const used = term.buffer.active.baseY + term.buffer.active.cursorY + 2;
  const rows = Math.min(mostRows, Math.max(8, used, term.rows));
  if (rows !== term.rows) term.resize(term.cols, rows);
}

// --- The screen readers' log: each line the program writes, once, as it
// comes; a prompt (a line without its end yet) once the program waits.  The
// lines that arrive together are one entry (a table of 10^5 rows is a few
// hundred entries, not 2 * 10^5), and only the last kLogLines lines are
// kept: the browser lays out all that is there, shown or not.
function createProgramLog(container) {
  let decoder = new TextDecoder('utf-8');
  let partial = '';
  let kept = [];  // the entries' line counts, oldest first
  let keptLines = 0;
  function add(lines) {
    const entry = document.createElement('p');
    entry.textContent = lines.join('\n');
    container.append(entry);
    kept.push(lines.length);
    keptLines += lines.length;
    while (keptLines > kLogLines && kept.length > 1) {
      keptLines -= kept.shift();
      container.firstElementChild.remove();
    }
  }
  return {
    write(bytes) {
      const lines = (partial + decoder.decode(bytes, { stream: true })).split(/\r?\n/);
      partial = lines.pop();
      if (lines.length > 0) add(lines);
    },
    flush() {
      if (partial !== '') add([partial]);
      partial = '';
    },
    clear() {
      decoder = new TextDecoder('utf-8');
      partial = '';
      kept = [];
      keptLines = 0;
      container.replaceChildren();
    },
  };
}
const programLog = createProgramLog(logElement);

// --- Files and links.
function download(parts, name, type) {
  const url = URL.createObjectURL(new Blob(parts, { type }));
  const link = document.createElement('a');
  link.href = url;
  link.download = name;
  document.body.append(link);
  link.click();
  link.remove();
  setTimeout(() => URL.revokeObjectURL(url), 10000);
}

// The link of a problem ({a, b, y0, m} as typed), with doublings for the
// orders: to the clipboard where the browser lets the page write there,
// and shown in any case, to be copied by hand.
async function copyLink(problem, doublings = null, statusElement = saveStatus) {
  if (problem === null) {
    statusElement.textContent = t('linkNone');
    return;
  }
  const link = makeLink(window.location.href, problem, doublings);
  try {
    await navigator.clipboard.writeText(link);
    statusElement.textContent = t('linkCopied', link);
  } catch {
    statusElement.textContent = t('linkShown', link);
  }
}

// The module's bytes, fetched once for every run.
const wasm = fetch('odecompare.wasm').then((response) => {
  if (!response.ok) throw new Error(`odecompare.wasm: ${response.status} ${response.statusText}`);
  return response.arrayBuffer();
});

// --- The views of the results.
const ordersView = createOrdersView({
  section: element('orders'),
  form: element('orders-form'),
  fields: { a: element('orders-a'), b: element('orders-b'), y0: element('orders-y0'), m: element('orders-m'), doublings: element('orders-doublings') },
  stopButton: element('orders-stop'),
  takeButton: element('orders-take'),
  saveButton: element('orders-save'),
  linkButton: element('orders-link'),
  progress: element('orders-progress'),
  status: element('orders-status'),
  legend: element('orders-legend'),
  plotElement: element('orders-plot'),
  table: element('orders-table'),
  note: element('orders-note'),
  summary: element('orders-summary'),
  report: element('orders-report'),
}, language, {
  wasm,
  openInTerminal: (problem) => openProblem([problem.a, problem.b, problem.y0, problem.m]),
  download,
  copyLink: (problem, doublings) => copyLink(problem, doublings, element('orders-status')),
});
const views = [createLastTableView({
  section: element('last-table'),
  plotElement: element('plot'),
  legendElement: element('legend'),
  errorsElement: element('errors'),
  noteElement: element('errors-note'),
}, language), ordersView];

new ResizeObserver(() => {
  fitTerminal();
  views.forEach((view) => view.resize());
}).observe(document.body);

let run = null;
let status = { key: 'starting', parameters: [] };

function setStatus(key, state, ...parameters) {
  status = { key, parameters, state };
  showStatus();
  document.body.dataset.state = state;
}
function showStatus() {
  const { key, parameters, state } = status;
  statusElement.textContent = t(key, ...parameters) + (state === 'ended' ? ` ${t('runAgainHint')}` : '');
}

function resultState() {
  if (!run.ended) return 'running';
  if (run.exitStatus === 0) return 'ended';
  return run.exitStatus === kStatusInterrupted ? 'stopped' : 'failed';
}

function showViews() {
  if (run.viewTimer) clearTimeout(run.viewTimer);
  run.viewTimer = null;
  const table = run.reader.table();
  if (table === null || table.first === null) return;
  const problem = run.input.problems()[table.index] ?? null;
  const result = { table, problem, state: resultState() };
  views.forEach((view) => view.update(result));
}

function scheduleViews() {
  if (!run.viewTimer) run.viewTimer = setTimeout(showViews, kViewInterval);
}

function show(pieces) {
  const current = run;
  for (const { stream, bytes } of pieces) {
    current.transcript.append(bytes);
    programLog.write(bytes);
    if (stream === 1) {
      const tables = current.reader.table()?.index;
      current.reader.feed(bytes);
      if (current.reader.table()?.index !== tables) setStatus('writing', 'running');
      current.output.add(bytes, 1);
    } else {
      current.output.addText('\x1b[31m');  // the failure report, in red
      current.output.add(bytes, 2);
      current.output.addText('\x1b[0m');
    }
  }
  scheduleViews();
}

function finish(key, exitStatus) {
  if (run.ended) return;
  run.ended = true;
  run.exitStatus = exitStatus;
  run.worker.terminate();
  programLog.flush();
  delete document.body.dataset.waiting;
  showViews();
  setStatus(key, 'ended', exitStatus);
  document.body.dataset.exitStatus = exitStatus === null ? '' : String(exitStatus);
  stopButton.disabled = true;
  answerField.disabled = true;
  againButton.disabled = false;
  againButton.focus({ preventScroll: true });
  statusElement.scrollIntoView({ block: 'nearest' });
}

function onWorkerMessage(message) {
  switch (message.type) {
    case 'output':
      show(message.pieces);
      break;
    case 'waiting':
      programLog.flush();
      showViews();
      if (run.autoAnswers.length > 0) {
        typeAutoAnswer(run.autoAnswers.shift());
        break;
      }
      document.body.dataset.waiting = 'yes';
      setStatus('waiting', 'running');
      break;
    case 'exit':
      finish(message.status === 0 ? 'endedNormally' : 'endedWithError', message.status);
      break;
    case 'crash':
      run.output.addText(`\r\n\x1b[31m${t('crashedDetail', message.message)}\x1b[0m\r\n`);
      finish('crashed', null);
      break;
  }
}

function sendBytes(bytes) {
  delete document.body.dataset.waiting;
  run.input.append(bytes);
  run.worker.postMessage({ type: 'input', bytes });
}

function interrupt() {
  run.output.addText('^C\r\n');
  finish('interrupted', kStatusInterrupted);
}

function start() {
  // The last run's output still queued is not shown; the terminal is reset
  // after what it has been given already.
  if (run !== null) {
    run.output.cancel();
    clearTimeout(run.viewTimer);
    if (!run.ended) {
      run.ended = true;
      run.worker.terminate();
    }
  }
  term.write('\x1bc');
  programLog.clear();
  views.forEach((view) => view.clear());
  term.resize(term.cols, 8);
  const worker = new Worker('worker.js');
  run = {
    worker,
    ended: false,
    exitStatus: null,
    input: createInputRecord(),
    reader: createTableReader(),
    transcript: createTranscript(),
    viewTimer: null,
    autoAnswers: [],  // a link's answers not typed yet
    typing: false,    // one of them is being typed
  };
  run.output = createTerminalOutput({
    write: (bytes, done) => term.write(bytes, () => {
      done();
      if (run.worker === worker) growTerminal();
    }),
    taken: (count) => worker.postMessage({ type: 'shown', count }),
    keptLines: () => term.options.scrollback + term.rows + 2,
  });
  run.editor = createLineEditor({
    echo: (shown) => run.output.addText(shown),
    send: (line) => sendBytes(encoder.encode(line + '\n')),
    interrupt,
    endOfInput() {
      run.input.end();
      run.worker.postMessage({ type: 'end-of-input' });
    },
  });
  worker.onmessage = (event) => onWorkerMessage(event.data);
  worker.onerror = (event) => onWorkerMessage({ type: 'crash', message: event.message });
  wasm.then((bytes) => worker.postMessage({ type: 'start', wasm: bytes }),
    (error) => onWorkerMessage({ type: 'crash', message: String(error) }));
  setStatus('starting', 'running');
  delete document.body.dataset.exitStatus;
  stopButton.disabled = false;
  answerField.disabled = false;
  againButton.disabled = true;
  fitTerminal();
  term.focus();
}

const live = () => run !== null && !run.ended;

// A link's answer, typed character by character for all to see, then
// Enter, as a student types it; the student's own keys wait meanwhile.
function typeAutoAnswer(answer) {
  const current = run;
  current.typing = true;
  document.body.dataset.typing = 'yes';
  setStatus('linkTyping', 'running');
  const characters = Array.from(answer);
  const next = () => {
    if (current !== run || current.ended) return;
    if (characters.length > 0) {
      current.editor.pasted(characters.shift());
      setTimeout(next, kTypingInterval);
      return;
    }
    current.typing = false;
    if (current.autoAnswers.length === 0) delete document.body.dataset.typing;
    current.editor.typed('\r');
  };
  setTimeout(next, kTypingInterval);
}

// A new run of the program with these answers typed into it, one each
// time it asks; it is left at its next question.
function openProblem(answers) {
  start();
  run.autoAnswers = answers.slice();
  if (answers.length > 0) document.body.dataset.typing = 'yes';
  terminalElement.scrollIntoView({ block: 'nearest' });
}

// The problem in the page's address: its answers typed into the terminal,
// or, with doublings, its orders computed (the terminal starts afresh).
function openLink() {
  const link = readLink(window.location.hash);
  if (link === null || link.doublings !== null) start();
  if (link === null) return;
  if (link.doublings !== null) {
    const texts = { a: link.values.a ?? '', b: link.values.b ?? '', y0: link.values.y0 ?? '', m: link.values.m ?? '' };
    ordersView.start(texts, link.doublings);
    element('orders').scrollIntoView({ block: 'start' });
  } else {
    openProblem(link.answers);
  }
}
window.addEventListener('hashchange', openLink);

// --- Keys and the clipboard.  Tab and Shift+Tab move the focus on, as
// anywhere on the page; Escape leaves the terminal for the field.  Ctrl-V
// and Ctrl+Shift+V paste; Ctrl-C copies the selected text, and with none
// selected it interrupts, as terminals do; Ctrl+Shift+C copies.  The keys
// are told by their place on the keyboard, in any layout.
term.attachCustomKeyEventHandler((event) => {
  if (event.key === 'Tab') return false;
  if (event.key === 'Escape') {
    if (event.type === 'keydown') {
      event.preventDefault();
      const next = answerField.disabled ? stopButton.parentElement.querySelector('button:not([disabled])') : answerField;
      next?.focus();
    }
    return false;
  }
  const control = event.ctrlKey && !event.altKey && !event.metaKey;
  if (control && event.code === 'KeyV') return false;  // the browser pastes
  if (control && event.code === 'KeyC' && (event.shiftKey || term.hasSelection())) return false;  // the browser copies
  return true;
});
// A paste, from a key or a menu, is taken here before the terminal sees it.
terminalElement.addEventListener('paste', (event) => {
  event.preventDefault();
  event.stopImmediatePropagation();
  if (live()) run.editor.pasted(event.clipboardData?.getData('text/plain') ?? '');
}, true);

term.onData((data) => {
  if (!live()) return;
  if (run.typing || run.autoAnswers.length > 0) {
    if (data.includes('\x03')) run.editor.typed('\x03');  // Ctrl-C still ends the run
    return;
  }
  run.editor.typed(data);
});

// The field: its line is sent as if typed in the terminal; a paste of
// several lines sends each line, and leaves the last one, if it has no line
// end, in the field.
function sendFromField(fieldText) {
  if (!live() || run.typing || run.autoAnswers.length > 0) return;
  run.editor.pasted(fieldText);
  if (live()) run.editor.typed('\r');
}
answerForm.addEventListener('submit', (event) => {
  event.preventDefault();
  const fieldText = answerField.value;
  answerField.value = '';
  sendFromField(fieldText);
});
answerField.addEventListener('paste', (event) => {
  const pastedText = event.clipboardData?.getData('text/plain') ?? '';
  if (!/[\r\n]/.test(pastedText)) return;
  event.preventDefault();
  const { value, selectionStart, selectionEnd } = answerField;
  const whole = value.slice(0, selectionStart) + pastedText + value.slice(selectionEnd);
  const lines = whole.split(/\r\n|\r|\n/);
  answerField.value = lines.pop();
  for (const line of lines) sendFromField(line);
});
// The keypad's characters go into the field where its caret is, and the
// field keeps the focus (and a phone its keyboard).
element('keypad').addEventListener('pointerdown', (event) => {
  if (event.target.closest('button')) event.preventDefault();
});
element('keypad').addEventListener('click', (event) => {
  const button = event.target.closest('button[data-insert]');
  if (!button || answerField.disabled) return;
  answerField.setRangeText(button.dataset.insert, answerField.selectionStart, answerField.selectionEnd, 'end');
  answerField.focus();
});

stopButton.addEventListener('click', () => {
  if (live()) interrupt();
});

againButton.addEventListener('click', start);

saveButton.addEventListener('click', () => {
  if (run === null) return;
  download(run.transcript.parts((count) => t('transcriptCut', count)), 'odecompare-transcript.txt', 'text/plain;charset=utf-8');
});

// The last table as CSV, made in slices (a long table takes seconds).
saveTableButton.addEventListener('click', async () => {
  const table = run?.reader.table();
  if (!table || table.first === null) {
    saveStatus.textContent = t('csvNone');
    return;
  }
  if (saveTableButton.disabled) return;
  saveTableButton.disabled = true;
  const problem = run.input.problems()[table.index] ?? null;
  try {
    const { parts, rows, cut } = await tableCsv({
      sections: run.transcript.sections(),
      table: { index: table.index, rowCount: table.rowCount },
      problem,
      cutNote: (first, last) => t('csvCut', first, last),
      onProgress: (fraction) => {
        saveStatus.textContent = t('csvPreparing', Math.floor(fraction * 100));
      },
    });
    download(parts, 'odecompare-table.csv', 'text/csv;charset=utf-8');
    const count = new Intl.NumberFormat(language).format(rows);
    saveStatus.textContent = cut ? t('csvSavedCut', count, cut.first, cut.last) : t('csvSaved', count);
  } finally {
    saveTableButton.disabled = false;
  }
});

// The terminal's problem: the last one the program has read all of.
linkButton.addEventListener('click', () => {
  const problems = run?.input.problems() ?? [];
  copyLink(problems.length > 0 ? problems[problems.length - 1].texts : null);
});

// --- The language: every text of the page, and `lang` with it.
function applyLanguage() {
  document.documentElement.lang = language;
  document.title = t('title');
  for (const node of document.querySelectorAll('[data-text]')) node.textContent = t(node.dataset.text);
  for (const node of document.querySelectorAll('[data-label]')) node.setAttribute('aria-label', t(node.dataset.label));
  languageButton.textContent = t('otherLanguage');
  languageButton.lang = t('otherLanguageCode');
  const textarea = terminalElement.querySelector('textarea');
  if (textarea) {
    textarea.setAttribute('aria-label', t('terminalInput'));
    textarea.lang = language;  // its name is the page's, its text the program's
  }
  showStatus();
  saveStatus.textContent = '';  // a note of the last save or link, in the other language
  views.forEach((view) => view.setLanguage(language));
}
languageButton.addEventListener('click', () => {
  language = t('otherLanguageCode');
  try {
    localStorage.setItem(kLanguageKey, language);
  } catch {
    // a browser that keeps nothing: the choice lasts while the page is open
  }
  applyLanguage();
});

// --- Offline: the service worker keeps the site (web/sw.js).  A new build
// is taken once every page of the site is closed, or at once on request.
if ('serviceWorker' in navigator) {
  navigator.serviceWorker.register('sw.js').then((registration) => {
    const offer = (worker) => {
      if (!worker || !navigator.serviceWorker.controller) return;
      element('update').hidden = false;
      element('update-now').onclick = () => {
        navigator.serviceWorker.addEventListener('controllerchange', () => window.location.reload());
        worker.postMessage({ type: 'skip-waiting' });
      };
    };
    const follow = (worker) => {
      if (worker.state === 'installed') offer(worker);
      else worker.addEventListener('statechange', () => worker.state === 'installed' && offer(worker));
    };
    if (registration.waiting) offer(registration.waiting);
    if (registration.installing) follow(registration.installing);
    registration.addEventListener('updatefound', () => registration.installing && follow(registration.installing));
  }, () => {});  // no offline copy where the browser refuses one
}

applyLanguage();
openLink();
