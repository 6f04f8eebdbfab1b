// The page: odecompare's dialogue in a terminal, its last table plotted.
//
// Each run is a Web Worker (web/worker.js) that runs the module; the
// terminal is its console.  The terminal works as a console in line mode:
// typed characters are echoed and collected, backspace takes one back, and
// Enter sends the line (with a line end, LF) to the program; Ctrl-C ends the
// run (the worker is stopped at once, whatever it is doing) and Ctrl-D on an
// empty line ends the input.  The field under the terminal sends its line as
// if it had been typed there.
import { Terminal } from './xterm.mjs';
import { FitAddon } from './addon-fit.mjs';
import { createPlot } from './plot.js';
import { createTableReader } from './table_reader.js';
import { createTranscript } from './transcript.js';

const kMinColumns = 64;  // the table's 60 and a little room
const kPlotInterval = 1000;  // ms between redraws while rows arrive
const kStatusInterrupted = 130;  // a shell's status for a program ended by Ctrl-C (SIGINT)

const encoder = new TextEncoder();
const element = (id) => document.getElementById(id);
const terminalElement = element('terminal');
const answerForm = element('answer-form');
const answerField = element('answer');
const stopButton = element('stop');
const againButton = element('again');
const saveButton = element('save');
const statusElement = element('status');

const term = new Terminal({
  scrollback: 10000,
  cursorBlink: true,
  fontFamily: '"DejaVu Sans Mono", "Liberation Mono", Menlo, Consolas, monospace',
  theme: { background: '#1d1f21', foreground: '#e8e8e8', red: '#ff7b72', brightRed: '#ff7b72' },
});
const fitAddon = new FitAddon();
term.loadAddon(fitAddon);
term.open(terminalElement);

const plot = createPlot(element('plot'), element('errors'));

// The largest font up to 15 px that leaves the terminal kMinColumns wide.
function fitTerminal() {
  for (let size = 15; size >= 8; --size) {
    term.options.fontSize = size;
    fitAddon.fit();
    if (term.cols >= kMinColumns) break;
  }
}
new ResizeObserver(() => {
  fitTerminal();
  plot.resize();
}).observe(document.body);
fitTerminal();

// The module's bytes, fetched once for every run.
const wasm = fetch('odecompare.wasm').then((response) => {
  if (!response.ok) throw new Error(`odecompare.wasm: ${response.status} ${response.statusText}`);
  return response.arrayBuffer();
});

let run = null;

function setStatus(text, state) {
  statusElement.textContent = text;
  document.body.dataset.state = state;
}

function showPlot() {
  if (run.plotTimer) clearTimeout(run.plotTimer);
  run.plotTimer = null;
  plot.draw(run.reader.table(), run.answers);
}

function schedulePlot() {
  if (!run.plotTimer) run.plotTimer = setTimeout(showPlot, kPlotInterval);
}

// The last characters of standard output: the prompt the next line answers.
function rememberOutput(bytes) {
  run.outputTail = (run.outputTail + run.outputDecoder.decode(bytes, { stream: true })).slice(-32);
}

function show(pieces) {
  const current = run;
  let count = 0;
  for (const { stream, bytes } of pieces) {
    count += bytes.length;
    current.transcript.append(bytes);
    if (stream === 1) {
      current.reader.feed(bytes);
      rememberOutput(bytes);
      term.write(bytes);
    } else {
      term.write('\x1b[31m');  // the failure report, in red
      term.write(bytes);
      term.write('\x1b[0m');
    }
  }
  term.write('', () => current.worker.postMessage({ type: 'shown', count }));
  schedulePlot();
}

function finish(text, status) {
  if (run.ended) return;
  run.ended = true;
  run.worker.terminate();
  delete document.body.dataset.waiting;
  showPlot();
  const ending = status === null ? '' : ` Exit status ${status}.`;
  setStatus(`${text}${ending} “Run again” starts the program anew.`, 'ended');
  document.body.dataset.exitStatus = status === null ? '' : String(status);
  stopButton.disabled = true;
  answerField.disabled = true;
  againButton.disabled = false;
  againButton.focus();
}

function onWorkerMessage(message) {
  switch (message.type) {
    case 'output':
      show(message.pieces);
      break;
    case 'waiting':
      document.body.dataset.waiting = 'yes';
      showPlot();
      break;
    case 'exit':
      finish(message.status === 0 ? 'The program has ended normally.' :
        'The program has ended with a run-time error (the report is in red above).', message.status);
      break;
    case 'crash':
      term.write(`\r\n\x1b[31mThe program stopped unexpectedly: ${message.message}\x1b[0m\r\n`);
      finish('The program stopped unexpectedly.', null);
      break;
  }
}

function start() {
  term.reset();
  plot.clear();
  const worker = new Worker('worker.js');
  run = {
    worker,
    ended: false,
    line: '',
    answers: {},
    outputTail: '',
    outputDecoder: new TextDecoder('utf-8'),
    reader: createTableReader(),
    transcript: createTranscript(),
    plotTimer: null,
  };
  worker.onmessage = (event) => onWorkerMessage(event.data);
  worker.onerror = (event) => onWorkerMessage({ type: 'crash', message: event.message });
  wasm.then((bytes) => worker.postMessage({ type: 'start', wasm: bytes }),
    (error) => onWorkerMessage({ type: 'crash', message: String(error) }));
  setStatus('Running: answer in the terminal or in the field below; Ctrl-C or Stop ends the run.', 'running');
  delete document.body.dataset.exitStatus;
  stopButton.disabled = false;
  answerField.disabled = false;
  againButton.disabled = true;
  term.focus();
}

// The answer to "a = " and to "y0 = y(a) = ", for the exact solution.
function rememberAnswer(line) {
  const value = Number(line.trim().split(/\s+/)[0]);
  if (run.outputTail.endsWith('y(a) = ')) {
    run.answers.y0 = value;
  } else if (run.outputTail.endsWith('a = ')) {
    run.answers = { a: value };
  }
}

function sendLine() {
  delete document.body.dataset.waiting;
  term.write('\r\n');
  rememberAnswer(run.line);
  run.worker.postMessage({ type: 'input', bytes: encoder.encode(run.line + '\n') });
  run.line = '';
}

function interrupt() {
  term.write('^C\r\n');
  finish('Ended by Ctrl-C.', kStatusInterrupted);
}

// Characters typed, or pasted, into the terminal.
function type(data) {
  if (run === null || run.ended || data.startsWith('\x1b')) return;  // escape sequences: keys without a meaning here
  for (const character of data) {
    if (run.ended) return;
    if (character === '\r' || character === '\n') {
      sendLine();
    } else if (character === '\x7f' || character === '\b') {
      if (run.line.length > 0) {
        run.line = Array.from(run.line).slice(0, -1).join('');
        term.write('\b \b');
      }
    } else if (character === '\x03') {
      interrupt();
    } else if (character === '\x04') {
      if (run.line === '') run.worker.postMessage({ type: 'end-of-input' });
    } else if (character >= ' ') {
      run.line += character;
      term.write(character);
    }
  }
}

term.onData(type);

answerForm.addEventListener('submit', (event) => {
  event.preventDefault();
  const text = answerField.value.replace(/[\r\n]/g, '');
  answerField.value = '';
  type(text + '\r');
});

stopButton.addEventListener('click', () => {
  if (run !== null && !run.ended) interrupt();
});

againButton.addEventListener('click', start);

saveButton.addEventListener('click', () => {
  if (run === null) return;
  const url = URL.createObjectURL(new Blob(run.transcript.parts(), { type: 'text/plain;charset=utf-8' }));
  const link = document.createElement('a');
  link.href = url;
  link.download = 'odecompare-transcript.txt';
  document.body.append(link);
  link.click();
  link.remove();
  setTimeout(() => URL.revokeObjectURL(url), 10000);
});

start();
