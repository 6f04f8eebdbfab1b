#!/usr/bin/env python3
"""What a console shows while odecompare waits, from the independent model
(tests/model/odecompare_model.py), for web/tests/browser_screen.test.mjs.

Reads a JSON list of dialogues from standard input, each a list of lines
typed one at a time (without their line ends); each line is given to the
model only once it has read every byte before it, as a console gives a
line once the program waits.  Writes, for each dialogue, a JSON object:

  waits   for each line, the count of standard output's characters written
          when the program waited for it
  stdout  standard output, as UTF-8 text
  report  the failure report (standard error), the address as ????????
  status  the exit status
"""

import json
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "tests", "model"))
import odecompare_model as model  # noqa: E402


def dialogue(lines):
    waits = []
    outputs = []
    given = [line.encode("utf-8") + b"\n" for line in lines]

    plain_input, plain_output = model.Input, model.Output

    class ConsoleInput(plain_input):
        # The next line arrives when the program needs a byte beyond those
        # given so far; its wait is where the output stood then.
        def peek(self):
            if self.pos >= len(self.data) and given:
                waits.append(len(bytes(outputs[0].data).decode("utf-8")))
                self.data += given.pop(0)
            return plain_input.peek(self)

    class KeptOutput(plain_output):
        def __init__(self, *args):
            plain_output.__init__(self, *args)
            outputs.append(self)

    model.Input, model.Output = ConsoleInput, KeptOutput
    try:
        stdout, report, status = model.run(b"", "utf8")
    finally:
        model.Input, model.Output = plain_input, plain_output
    return {"waits": waits, "stdout": stdout.decode("utf-8"), "report": report.decode("utf-8"), "status": status}


def main():
    json.dump([dialogue(lines) for lines in json.loads(sys.stdin.buffer.read().decode("utf-8"))], sys.stdout)


if __name__ == "__main__":
    main()
