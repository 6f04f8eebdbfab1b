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
// the results (web/last_table.js; another view is another entry of
// `views`) are given each table with its problem.
import { Terminal } from './xterm.mjs';
import { FitAddon } from './addon-fit.mjs';
import { createInputRecord } from './answers.js';
import { createLastTableView } from './last_table.js';
import { createLineEditor } from './line_editor.js';
import { createTableReader } from './table_reader.js';
import { createTerminalOutput } from './terminal_output.js';
import { chooseLanguage, text } from './texts.js';
import { createTranscript } from './transcript.js';

const kColumns = 64;  // the table's 60 and a little room; narrower screens scroll sideways
const kViewInterval = 500;  // ms between redraws while rows arrive
const kStatusInterrupted = 130;  // a shell's status for a program ended by Ctrl-C (SIGINT)
const kLogLines = 2000;  // lines kept in the screen readers' log
const kLanguageKey = 'odecompare-language';

const encoder = new TextEncoder();
const element = (id) => document.getElementById(id);
const terminalElement = element('terminal');
const logElement = element('program-log');
const answerForm = element('answer-form');
const answerField = element('answer');
const stopButton = element('stop');
const againButton = element('again');
const saveButton = element('save');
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

// --- The views of the results.
const views = [createLastTableView({
  section: element('last-table'),
  plotElement: element('plot'),
  legendElement: element('legend'),
  errorsElement: element('errors'),
}, language)];

new ResizeObserver(() => {
  fitTerminal();
  views.forEach((view) => view.resize());
}).observe(document.body);

// The module's bytes, fetched once for every run.
const wasm = fetch('odecompare.wasm').then((response) => {
  if (!response.ok) throw new Error(`odecompare.wasm: ${response.status} ${response.statusText}`);
  return response.arrayBuffer();
});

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
      document.body.dataset.waiting = 'yes';
      programLog.flush();
      setStatus('waiting', 'running');
      showViews();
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
  if (live()) run.editor.typed(data);
});

// The field: its line is sent as if typed in the terminal; a paste of
// several lines sends each line, and leaves the last one, if it has no line
// end, in the field.
function sendFromField(fieldText) {
  if (!live()) return;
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
  const parts = run.transcript.parts((count) => t('transcriptCut', count));
  const url = URL.createObjectURL(new Blob(parts, { type: 'text/plain;charset=utf-8' }));
  const link = document.createElement('a');
  link.href = url;
  link.download = 'odecompare-transcript.txt';
  document.body.append(link);
  link.click();
  link.remove();
  setTimeout(() => URL.revokeObjectURL(url), 10000);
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
start();
