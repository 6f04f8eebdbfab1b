#!/usr/bin/env python3
"""Long runs and system-level faults of the built program.

    python3 tests/long_runs/long_runs.py [PROGRAM]

PROGRAM defaults to build/odecompare.  Runs the program as a process with
LC_ALL=C.UTF-8 and checks:
  - m = 10^7 completes with flat memory: its peak resident size is within
    1 MiB of the m = 10^3 run (output into a pipe whose reader discards it);
  - m = 2147483647 is accepted and starts the table (killed after the first
    rows);
  - faults: standard output closed, on /dev/full, into a pipe whose reader
    quits, into a file under a file-size limit (`ulimit -f`, SIGXFSZ at its
    default action); standard input closed, a directory, ending in the middle
    of a token; the disk filling up in the middle of a long table.  Each fault
    ends with exactly one report and exit status 1, and what was written
    before it is kept.
Prints one line per check and "N passed, N failed"; exits with status 1 if a
check failed.
"""

import os
import re
import resource
import shutil
import signal
import subprocess
import sys
import tempfile
import time

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
PROGRAM = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else os.path.join(ROOT, "build", "odecompare"))
ENV = dict(os.environ, LC_ALL="C.UTF-8")

CRLF = b"\r\n"
FIRST_PROMPT = "Введите граничные точки:".encode() + CRLF + b"a = "
PROMPTS = (FIRST_PROMPT + b"b = " + "Введите начальное значение функции:".encode() + CRLF + b"y0 = y(a) = "
           + "Введите число значений функции на промежутке [a,b]:".encode() + CRLF + b"m = ")
SEPARATOR = b"|-------|----------------|----------------|----------------|"
HEADER = CRLF.join([
    b"|-------|--------------------------------------------------|",
    b"|       |                         Y                        |",
    b"|   X   |----------------|----------------|----------------|",
    "|       |  Метод Эйлера  |  Метод Э.-Коши | Метод Р.-Кутта |".encode(),
    SEPARATOR,
]) + CRLF
REPEAT_QUESTION = "Сделать еще проверку (Y/N) ".encode()
# Lines (LFs) of one problem's output before the table rows: three prompt
# lines, then the header (its first line shares the line of "m = ").
LINES_BEFORE_ROWS = 3 + 5

REPORT = re.compile(rb"Exception (\w+) in module " + re.escape(os.path.basename(PROGRAM).encode())
                    + rb" at [0-9A-F]{8}\.\r\n([^\r\n]*)\.\r\n\r\n")


def row(x, y1, y2, y3):
    return ("| %s |%12s    |%12s    |%12s    |" % (x, y1, y2, y3)).encode() + CRLF + SEPARATOR + CRLF


# The table of a = 0, b = 1, y0 = 1, m = 4 and that of m = 1, worked by hand.
TABLE_M4 = HEADER + b"".join([
    row("0.000", "1.000000", "1.000000", "1.000000"),
    row("0.250", "1.000000", "1.031250", "1.031743"),
    row("0.500", "1.062500", "1.131958", "1.133148"),
    row("0.750", "1.195313", "1.322092", "1.324782"),
    row("1.000", "1.419434", "1.642286", "1.648710"),
])
TABLE_M1 = HEADER + row("0.000", "1.000000", "1.000000", "1.000000") + row("1.000", "1.000000", "1.500000", "1.645833")

results = []


def check(name, condition, detail=""):
    results.append(bool(condition))
    print(("PASS " if condition else "FAIL ") + name + ("" if condition or not detail else ": " + detail), flush=True)


def report_of(stderr):
    """(kind, message) when stderr is exactly one report, else None."""
    match = REPORT.fullmatch(stderr)
    return (match.group(1).decode(), match.group(2).decode()) if match else None


def expect_report(name, status, stderr, kind, message):
    check(name + ": exit status 1", status == 1, "status %r" % status)
    check(name + ": report " + kind + " " + message, report_of(stderr) == (kind, message), repr(stderr[:300]))


def run(stdin_bytes, stdin=subprocess.PIPE, stdout=subprocess.PIPE, preexec=None, timeout=60):
    process = subprocess.Popen([PROGRAM], stdin=stdin, stdout=stdout, stderr=subprocess.PIPE, env=ENV,
                               preexec_fn=preexec)
    out, err = process.communicate(stdin_bytes, timeout=timeout)
    return process.returncode, out, err


def dialogue(m, a="0", b="1", y0="1"):
    return ("%s\n%s\n%s\n%s\nN\n" % (a, b, y0, m)).encode()


def peak_resident_kib(pid):
    with open("/proc/%d/status" % pid) as status:
        for line in status:
            if line.startswith("VmHWM:"):
                return int(line.split()[1])
    return -1


def run_discarding(m, timeout):
    """Runs a = 0, b = 1, y0 = 1 and m into a pipe whose reader keeps only
    counts and the tail.  The answer to the repeat question is held back
    until the question has arrived: the program then waits for it, and its
    peak resident size (over its whole life, from its exec on) is read from
    /proc.  Returns (status, line count, tail, stderr, peak KiB)."""
    with tempfile.TemporaryFile() as stderr_file:
        process = subprocess.Popen([PROGRAM], stdin=subprocess.PIPE, stdout=subprocess.PIPE, stderr=stderr_file,
                                   env=ENV)
        process.stdin.write(("0\n1\n1\n%d\n" % m).encode())
        process.stdin.flush()
        lines, tail, peak, deadline = 0, b"", -1, time.monotonic() + timeout
        while time.monotonic() < deadline:
            chunk = os.read(process.stdout.fileno(), 1 << 20)
            if not chunk:
                break
            lines += chunk.count(b"\n")
            tail = (tail + chunk)[-400:]
            if tail.endswith(REPEAT_QUESTION):
                peak = peak_resident_kib(process.pid)
                break
        process.stdin.write(b"N\n")
        process.stdin.close()
        if peak < 0:
            process.kill()
        while os.read(process.stdout.fileno(), 1 << 20):
            pass
        process.stdout.close()
        process.wait(timeout=30)
        stderr_file.seek(0)
        return process.returncode, lines, tail, stderr_file.read(), peak


def test_flat_memory():
    small = run_discarding(1000, 60)
    large = run_discarding(10 ** 7, 280)
    for name, (status, lines, tail, err, _), m in (("m = 10^3", small, 1000), ("m = 10^7", large, 10 ** 7)):
        check(name + " ends normally", status == 0 and err == b"", "status %r, stderr %r" % (status, err[:200]))
        check(name + " writes every row", lines == LINES_BEFORE_ROWS + 2 * (m + 1), "%d lines" % lines)
    # y = exp(x^2 / 2): at x = 1 with h = 10^-7 all three methods agree with
    # sqrt(e) = 1.6487212707 to 6 decimals (Euler's error is about h/2 there).
    check("m = 10^7 ends at x = 1 with sqrt(e)",
          large[2].endswith(row("1.000", "1.648721", "1.648721", "1.648721") + REPEAT_QUESTION), repr(large[2][-200:]))
    print("peak resident size: m = 10^3 %d KiB, m = 10^7 %d KiB" % (small[4], large[4]), flush=True)
    check("peak resident sizes measured", small[4] > 0 and large[4] > 0)
    check("m = 10^7 peak resident size within 1 MiB of m = 10^3", large[4] - small[4] <= 1024,
          "%d KiB against %d KiB" % (large[4], small[4]))


def read_lines(stream, count, timeout):
    """Reads until `count` LFs have arrived (or end of output, or timeout)."""
    data, deadline = b"", time.monotonic() + timeout
    while data.count(b"\n") < count and time.monotonic() < deadline:
        chunk = os.read(stream.fileno(), 4096)
        if not chunk:
            break
        data += chunk
    return data


def test_largest_m():
    process = subprocess.Popen([PROGRAM], stdin=subprocess.PIPE, stdout=subprocess.PIPE, stderr=subprocess.PIPE,
                               env=ENV)
    process.stdin.write(dialogue(2147483647))
    process.stdin.close()
    data = read_lines(process.stdout, LINES_BEFORE_ROWS + 6, 30)
    running = process.poll() is None
    process.kill()
    process.wait()
    process.stdout.close()
    process.stderr.close()
    # h = 1 / 2147483647: the first rows all show x = 0.000 and y = 1.
    start = PROMPTS + HEADER + row("0.000", "1.000000", "1.000000", "1.000000") * 3
    check("m = 2147483647 starts the table", data.startswith(start), repr(data[:400]))
    check("m = 2147483647 is still marching after the first rows", running)


def test_stdout_closed():
    status, _, err = run(dialogue(4), stdout=None, preexec=lambda: os.close(1))
    expect_report("standard output closed", status, err, "EInOutError", "I/O error 105")


def test_stdout_dev_full():
    with open("/dev/full", "wb") as full:
        status, _, err = run(dialogue(4), stdout=full)
    expect_report("standard output on /dev/full", status, err, "EInOutError", "Disk full")


def test_reader_quits():
    process = subprocess.Popen([PROGRAM], stdin=subprocess.PIPE, stdout=subprocess.PIPE, stderr=subprocess.PIPE,
                               env=ENV)  # SIGPIPE as the default action: the program must not die of it
    process.stdin.write(dialogue(10 ** 6))
    process.stdin.close()
    data = read_lines(process.stdout, LINES_BEFORE_ROWS + 2, 30)
    process.stdout.close()
    err = process.stderr.read()
    process.wait(timeout=60)
    check("reader quits: the lines read are the table's start",
          data.startswith(PROMPTS + HEADER + row("0.000", "1.000000", "1.000000", "1.000000")), repr(data[:400]))
    check("reader quits: no death by a signal", process.returncode >= 0, "status %r" % process.returncode)
    expect_report("reader quits", process.returncode, err, "EInOutError", "I/O error 32")


def test_file_size_limit():
    # As `(ulimit -f 1; odecompare > file)` in a shell: the write beyond 1024
    # bytes fails with EFBIG (27) instead of ending the program by SIGXFSZ,
    # and the file keeps the first 1024 bytes.  With y0 = 0 every value of
    # the table is 0 and x runs through k/100.
    limit = 1024
    text = dialogue(100, y0="0")
    table = HEADER + b"".join(row("%.3f" % (k / 100), "0.000000", "0.000000", "0.000000") for k in range(101))

    def limited():
        signal.signal(signal.SIGXFSZ, signal.SIG_DFL)  # as a shell leaves it
        resource.setrlimit(resource.RLIMIT_FSIZE, (limit, limit))

    with tempfile.TemporaryFile() as output:
        status, _, err = run(text, stdout=output, preexec=limited)
        output.seek(0)
        written = output.read()
    check("file-size limit: no death by a signal", status >= 0, "status %r" % status)
    expect_report("file-size limit", status, err, "EInOutError", "I/O error 27")
    check("file-size limit: the file keeps the output's first 1024 bytes", written == (PROMPTS + table)[:limit],
          "%d bytes: %r" % (len(written), written[-100:]))


def test_stdin_closed():
    status, out, err = run(None, stdin=None, preexec=lambda: os.close(0))
    check("standard input closed: the first prompt is kept", out == FIRST_PROMPT, repr(out))
    expect_report("standard input closed", status, err, "EInOutError", "I/O error 104")


def test_stdin_directory():
    directory = os.open("/", os.O_RDONLY | os.O_DIRECTORY)
    try:
        status, out, err = run(None, stdin=directory)
    finally:
        os.close(directory)
    check("standard input a directory: the first prompt is kept", out == FIRST_PROMPT, repr(out))
    expect_report("standard input a directory", status, err, "EInOutError", "I/O error 21")  # EISDIR


def test_input_ends_in_token():
    # The last token ends at the end of input and is read whole; the repeat
    # question then meets the end of input, which ends the program normally.
    for name, text, table in (("m = 4", b"0\n1\n1\n4", TABLE_M4), ("m = 1", b"0\r\n1\r\n1\r\n1", TABLE_M1)):
        status, out, err = run(text)
        check("input ending in the token " + name, (status, out, err) == (0, PROMPTS + table + REPEAT_QUESTION, b""),
              "status %r, stderr %r, stdout %r" % (status, err, out[-300:]))
    # The same with the end arriving late on a pipe, after the token's first byte.
    process = subprocess.Popen([PROGRAM], stdin=subprocess.PIPE, stdout=subprocess.PIPE, stderr=subprocess.PIPE,
                               env=ENV)
    process.stdin.write(b"0\n1\n1\n")
    process.stdin.flush()
    time.sleep(0.3)
    process.stdin.write(b"4")
    process.stdin.flush()
    time.sleep(0.3)
    out, err = process.communicate(timeout=30)
    check("input ending late in a token on a pipe",
          (process.returncode, out, err) == (0, PROMPTS + TABLE_M4 + REPEAT_QUESTION, b""),
          "status %r, stderr %r" % (process.returncode, err))
    # A real token cut after its exponent letter is invalid.
    status, out, err = run(b"0\n1\n2.5e")
    through_y0 = PROMPTS[:PROMPTS.index(b"y0 = y(a) = ") + len(b"y0 = y(a) = ")]
    check("input ending after an exponent letter keeps the prompts", out == through_y0, repr(out))
    expect_report("input ending after an exponent letter", status, err, "EInOutError", "Invalid numeric input")


def test_disk_fills():
    text = dialogue(2000)
    status, complete, err = run(text)
    check("long table into a pipe ends normally", status == 0 and err == b"", "status %r" % status)
    limit = 64 * 1024
    mount_point = tempfile.mkdtemp()
    mounted = os.geteuid() == 0 and subprocess.run(
        ["mount", "-t", "tmpfs", "-o", "size=%d" % limit, "tmpfs", mount_point],
        stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL).returncode == 0
    try:
        path = os.path.join(mount_point, "table.txt")
        with open(path, "wb") as output:
            if mounted:
                status, _, err = run(text, stdout=output)
                kind = "small tmpfs"
                expected = "Disk full"
            else:
                def limited():
                    signal.signal(signal.SIGXFSZ, signal.SIG_IGN)  # the write fails instead (EFBIG)
                    resource.setrlimit(resource.RLIMIT_FSIZE, (limit, limit))
                status, _, err = run(text, stdout=output, preexec=limited)
                kind = "size-limited file"
                expected = "I/O error 27"
        with open(path, "rb") as output:
            written = output.read()
    finally:
        if mounted:
            subprocess.run(["umount", mount_point])
        shutil.rmtree(mount_point, ignore_errors=True)
    expect_report("disk fills in a long table (%s)" % kind, status, err, "EInOutError", expected)
    check("disk fills (%s): what was written is the table's start, up to the full disk" % kind,
          limit - 4096 <= len(written) <= limit and complete.startswith(written),
          "%d bytes written of %d" % (len(written), len(complete)))


def main():
    if not os.access(PROGRAM, os.X_OK):
        print("no program at " + PROGRAM)
        return 1
    for test in (test_input_ends_in_token, test_stdout_closed, test_stdout_dev_full, test_reader_quits,
                 test_file_size_limit, test_stdin_closed, test_stdin_directory, test_disk_fills, test_largest_m, test_flat_memory):
        try:
            test()
        except Exception as error:  # a hang or a crash of the harness is a failure of that check
            check(test.__name__, False, "%s: %s" % (type(error).__name__, error))
    failed = results.count(False)
    print("%d passed, %d failed" % (len(results) - failed, failed))
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
