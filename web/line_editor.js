// The terminal's line discipline, as a console in line mode has it: typed
// characters are echoed and collected, Backspace takes one back, Enter sends
// the line with a line end (LF); Ctrl-C interrupts the program and Ctrl-D on
// an empty line ends its input.  What is pasted is taken as typed, except
// that its control characters are characters of the line, not keys.
//
// A control character that reaches the line (C0, DEL or C1, typed or
// pasted) goes to the program as its bytes, but the terminal is shown a
// placeholder (^A, ^?, <85>), never the character itself: the terminal would
// take it, or what follows it, as a command.

// The echo of a character: itself, or a placeholder for a control character.
export function echoOf(character) {
  const code = character.codePointAt(0);
  if (code < 0x20) return '^' + String.fromCharCode(code + 0x40);
  if (code === 0x7f) return '^?';
  if (code >= 0x80 && code <= 0x9f) return `<${code.toString(16).toUpperCase()}>`;
  return character;
}

// The cells a character takes on the page's terminal, as the terminal
// draws it (Unicode 6's East Asian widths, where emoji are still narrow): 2
// for the wide East Asian characters, 1 for every other.  Backspace must
// take back just as many, or the line on the screen and the line sent part.
function cellWidth(character) {
  const code = character.codePointAt(0);
  const wide = (code >= 0x1100 && code <= 0x115f) || code === 0x2329 || code === 0x232a ||
    (code >= 0x2e80 && code <= 0xa4cf && code !== 0x303f) || (code >= 0xac00 && code <= 0xd7a3) ||
    (code >= 0xf900 && code <= 0xfaff) || (code >= 0xfe10 && code <= 0xfe19) || (code >= 0xfe30 && code <= 0xfe6f) ||
    (code >= 0xff00 && code <= 0xff60) || (code >= 0xffe0 && code <= 0xffe6) ||
    (code >= 0x20000 && code <= 0x2fffd) || (code >= 0x30000 && code <= 0x3fffd);
  return wide ? 2 : 1;
}

// handlers: echo(text) shows text on the terminal, send(line) sends a line
// (without its line end), interrupt(), endOfInput().
export function createLineEditor({ echo, send, interrupt, endOfInput }) {
  let line = [];  // characters of the line, each with the width of its echo

  function add(character) {
    const shown = echoOf(character);
    line.push({ character, width: shown === character ? cellWidth(character) : shown.length });
    echo(shown);
  }

  function enter() {
    const text = line.map((entry) => entry.character).join('');
    line = [];
    echo('\r\n');
    send(text);
  }

  function backspace() {
    const last = line.pop();
    if (last !== undefined) echo('\b \b'.repeat(last.width));
  }

  return {
    // A key's characters, as the terminal reports them.  Escape sequences
    // (arrows, function keys, Alt with a key) mean nothing here.
    typed(data) {
      if (data.startsWith('\x1b')) return;
      for (const character of data) {
        if (character === '\r' || character === '\n') enter();
        else if (character === '\x7f' || character === '\b') backspace();
        else if (character === '\x03') return interrupt();
        else if (character === '\x04') {
          if (line.length === 0) endOfInput();
        } else {
          add(character);
        }
      }
    },
    // Pasted text: each line end (CR LF, CR or LF) sends the line so far.
    pasted(text) {
      for (const piece of text.split(/(\r\n|\r|\n)/)) {
        if (/^(\r\n|\r|\n)$/.test(piece)) enter();
        else for (const character of piece) add(character);
      }
    },
    // The line typed so far.
    text() {
      return line.map((entry) => entry.character).join('');
    },
  };
}
