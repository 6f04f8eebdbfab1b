#!/usr/bin/env python3
"""Faults injected into the real program's reads and writes.

    python3 tests/fault_injection/io_faults.py PROGRAM INJECTOR

INJECTOR is the LD_PRELOAD library built from io_fault_injector.cpp (see
there).  For dialogues of tests/transcripts/ (a table of many 128-byte
blocks; two problems), the N-th read of standard input and the N-th write of
standard output fail, for every N of the dialogue and one beyond it, with
each of these kinds:
  - lasting faults (EIO, ENOSPC, EFBIG, EPIPE, and calls that return 0 from
    the N-th on): exit status 1 and the report of the code (EIO is I/O error
    1005, ENOSPC "Disk full", EFBIG I/O error 27, EPIPE I/O error 32; a write
    that takes nothing, and so would never end, is reported as EIO);
    standard output is exactly what the writes before the failing one were
    handed, or for a read, what the dialogue had written before that read.
    A broken pipe on reading, and a read that returns 0, are the end of
    input instead: the run is that of the input's first N - 1 lines, as the
    model in tests/model/ has it.
  - passing faults (EINTR, EAGAIN, EAGAIN whose wait is interrupted) and
    short reads and writes: exactly the transcript and exit status 0.
  - faults that happen once and then clear ("EIO once": the calls after the
    failed one would work): the same as the lasting fault, since nothing is
    retried, and no read or write of the dialogue follows the failed call
    (EAGAIN whose wait fails with ENOMEM is reported as I/O error 12)
    (a failed block is lost, not written again with the report).  A read
    that finds the end of input once, or a broken pipe once, is the end of
    input for good: the later lines are never read.
For every errno, a read and a write that fail once report the code and
message of the README's table: the errno's own code, the code of the
message that names the errno's cause (ENOENT, EMFILE, ...), or 1000 + errno
for an errno whose number is a code of another meaning.  Writes of the
failure report to standard error that fail or are cut short leave the exit
status 1 and the rest of the run as it was.
Which statement makes each read and write follows from the dialogue's
statements and the buffering rules (128-byte blocks, a flush at every
prompt); the writes and reads of an undisturbed run are checked against
that first.  Every statement's failures must report one address, and
different statements different ones.
A statement that meets two failures reports the first: an invalid answer
whose line is longer than the input buffer, the read for the rest of the
line failing with EIO, is "Invalid numeric input".
Prints one line per failed check and a summary; exit status 1 if any failed.
"""

import errno
import os
import re
import subprocess
import sys
import tempfile

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
sys.path.insert(0, os.path.join(ROOT, "tests", "model"))

import odecompare_model as model  # noqa: E402

TRANSCRIPTS = os.path.join(ROOT, "tests", "transcripts")
# Two problems (the repeat question answered Y), and one table of 16 steps
# whose 16th block is filled by a row.
DIALOGUES = ("two_problems", "hex_0x")
BLOCK = 128

CRLF = b"\r\n"
END_POINTS_LINE = "Введите граничные точки:".encode() + CRLF
INITIAL_VALUE_LINE = "Введите начальное значение функции:".encode() + CRLF
STEP_COUNT_LINE = "Введите число значений функции на промежутке [a,b]:".encode() + CRLF
REPEAT_QUESTION = "Сделать еще проверку (Y/N) ".encode()

LASTING = {"EIO": "I/O error 1005", "ENOSPC": "Disk full", "EFBIG": "I/O error 27", "EPIPE": "I/O error 32",
           "zero": "I/O error 1005"}
# A read or write that would block waits for its stream (poll): the wait
# may be interrupted, which only makes it wait again, or fail, which is the
# statement's failure.
WAIT_INTERRUPTED = "EAGAIN once;poll 1 EINTR once"
WAIT_FAILS = "EAGAIN once;poll 1 ENOMEM once"
PASSING = ("EINTR", "EAGAIN", "short", WAIT_INTERRUPTED)
ONCE = {"write": ("EIO once", "ENOSPC once", "EPIPE once", WAIT_FAILS),
        "read": ("EIO once", "EPIPE once", "zero once", WAIT_FAILS)}

# The run-time's messages for its codes, and the codes that stand for causes
# of their own (standard input or output that cannot be opened).
MESSAGES = {2: "File not found", 3: "Invalid filename", 4: "Too many open files", 5: "File access denied",
            100: "Read beyond end of file", 101: "Disk full", 106: "Invalid numeric input"}
OWN_CODES = (104, 105)
# The errnos whose cause one of the messages names.
CAUSES = {errno.ENOENT: 2, errno.EMFILE: 4, errno.ENFILE: 4, errno.EACCES: 5, errno.EPERM: 5,
          errno.ENOSPC: 101, errno.EDQUOT: 101}


def message_for_errno(number):
    code = CAUSES.get(number)
    if code is None:
        code = 1000 + number if number in MESSAGES or number in OWN_CODES else number
    return MESSAGES.get(code, "I/O error %d" % code)

failures = []
runs = 0


def check(name, condition, detail=""):
    if not condition:
        failures.append(name)
        print("FAIL " + name + (": " + detail if detail else ""), flush=True)


class Expect(Exception):
    pass


def take(transcript, position, text):
    if not transcript.startswith(text, position):
        raise Expect("expected %r at byte %d, found %r" % (text, position, transcript[position:position + 80]))
    return position + len(text)


def statements(transcript):
    """The dialogue's statements in order: (name, bytes, kind) with kind
    "line" (buffered), "prompt" (flushed) or "read".  The transcript must be
    that of problems ending normally."""
    result, position = [], 0
    while position < len(transcript):
        for name, text, kind in (("end points line", END_POINTS_LINE, "line"), ("prompt a", b"a = ", "prompt"),
                                 ("read a", b"", "read"), ("prompt b", b"b = ", "prompt"), ("read b", b"", "read"),
                                 ("initial value line", INITIAL_VALUE_LINE, "line"),
                                 ("prompt y0", b"y0 = y(a) = ", "prompt"), ("read y0", b"", "read"),
                                 ("step count line", STEP_COUNT_LINE, "line"), ("prompt m", b"m = ", "prompt"),
                                 ("read m", b"", "read")):
            position = take(transcript, position, text)
            result.append((name, text, kind))
        for number in range(1, 6):
            end = transcript.index(CRLF, position) + 2
            result.append(("header line %d" % number, transcript[position:end], "line"))
            position = end
        rows = 0
        while not transcript.startswith(REPEAT_QUESTION, position):
            end = transcript.index(CRLF, position) + 2
            result.append(("separator" if rows % 2 else "row", transcript[position:end], "line"))
            position, rows = end, rows + 1
        position = take(transcript, position, REPEAT_QUESTION)
        result.append(("repeat question", REPEAT_QUESTION, "prompt"))
        result.append(("read repeat answer", b"", "read"))
    return result


def writes_and_reads(dialogue):
    """The writes as (offset in the output, size, statement) and the reads as
    (output written before it, statement), by the buffering rules."""
    writes, reads, written, buffered = [], [], 0, 0
    for name, text, kind in dialogue:
        if kind == "read":
            reads.append((written + buffered, name))
            continue
        size = len(text)
        while buffered + size >= BLOCK:  # the block fills: it is written
            writes.append((written, BLOCK, name))
            size -= BLOCK - buffered
            written, buffered = written + BLOCK, 0
        buffered += size
        if kind == "prompt" and buffered:
            writes.append((written, buffered, name))
            written, buffered = written + buffered, 0
    return writes, reads


REPORT = re.compile(rb"Exception EInOutError in module (.*) at ([0-9A-F]{8})\.\r\n(.*)\.\r\n\r\n")


def logged_calls(log):
    if not os.path.exists(log):
        return []
    with open(log) as f:
        return [tuple(line.split()) for line in f]


def run(program, injector, data, fault=None, log=None):
    global runs
    runs += 1
    env = dict(os.environ, LC_ALL="C.UTF-8", LD_PRELOAD=injector)
    # A build with GCC's AddressSanitizer loads its run-time as a shared
    # library, which insists on coming first; the injector only passes calls on.
    env["ASAN_OPTIONS"] = ":".join(filter(None, (env.get("ASAN_OPTIONS"), "verify_asan_link_order=0")))
    env.pop("ODECOMPARE_FAULT", None)
    if fault:
        env["ODECOMPARE_FAULT"] = fault
    if log:
        env["ODECOMPARE_IO_LOG"] = log
    try:
        process = subprocess.run([program], input=data, capture_output=True, env=env, timeout=20)
    except subprocess.TimeoutExpired as expired:  # a run that never ends (status None) fails every check
        return None, expired.stdout or b"", expired.stderr or b""
    return process.returncode, process.stdout, process.stderr


def test_dialogue(program, injector, name, addresses):
    def fixture(extension):
        with open(os.path.join(TRANSCRIPTS, name + extension), "rb") as f:
            return f.read()

    data, transcript = fixture(".in"), fixture(".utf8.out")
    lines = data.splitlines(keepends=True)
    try:
        dialogue = statements(transcript)
    except (Expect, ValueError) as error:
        check(name + ": the transcript is a dialogue of whole problems", False, str(error))
        return
    writes, reads = writes_and_reads(dialogue)
    check(name + ": one answer per line", len(reads) == len(lines), "%d reads, %d lines" % (len(reads), len(lines)))
    undisturbed = (0, transcript, b"")

    # The undisturbed run makes exactly the reads and writes of the rules.
    with tempfile.TemporaryDirectory() as directory:
        log = os.path.join(directory, "log")
        result = run(program, injector, data, log=log)
        calls = []
        if os.path.exists(log):
            with open(log) as f:
                calls = [tuple(line.split()) for line in f]
    check(name + ": undisturbed run", result == undisturbed, repr(result)[:300])
    check(name + ": the writes are the blocks and flushes of the rules",
          [int(count) for kind, count in calls if kind == "write"] == [size for _, size, _ in writes],
          repr(calls))
    check(name + ": one read per answer line",
          [int(count) for kind, count in calls if kind == "read"] == [len(line) for line in lines], repr(calls))

    module = os.path.basename(program).encode()
    for direction, count in (("write", len(writes)), ("read", len(reads))):
        for number in range(1, count + 2):
            for kind in list(LASTING) + list(PASSING) + list(ONCE[direction]):
                fault = "%s %d %s" % (direction, number, kind)
                label = "%s: %s" % (name, fault)
                once, passing = kind.endswith(" once"), kind in PASSING
                message = message_for_errno(errno.ENOMEM) if kind == WAIT_FAILS else LASTING.get(kind.split()[0])
                kind = kind.split()[0]
                with tempfile.TemporaryDirectory() as directory:
                    log = os.path.join(directory, "log")
                    status, out, err = run(program, injector, data, fault, log if once else None)
                    calls = logged_calls(log)
                if number > count or passing:
                    check(label + " leaves the run as it was", (status, out, err) == undisturbed,
                          "status %r, stderr %r, %d of %d bytes" % (status, err[:200], len(out), len(transcript)))
                    continue
                if direction == "read" and kind in ("EPIPE", "zero"):
                    expected = model.run(b"".join(lines[:number - 1]), "utf8", module.decode())
                    masked = re.sub(rb" at [0-9A-F]{8}\.", b" at ????????.", err)
                    check(label + " is the end of input", (out, masked, status) == expected,
                          "status %r, stderr %r" % (status, err[:200]))
                    continue
                offset, statement = (writes[number - 1][0], writes[number - 1][2]) if direction == "write" \
                    else reads[number - 1]
                match = REPORT.fullmatch(err)
                check(label + ": exit status 1", status == 1, "status %r" % status)
                check(label + ": report " + message,
                      match is not None and match.group(1) == module and match.group(3) == message.encode(),
                      repr(err[:300]))
                check(label + ": the output before the fault, nothing after it", out == transcript[:offset],
                      "%d bytes, expected %d" % (len(out), offset))
                if once:
                    failed = [i for i, call in enumerate(calls) if call in ((direction, "-1"), ("poll", "-1"))]
                    after = [call for call in calls[failed[-1] + 1:] if call[0] != "error"] if failed else None
                    check(label + ": nothing is read or written after the failed call", after == [],
                          repr(calls[-6:]))
                if match:
                    addresses.setdefault(statement, set()).add(match.group(2).decode())


def test_first_failure_of_a_statement(program, injector):
    """The answer to "a = " is "abc" and 5,000 more bytes: the token is
    invalid, and the line skip needs a second read, which fails."""
    data = b"abc" + b"0" * 5000 + b"\n1\n1\n2\nN\n"
    label = "invalid answer, then a failed read in its line skip"
    with tempfile.TemporaryDirectory() as directory:
        log = os.path.join(directory, "log")
        status, out, err = run(program, injector, data, "read 2 EIO", log)
        with open(log) as f:
            reads = [int(count) for kind, count in (line.split() for line in f) if kind == "read"]
    check(label + ": the line skip's read is made and fails", len(reads) == 2 and reads[1] == -1, repr(reads))
    # The model knows no failed reads: what it gives is the invalid answer's run.
    expected = model.run(data, "utf8", os.path.basename(program))
    masked = re.sub(rb" at [0-9A-F]{8}\.", b" at ????????.", err)
    check(label + ": reported as the invalid answer", (out, masked, status) == expected,
          "status %r, stderr %r" % (status, err[:200]))
    check(label + ": Invalid numeric input", b"\r\nInvalid numeric input.\r\n" in err, repr(err[:200]))


def test_error_codes(program, injector):
    """Every errno, once, at the first write and at the first read."""
    data = b"0\n1\n1\n2\nN\n"
    module = os.path.basename(program).encode()
    passing = {errno.EINTR, errno.EAGAIN, errno.EWOULDBLOCK}
    for number in sorted(errno.errorcode):
        if number in passing:
            continue
        faults = [("write", b"")]
        if number != errno.EPIPE:  # a broken pipe on reading is the end of input
            faults.append(("read", END_POINTS_LINE + b"a = "))
        for direction, before in faults:
            label = "%s 1 %s (%d) once" % (direction, errno.errorcode[number], number)
            status, out, err = run(program, injector, data, "%s 1 %d once" % (direction, number))
            match = REPORT.fullmatch(err)
            check(label + ": report " + message_for_errno(number),
                  status == 1 and out == before and match is not None and match.group(1) == module
                  and match.group(3) == message_for_errno(number).encode(),
                  "status %r, %d bytes out, stderr %r" % (status, len(out), err[:200]))


def test_write_that_takes_nothing_after_an_interruption(program, injector):
    """A write that takes nothing leaves errno as it was: after an
    interrupted write it still says EINTR, and the write must not be taken
    for an interrupted one (it would take nothing again, for ever)."""
    data = b"0\n1\n1\n2\nN\n"
    module = os.path.basename(program).encode()
    for fault in ("write 1 EINTR once;write 2 zero", "write 1 EAGAIN once;write 2 zero"):
        status, out, err = run(program, injector, data, fault)
        match = REPORT.fullmatch(err)
        check(fault + ": exit status 1, I/O error 1005, nothing written",
              status == 1 and out == b"" and match is not None and match.group(1) == module
              and match.group(3) == b"I/O error 1005", "status %r, stderr %r" % (status, err[:200]))
    # The report's own write gives up, and the process ends as it would.
    for fault in ("error 1 EINTR once;error 2 zero", "error 1 EAGAIN once;error 2 zero"):
        status, out, err = run(program, injector, b"abc\n", fault)
        check(fault + ": exit status 1, the report lost", status == 1 and err == b"",
              "status %r, stderr %r" % (status, err[:200]))


def test_report_writes(program, injector):
    """The failure report's writes to standard error fail or are cut short."""
    data = b"abc\n1\n1\n2\nN\n"
    with tempfile.TemporaryDirectory() as directory:
        log = os.path.join(directory, "log")
        undisturbed = run(program, injector, data, log=log)
        count = sum(1 for call in logged_calls(log) if call[0] == "error")
    status, out, err = undisturbed
    check("report writes: an invalid answer's report", status == 1 and REPORT.fullmatch(err) is not None, repr(err))
    for number in range(1, count + 2):
        for kind in PASSING + ("EINTR once", "EAGAIN once"):
            label = "report writes: error %d %s" % (number, kind)
            result = run(program, injector, data, "error %d %s" % (number, kind))
            check(label + " leaves the run as it was", result == undisturbed, repr(result)[:300])
        for kind in ("EIO", "ENOSPC", "EPIPE", "zero"):
            label = "report writes: error %d %s" % (number, kind)
            result_status, result_out, result_err = run(program, injector, data, "error %d %s" % (number, kind))
            check(label + ": exit status 1, the output as it was, the report cut",
                  result_status == 1 and result_out == out and err.startswith(result_err)
                  and (number > count or len(result_err) < len(err)),
                  "status %r, stderr %r" % (result_status, result_err[:200]))


def main(argv):
    if len(argv) != 3:
        print(__doc__)
        return 2
    program, injector = os.path.abspath(argv[1]), os.path.abspath(argv[2])
    addresses = {}
    for name in DIALOGUES:
        test_dialogue(program, injector, name, addresses)
    test_first_failure_of_a_statement(program, injector)
    test_error_codes(program, injector)
    test_report_writes(program, injector)
    test_write_that_takes_nothing_after_an_interruption(program, injector)
    for statement, found in sorted(addresses.items()):
        check("%s reports one address" % statement, len(found) == 1, " ".join(sorted(found)))
    owners = {}
    for statement, found in addresses.items():
        for address in found:
            owners.setdefault(address, []).append(statement)
    for address, statements_at in sorted(owners.items()):
        check("address %s is one statement's" % address, len(statements_at) == 1, ", ".join(sorted(statements_at)))
    print("%d runs, %d statements with failures reported: %s" % (runs, len(addresses), ", ".join(sorted(addresses))))
    print("%d checks failed" % len(failures))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
