#!/usr/bin/env python3
"""Differential test of odecompare against its model.

    python3 tests/model/differential.py PROGRAM [--runner CMD] [--count N]
                                        [--seed S] [--charset utf8|cp866]

Generates N random dialogues (reals in many notations including the edge
forms, small step counts including 0, negative and hexadecimal ones, random
repeat answers, sometimes garbage, CR LF line ends, 0x1A bytes or a cut-off
input), runs PROGRAM on each (prefixed by CMD when given, e.g. "wine") with
LC_ALL=C.UTF-8, and compares standard output, standard error (the eight hex
digits of the code address masked, the module name being the base name of
PROGRAM) and the exit status with the model.  --locale sets another LC_ALL.  Prints the first mismatches
with their input and exits with status 1 if there was any.
"""

import argparse
import os
import random
import re
import shlex
import subprocess
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)

import odecompare_model as model  # noqa: E402

MAX_MODEL_LINES = 400
ADDRESS = re.compile(rb"^(Exception \S+ in module .* at )([0-9A-F]{8})(\.\r\n)")


# --------------------------------------------------------------------------
# Random dialogues
# --------------------------------------------------------------------------

EDGE_REALS = [
    "0", "-0", "+0", "1", "-1", "2", "10", "0.5", "-0.5", ".", "-.", "+.", ".e3", "e5",
    "-e5", "E-2", "1e2", "1E+2", "1e-2", "2.", ".25", "-.75", "0e5120", "-0e6000",
    "1e5120", "-1e5120", "0.1e5121", "1e4932", "1.18e4932", "-1.189e4932", "1e4933",
    "1.19e4932", "1e-4940", "-1e-4950", "1e-5000", "1e-5120", "-1e-5120", "1e-4931",
    "3.6451995318824746e-4951", "9.9995", "0.0005", "0.0015", "1.1953125", "12.25",
    "1.2e13", "7.9e13", "9.9e35", "1e36", "1.329227995784916e36", "2e36", "1e40",
    "123456789012345678901234567890", "0.1", "0.3", "1e-5119", "1e5119", "5e-324",
    "1.7976931348623157e308", "4.9406564584124654e-324", "1e308", "1e-308",
    "0.000000000000000000000000000001", "1.5e-2147483648", "1e2147483647",
    "99999999999999999999", "18446744073709551615", "18446744073709551617",
    "1" + "0" * 69, "0." + "3" * 68, "9" * 64, "1.00000000000000000005421010862427522170037",
]

GARBAGE = ["abc", "1,5", "-", "+", "1e", "1e+", "1e-", "--1", "+-1", "1.2.3", "1e5e", "0x10",
           "$10", "1a", "e", "E+", "\xd0\xaf", "1-", "inf", "nan", "1_000", ".-1", "1..", "..",
           "1e1.5"]

EDGE_INTS = ["0", "1", "2", "3", "4", "5", "7", "10", "-1", "-3", "-2147483648", "$10", "x0A",
             "X3", "0x4", "0X05", "-$10", "+$2", "$FFFFFFFF", "$fffffff0", "-$1", "$000000003",
             "+7", "007", "-0", "+0", "$80000000", "-$80000000", "+" + "0" * 31 + "5",
             "0" * 35 + "3"]

BAD_INTS = ["2.5", "abc", "$", "x", "0x", "-", "+", "2147483648", "-2147483649", "$100000000",
            "1e3", "$1G", "--1", "0x-1", "12a", "99999999999", "1,0", "$-1"]


def random_real(rnd):
    r = rnd.random()
    if r < 0.25:
        return rnd.choice(EDGE_REALS)
    if r < 0.45:
        return str(rnd.randint(-20, 20))
    if r < 0.65:
        return "%.*f" % (rnd.randint(0, 8), rnd.uniform(-10, 10))
    if r < 0.8:
        mant = "%.*f" % (rnd.randint(0, 25), rnd.uniform(0, 10))
        if rnd.random() < 0.3:
            mant = mant.lstrip("0") or "0"
        sign = rnd.choice(["", "", "-", "+"])
        exp = rnd.choice([rnd.randint(-40, 40), rnd.randint(-4960, 4935),
                          rnd.randint(-6000, 6000)])
        letter = rnd.choice("eE")
        esign = "+" if exp >= 0 and rnd.random() < 0.3 else ""
        return "%s%s%s%s%d" % (sign, mant, letter, esign, exp)
    if r < 0.9:
        # long digit strings, up to and past the 64-byte token limit
        n = rnd.randint(15, 75)
        digits = "".join(rnd.choice("0123456789") for _ in range(n))
        if rnd.random() < 0.6:
            k = rnd.randint(0, n)
            digits = digits[:k] + "." + digits[k:]
        return rnd.choice(["", "-"]) + digits
    return "%r" % rnd.uniform(-1e6, 1e6)


def random_int(rnd):
    r = rnd.random()
    if r < 0.35:
        return rnd.choice(EDGE_INTS)
    if r < 0.85:
        return str(rnd.randint(0, 30))
    if r < 0.95:
        return str(rnd.randint(-30, -1))
    return rnd.choice(["$", "x", "0x", "-$", "+x"]) + "%X" % rnd.randint(0, 40)


def answer_line(rnd, value, eol):
    text = value
    if rnd.random() < 0.1:
        text = rnd.choice([" ", "\t", "  "]) + text
    if rnd.random() < 0.1:
        text += rnd.choice([" 5", " junk", "\t1 2 3", " "])
    lead = ""
    if rnd.random() < 0.08:
        lead = rnd.choice(["", " ", "\t"]) + eol
    return (lead + text + eol).encode("latin-1")


def random_problem(rnd, eol, sane):
    if sane:
        a = rnd.choice(["0", "-1", "1", "0.5", "-2", "%.3f" % rnd.uniform(-3, 3)])
        b = rnd.choice(["1", "2", "0", "-1", "3", "%.3f" % rnd.uniform(-3, 3)])
        y0 = rnd.choice(["1", "0", "-1", "2.5", random_real(rnd)])
        m = rnd.choice([str(rnd.randint(1, 12)), random_int(rnd)])
        values = [a, b, y0]
    else:
        values = [random_real(rnd) for _ in range(3)]
        m = random_int(rnd)
    if rnd.random() < 0.06:
        values[rnd.randrange(3)] = rnd.choice(GARBAGE)
    if rnd.random() < 0.04:
        m = rnd.choice(BAD_INTS)
    if rnd.random() < 0.05:
        # all four answers on the first line
        first = " ".join(values + [m])
        return answer_line(rnd, first, eol) + b"".join(
            answer_line(rnd, v, eol) for v in values[1:] + [m])
    return b"".join(answer_line(rnd, v, eol) for v in values + [m])


REPEATS = ["Y", "Y", "Yes", "N", "n", "y", "", " Y", "\xdf", "\xd0\xaf", "YY", "No"]


def probe_value(rnd):
    """A real spread over the whole range, for the number format."""
    r = rnd.random()
    if r < 0.3:
        digits = str(rnd.randint(1, 10 ** rnd.randint(1, 25)))
        return "%s%s.%se%d" % (rnd.choice(["", "-"]), digits[0], digits[1:] or "0",
                               rnd.randint(-4960, 4931))
    if r < 0.5:
        k = rnd.randint(0, 210)
        return str(2 ** k + rnd.choice([0, 0, 1, -1, 2 ** max(k - 64, 0)]))
    if r < 0.7:
        k = rnd.randint(0, 40)
        return rnd.choice(["9" * rnd.randint(1, 25) + "e%d" % (k - 10),
                           "1" + "0" * k + rnd.choice(["", ".5", ".0005", "1"]),
                           "0." + "9" * rnd.randint(1, 25),
                           "%d.%s5" % (rnd.randint(0, 10 ** 6), "9" * rnd.randint(0, 8))])
    if r < 0.85:
        return "%.*e" % (rnd.randint(0, 20), rnd.uniform(0.5, 20) * 10 ** rnd.randint(-30, 40))
    return random_real(rnd)


def probe_dialogue(rnd, eol):
    """Many problems without steps (b infinite, m = 0): each shows a and y0."""
    data = b""
    n = rnd.randint(5, 40)
    for i in range(n):
        a, y0 = probe_value(rnd), probe_value(rnd)
        data += ("%s%s1e5120%s%s%s0%s%s%s" % (a, eol, eol, y0, eol, eol,
                                              "Y" if i < n - 1 else "N", eol)).encode("ascii")
    return data


def march_dialogue(rnd, eol):
    """One longer march from values spread over the whole range."""
    a = rnd.choice(["%.6f" % rnd.uniform(-6, 6), probe_value(rnd), "0", "-3"])
    b = rnd.choice(["%.6f" % rnd.uniform(-6, 6), probe_value(rnd), "4", "-4"])
    y0 = rnd.choice([probe_value(rnd), "1", "%.20e" % rnd.uniform(-1, 1)])
    m = str(rnd.randint(1, 150))
    return eol.join([a, b, y0, m, "N", ""]).encode("ascii")


def random_dialogue(rnd):
    eol = "\r\n" if rnd.random() < 0.25 else "\n"
    r = rnd.random()
    if r < 0.15:
        return probe_dialogue(rnd, eol)
    if r < 0.25:
        return march_dialogue(rnd, eol)
    data = b""
    problems = rnd.choice([1, 1, 1, 2, 2, 3])
    for i in range(problems):
        data += random_problem(rnd, eol, sane=rnd.random() < 0.5)
        last = i == problems - 1
        answer = rnd.choice(["N", "n", "", "y", "No"]) if last else "Y"
        if not last and rnd.random() < 0.2:
            answer = rnd.choice(REPEATS)
        data += (answer + eol).encode("latin-1")
    r = rnd.random()
    if r < 0.08 and data:
        data = data[:rnd.randrange(len(data))]
    elif r < 0.12 and data:
        k = rnd.randrange(len(data))
        data = data[:k] + b"\x1a" + data[k:]
    elif r < 0.15:
        data = data.replace(b"\n", b"\r", 1)
    return data


def generate_case(rnd, charset, module):
    """A random input whose modelled run stays small."""
    while True:
        data = random_dialogue(rnd)
        try:
            return data, model.run(data, charset=charset, module=module,
                                   max_output_lines=MAX_MODEL_LINES)
        except model.OutputLimit:
            continue


# --------------------------------------------------------------------------
# Comparison
# --------------------------------------------------------------------------

def mask_address(stderr):
    return ADDRESS.sub(lambda m: m.group(1) + b"????????" + m.group(3), stderr)


def first_difference(a, b):
    al, bl = a.split(b"\n"), b.split(b"\n")
    for i in range(max(len(al), len(bl))):
        x = al[i] if i < len(al) else None
        y = bl[i] if i < len(bl) else None
        if x != y:
            return i + 1, x, y
    return None


def run_program(command, data, timeout, locale="C.UTF-8"):
    env = dict(os.environ)
    env["LC_ALL"] = locale
    try:
        proc = subprocess.run(command, input=data, stdout=subprocess.PIPE,
                              stderr=subprocess.PIPE, env=env, timeout=timeout)
    except subprocess.TimeoutExpired as exc:
        return exc.stdout or b"", (exc.stderr or b"") + b"<timeout>", None
    return proc.stdout, proc.stderr, proc.returncode


def main(argv=None):
    ap = argparse.ArgumentParser(description="Compare odecompare with its model.")
    ap.add_argument("program")
    ap.add_argument("--runner", default="", help="command to prefix, e.g. wine")
    ap.add_argument("--count", type=int, default=200)
    ap.add_argument("--seed", type=int, default=1)
    ap.add_argument("--charset", default="utf8", choices=["utf8", "cp866"])
    ap.add_argument("--timeout", type=float, default=20.0)
    ap.add_argument("--locale", default="C.UTF-8",
                    help="LC_ALL for the program (a Windows build under wine needs a "
                         "Russian one, e.g. ru_RU.UTF-8, for code page 866)")
    ap.add_argument("--show", type=int, default=5, help="mismatches to print")
    args = ap.parse_args(argv)

    module = os.path.basename(args.program)
    command = shlex.split(args.runner) + [args.program]
    rnd = random.Random(args.seed)
    mismatches = 0
    for n in range(args.count):
        data, (want_out, want_err, want_status) = generate_case(rnd, args.charset, module)
        got_out, got_err, got_status = run_program(command, data, args.timeout, args.locale)
        got_err = mask_address(got_err)
        problems = []
        if got_status != want_status:
            problems.append("exit status %r, model %r" % (got_status, want_status))
        if got_out != want_out:
            line, got, want = first_difference(got_out, want_out)
            problems.append("stdout line %d:\n      program: %r\n      model:   %r"
                            % (line, got, want))
        if got_err != want_err:
            problems.append("stderr:\n      program: %r\n      model:   %r" % (got_err, want_err))
        if problems:
            mismatches += 1
            if mismatches <= args.show:
                print("MISMATCH in case %d (seed %d), input %r" % (n, args.seed, data))
                for p in problems:
                    print("   " + p)
    print("%d of %d cases differ" % (mismatches, args.count))
    return 1 if mismatches else 0


if __name__ == "__main__":
    sys.exit(main())
