#!/usr/bin/env python3
"""Checks of the odecompare model against known results.

Expected values are the program's documented examples (the m = 4 table, the
single-step row, the -0.000 row of the symmetric problem, the number format
examples, the reading rules) or independent exact computations with
fractions.Fraction.  Run with `python3 -m unittest` from tests/model or as a
script.
"""

import os
import random
import sys
import unittest
from fractions import Fraction

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)

import odecompare_model as M  # noqa: E402

SEP = b"|-------|----------------|----------------|----------------|"
UTF8_PROMPTS = ("Введите граничные точки:\r\na = b = Введите начальное значение функции:\r\n"
                "y0 = y(a) = Введите число значений функции на промежутке [a,b]:\r\n"
                "m = ").encode("utf-8")
HEADER = [
    b"|-------|--------------------------------------------------|",
    b"|       |                         Y                        |",
    b"|   X   |----------------|----------------|----------------|",
    "|       |  Метод Эйлера  |  Метод Э.-Коши | Метод Р.-Кутта |".encode("utf-8"),
    SEP,
]
REPEAT = "Сделать еще проверку (Y/N) ".encode("utf-8")


def answers(*lines):
    return b"".join(l.encode("ascii") + b"\n" for l in lines)


def rows(stdout):
    """The row lines of all tables in an output (header and separators dropped)."""
    out = []
    for line in stdout.split(b"\r\n"):
        if line.startswith(b"| ") and b"-------" not in line and b"   X   " not in line:
            if line.startswith(b"|       |"):
                continue
            out.append(line.decode("ascii"))
    return out


def row(x, *ys):
    return "| " + x + " |" + "".join(y.rjust(12) + "    |" for y in ys)


def real(text):
    return M.parse_real(text.encode("ascii"))


def fraction_round64(q):
    """Independent nearest-even rounding of a positive Fraction to 64 significant bits
    (normal range only), by searching the binade."""
    e = q.numerator.bit_length() - q.denominator.bit_length() - 2
    while q >= Fraction(2) ** (e + 1):
        e += 1
    ulp = Fraction(2) ** (e - 63)
    n = q / ulp
    lo = n.numerator // n.denominator
    rest = n - lo
    if rest > Fraction(1, 2) or (rest == Fraction(1, 2) and lo % 2 == 1):
        lo += 1
    return lo * ulp


def decimal_half_up(q, decimals):
    """Exact half-up decimal text of a non-negative Fraction."""
    scaled = q * 10 ** decimals
    n = scaled.numerator // scaled.denominator
    if scaled - n >= Fraction(1, 2):
        n += 1
    ip, fp = divmod(n, 10 ** decimals)
    return "%d.%s" % (ip, str(fp).rjust(decimals, "0"))


class DocumentedTables(unittest.TestCase):
    def test_m4_table(self):
        out, err, status = M.run(answers("0", "1", "1", "4", "N"))
        self.assertEqual(status, 0)
        self.assertEqual(err, b"")
        self.assertEqual(rows(out), [
            row("0.000", "1.000000", "1.000000", "1.000000"),
            row("0.250", "1.000000", "1.031250", "1.031743"),
            row("0.500", "1.062500", "1.131958", "1.133148"),
            row("0.750", "1.195313", "1.322092", "1.324782"),
            row("1.000", "1.419434", "1.642286", "1.648710"),
        ])

    def test_m4_whole_output(self):
        out, _, _ = M.run(answers("0", "1", "1", "4", "N"))
        lines = out.split(b"\r\n")
        self.assertTrue(out.startswith(UTF8_PROMPTS + HEADER[0] + b"\r\n"))
        self.assertEqual(lines[4:8], HEADER[1:])
        # 5 header lines, 5 rows each with its separator, then the question
        self.assertEqual(lines[8::2][:5], [r.encode("ascii") for r in rows(out)])
        self.assertEqual(lines[9:18:2], [SEP] * 5)
        self.assertEqual(lines[-1], REPEAT)
        self.assertTrue(all(len(l) == 60 for l in lines[8:18]))

    def test_single_step(self):
        out, _, status = M.run(answers("0", "1", "1", "1", "N"))
        self.assertEqual(status, 0)
        expected_rk = 1 + (0 + 2 * Fraction(1, 2) + 2 * Fraction(5, 8) + Fraction(13, 8)) / 6
        self.assertEqual(decimal_half_up(expected_rk, 6), "1.645833")
        self.assertEqual(rows(out)[-1], row("1.000", "1.000000", "1.500000", "1.645833"))

    def test_symmetric_interval_negative_zero_row(self):
        out, _, status = M.run(answers("-1", "1", "1", "10", "N"))
        self.assertEqual(status, 0)
        r = rows(out)
        self.assertEqual(len(r), 11)
        self.assertTrue(r[0].startswith("| -1.000 |"))
        self.assertTrue(r[5].startswith("| -0.000 |"))
        self.assertTrue(r[10].startswith("| 1.000 |"))
        # the abscissa after five additions of h is exactly -2**-65
        h = M.div(M.sub(real("1"), real("-1")), M.from_int(10))
        x = real("-1")
        for _ in range(5):
            x = M.add(x, h)
        self.assertEqual(x.key(), ("fin", True, Fraction(-1, 2 ** 65)))

    def test_typical_problem_has_27_table_lines(self):
        out, err, status = M.run(answers("0", "1", "1", "10", "N"))
        self.assertEqual((err, status), (b"", 0))
        text = out.split(b"\r\n")
        table = [l for l in text if b"|" in l]
        self.assertEqual(len(table), 27)
        xs = [r.split()[1] for r in rows(out)]
        self.assertEqual(xs, ["%.3f" % (i / 10) for i in range(11)])

    def test_line_counts(self):
        cases = [
            (("0", "1", "1", "7"), 5 + 2 * 8),
            (("0", "1", "1", "-3"), 7),
            (("0", "1e5120", "1", "0"), 7),
            (("5", "5", "1", "3"), 5 + 2 * 4),
            (("0", "1", "1", "$10"), 5 + 2 * 17),
        ]
        for inp, expected in cases:
            out, _, status = M.run(answers(*inp, "N"))
            self.assertEqual(status, 0, inp)
            self.assertEqual(sum(1 for l in out.split(b"\r\n") if b"|" in l), expected, inp)

    def test_special_problems(self):
        out, _, _ = M.run(answers("0", "1", "0", "3", "N"))
        zeros = row("X", "0.000000", "0.000000", "0.000000")[len("| X"):]
        self.assertEqual(len(rows(out)), 4)
        for r in rows(out):
            self.assertTrue(r.endswith(zeros), r)
        out, _, _ = M.run(answers("2", "2", "1", "3", "N"))
        self.assertEqual(set(rows(out)), {row("2.000", "1.000000", "1.000000", "1.000000")})
        out, _, _ = M.run(answers("1", "0", "1", "4", "N"))
        self.assertEqual([r.split()[1] for r in rows(out)],
                         ["1.000", "0.750", "0.500", "0.250", "0.000"])


class Failures(unittest.TestCase):
    def report(self, kind, message):
        return ("Exception %s in module odecompare at ????????.\r\n%s.\r\n\r\n"
                % (kind, message)).encode("ascii")

    def test_invalid_answers(self):
        cases = [
            (answers("abc"), UTF8_PROMPTS.split(b"b = ")[0]),
            (answers("1,5"), UTF8_PROMPTS.split(b"b = ")[0]),
            (answers("-"), UTF8_PROMPTS.split(b"b = ")[0]),
            (answers("0", "1", "1", "2.5"), UTF8_PROMPTS),
            (answers("0", "1", "1", "$"), UTF8_PROMPTS),
        ]
        for inp, stdout in cases:
            out, err, status = M.run(inp)
            self.assertEqual(status, 1, inp)
            self.assertEqual(out, stdout, inp)
            self.assertEqual(err, self.report("EInOutError", "Invalid numeric input"), inp)

    def test_faults_before_the_table(self):
        cases = [
            (b"", "EInvalidOp", "Invalid floating point operation"),
            (answers("0", "1"), "EZeroDivide", "Floating point division by zero"),
            (answers("0", "1", "1", "0"), "EZeroDivide", "Floating point division by zero"),
            (answers("1", "1", "1", "0"), "EInvalidOp", "Invalid floating point operation"),
            (answers("1e5120", "1e5120", "1", "2"), "EInvalidOp",
             "Invalid floating point operation"),
        ]
        for inp, kind, message in cases:
            out, err, status = M.run(inp)
            self.assertEqual((out, err, status), (UTF8_PROMPTS, self.report(kind, message), 1),
                             inp)

    def test_overflow_while_reading(self):
        out, err, status = M.run(answers("1e4933"))
        self.assertEqual((out, err, status),
                         (UTF8_PROMPTS.split(b"b = ")[0],
                          self.report("EOverflow", "Floating point overflow"), 1))

    def test_infinite_start(self):
        for a, shown in (("1e5120", "+Inf"), ("-1e5120", "-Inf")):
            out, err, status = M.run(answers(a, "0", "1", "3", "N"))
            self.assertEqual(status, 1)
            self.assertEqual(err, self.report("EInvalidOp", "Invalid floating point operation"))
            self.assertEqual(rows(out), [row(shown, "1.000000", "1.000000", "1.000000")])
            self.assertTrue(out.endswith(SEP + b"\r\n"))

    def test_overflow_mid_table_keeps_rows(self):
        out, err, status = M.run(answers("0", "10", "1e4925", "10", "N"))
        self.assertEqual(status, 1)
        self.assertEqual(err, self.report("EOverflow", "Floating point overflow"))
        self.assertGreater(len(rows(out)), 2)
        self.assertLess(len(rows(out)), 11)
        self.assertTrue(out.endswith(SEP + b"\r\n"))

    def test_module_name(self):
        _, err, _ = M.run(b"x\n", module="odecompare.exe")
        self.assertTrue(err.startswith(b"Exception EInOutError in module odecompare.exe at "))


class Dialogue(unittest.TestCase):
    def count_tables(self, inp):
        out, err, status = M.run(inp)
        self.assertEqual((err, status), (b"", 0), inp)
        return out.count(REPEAT)

    def test_repeat_answers(self):
        one = answers("0", "1", "1", "1")
        for answer, tables in [(b"Y\n", 2), (b"Yes\n", 2), (b"Y\r\n", 2), (b"y\n", 1), (b"N\n", 1),
                               (b"\n", 1), (b"\r\n", 1), (b" Y\n", 1),
                               ("Я\n".encode("utf-8"), 1), (b"\xdf\n", 1), (b"", 1),
                               (b"\x1aY\n", 1)]:
            inp = one + answer + one + b"N\n"
            self.assertEqual(self.count_tables(inp), tables, answer)

    def test_reading_layout(self):
        base = M.run(answers("0", "2", "1", "4", "N"))
        variants = [
            answers("0 1 1 10", "2", "1", "4", "N"),
            b"\n\n0\n\n \t\n2\n\n1\n\r\n4\nN\n",
            b"0\r\n2\r\n1\r\n4\r\nN\r\n",
            b"0\r7\n2\n1\n4\nN\n",
            answers("0", "2", "1", "4 5 6", "N"),
            answers("0.0", "2e0", "10e-1", "+4", "N"),
            answers("0", "2", "1", "0x4", "N"),
        ]
        for inp in variants:
            self.assertEqual(M.run(inp), base, inp)

    def test_prompts_in_cp866(self):
        out, _, _ = M.run(answers("0", "1", "1", "1", "N"), charset="cp866")
        self.assertTrue(out.startswith("Введите граничные точки:\r\na = ".encode("cp866")))
        self.assertIn("|       |  Метод Эйлера  |  Метод Э.-Коши | Метод Р.-Кутта |\r\n"
                      .encode("cp866"), out)
        self.assertTrue(out.endswith("Сделать еще проверку (Y/N) ".encode("cp866")))


class Reading(unittest.TestCase):
    def test_real_values(self):
        cases = [
            ("1e2", Fraction(100)), ("0", Fraction(0)), ("+7", Fraction(7)),
            (".", Fraction(0)), (".e3", Fraction(0)), ("e5", Fraction(0)),
            ("2.", Fraction(2)), (".5", Fraction(1, 2)), ("1.25E+1", Fraction(25, 2)),
            ("0e5120", Fraction(0)), ("1e-5120", Fraction(0)),
            ("0.0625", Fraction(1, 16)), ("-3.5", Fraction(-7, 2)),
        ]
        for text, value in cases:
            v = real(text)
            self.assertFalse(v.inf, text)
            self.assertEqual(v.to_fraction(), value, text)
            self.assertEqual(v.neg, text.startswith("-"), text)

    def test_negative_zeros(self):
        for text in ("-0", "-.", "-e5", "-0e6000", "-1e-5120", "-0.0"):
            v = real(text)
            self.assertTrue(v.is_zero() and v.neg, text)

    def test_infinities(self):
        for text, neg in (("1e5120", False), ("-1e5120", True), ("0.1e5121", False),
                          ("1e99999999999", False)):
            v = real(text)
            self.assertTrue(v.inf, text)
            self.assertEqual(v.neg, neg, text)

    def test_correctly_rounded_short_decimals(self):
        # a decimal with up to 19 digits and a small exponent is one rounded
        # operation away from its exact value, so it is read correctly rounded
        rnd = random.Random(5)
        for _ in range(300):
            digits = rnd.randint(1, 10 ** rnd.randint(1, 19) - 1)
            frac = rnd.randint(0, 27)
            text = str(digits)
            if frac:
                text = text.rjust(frac + 1, "0")
                text = text[:-frac] + "." + text[-frac:]
            exact = Fraction(digits, 10 ** frac)
            self.assertEqual(real(text).to_fraction(), fraction_round64(exact), text)

    def test_invalid_reals(self):
        for text in ("+", "-", "1e", "1e+", "1,5", "abc", "E", "1.2.3", "--1", "+-1", "1e5e",
                     "0x10", "\xff", "1e-"):
            with self.assertRaises(M.InvalidInput, msg=text):
                M.parse_real(text.encode("latin-1"))

    def test_overflowing_reals(self):
        self.assertEqual(real("1.18e4932").to_fraction() > 0, True)
        for text in ("1e4933", "1.19e4932", "-1e4933", "0.00001e4938"):
            with self.assertRaises(M.ProgramFault, msg=text) as ctx:
                real(text)
            self.assertEqual(ctx.exception.kind, "EOverflow")

    def test_denormal_reading(self):
        v = real("1e-4940")
        self.assertFalse(v.inf)
        q = v.to_fraction()
        self.assertTrue(0 < q < Fraction(1, 2 ** 16382))
        # a multiple of the smallest denormal, within one denormal step of 1e-4940
        self.assertEqual((q * 2 ** 16445).denominator, 1)
        self.assertLess(abs(q - Fraction(1, 10 ** 4940)), Fraction(1, 2 ** 16445))
        self.assertTrue(real("1e-4952").is_zero())

    def test_integers(self):
        cases = [
            ("$10", 16), ("x10", 16), ("X10", 16), ("0x10", 16), ("0X10", 16), ("-$10", -16),
            ("+$10", 16), ("$FFFFFFFF", -1), ("$ffffffff", -1), ("$000000001", 1),
            ("$80000000", -2147483648), ("-$80000000", -2147483648), ("-$1", -1),
            ("2147483647", 2147483647), ("-2147483648", -2147483648), ("007", 7), ("+3", 3),
            ("0", 0),
        ]
        for text, value in cases:
            self.assertEqual(M.parse_integer(text.encode("ascii")), value, text)

    def test_invalid_integers(self):
        for text in ("2.5", "$", "x", "0x", "-", "+", "2147483648", "-2147483649",
                     "$100000000", "1e3", "$1G", "--1", "0x-1", "12a"):
            with self.assertRaises(M.InvalidInput, msg=text):
                M.parse_integer(text.encode("ascii"))

    def test_token_limits(self):
        inp = M.Input(b"1" + b"0" * 69 + b"\nnext\n")
        self.assertEqual(M.read_real(inp).key(), real("1" + "0" * 63).key())
        self.assertNotEqual(real("1" + "0" * 63).key(), real("1" + "0" * 64).key())
        self.assertEqual(inp.token(64), b"next")
        inp = M.Input(b"+" + b"0" * 36 + b"12\n5\n")
        self.assertEqual(M.read_integer(inp), 0)
        self.assertEqual(M.read_integer(inp), 5)

    def test_end_of_input(self):
        for data in (b"", b"   \n\n", b"\x1a5\n", b"  \x1a 5"):
            inp = M.Input(data)
            self.assertTrue(M.read_real(inp).is_zero())
            self.assertEqual(M.read_integer(inp), 0)
            self.assertEqual(inp.read_byte(), 0x1A)
            self.assertEqual(inp.read_byte(), 0x1A)

    def test_line_skip(self):
        for data, rest in ((b"1 x\ny", b"y"), (b"1\r\ny", b"y"), (b"1\rx\ny", b"y"),
                           (b"1\r", b""), (b"1 a\x1ab", b"\x1ab")):
            inp = M.Input(data)
            M.read_real(inp)
            self.assertEqual(inp.data[inp.pos:], rest, data)


class NumberFormat(unittest.TestCase):
    def test_documented_examples(self):
        cases = [
            ("0.0005", 0, 3, "0.001"), ("0.0015", 0, 3, "0.002"), ("9.9995", 0, 3, "10.000"),
            ("1.1953125", 12, 6, "    1.195313"), ("-0.0000001", 12, 6, "   -0.000000"),
            ("-0.5", 0, 3, "-0.500"), ("12.25", 0, 3, "12.250"), ("-0", 0, 3, "-0.000"),
            ("12345.5", 12, 6, "12345.500000"), ("1234567.25", 12, 6, "1234567.250000"),
            ("1e40", 12, 6, " 1.000E+0040"), ("1e5120", 12, 6, "        +Inf"),
            ("-1e5120", 0, 3, "-Inf"), ("1", 12, 6, "    1.000000"), ("0", 0, 3, "0.000"),
        ]
        for text, width, decimals, shown in cases:
            self.assertEqual(M.format_real(real(text), width, decimals), shown, text)

    def test_power_two_120(self):
        v = M.from_int(2 ** 120)
        self.assertEqual(M.format_real(v, 0, 3), " 1.3E+0036")
        self.assertEqual(M.format_real(v, 12, 6), " 1.329E+0036")
        below = M.round_exact(False, 2 ** 120 - 2 ** 56, 1, 0)
        self.assertEqual(M.format_real(below, 12, 6).count("E"), 0)

    def test_significant_digits_of_large_values(self):
        # near 1.2e13 the scaled value lies in [10, 16): 19 digits, the sixth
        # decimal is always 0; near 7.9e13 18 digits: the fifth and sixth are 0
        rnd = random.Random(7)
        for low, high, zeros in ((1.15e13, 1.25e13, "0"), (7.85e13, 7.95e13, "00")):
            for _ in range(50):
                q = Fraction(rnd.randint(int(low * 1000), int(high * 1000)), 1000) \
                    + Fraction(rnd.randint(0, 999), 10 ** 7)
                v = M.round_exact(False, q.numerator, q.denominator, 0)
                text = M.format_real(v, 12, 6)
                self.assertEqual(len(text), 21, text)
                self.assertTrue(text.endswith(zeros), text)
                self.assertLess(abs(Fraction(text) - q), Fraction(1, 10 ** 4), text)

    def test_fixed_matches_exact_decimal(self):
        # away from a rounding boundary the 18-digit string gives the exactly
        # rounded decimal text
        rnd = random.Random(11)
        checked = 0
        for _ in range(400):
            q = Fraction(rnd.randint(1, 10 ** 12), rnd.randint(1, 10 ** 6))
            v = M.round_exact(False, q.numerator, q.denominator, 0)
            exact = v.to_fraction()
            scaled = exact * 10 ** 6
            frac = scaled - scaled.numerator // scaled.denominator
            if abs(frac - Fraction(1, 2)) < Fraction(1, 10 ** 6):
                continue
            self.assertEqual(M.format_real(v, 12, 6), decimal_half_up(exact, 6).rjust(12))
            checked += 1
        self.assertGreater(checked, 350)

    def test_scientific_rounding(self):
        cases = [
            ("9.9996e40", 12, " 1.000E+0041"), ("-1.23449e50", 12, "-1.234E+0050"),
            ("1.2345e37", 12, " 1.235E+0037"), ("9.96e36", 0, " 1.0E+0037"),
            ("1.18e4932", 12, " 1.180E+4932"), ("-2e36", 0, "-2.0E+0036"),
            ("5e36", 30, " 5.00000000000000000E+0036".rjust(30)), ("5e36", 9, " 5.0E+0036"),
        ]
        for text, width, shown in cases:
            self.assertEqual(M.format_real(real(text), width, 6), shown, (text, width))


class Arithmetic(unittest.TestCase):
    def test_rounding_against_fractions(self):
        rnd = random.Random(3)
        for _ in range(500):
            x = Fraction(rnd.randint(1, 2 ** 80), rnd.randint(1, 2 ** 40))
            y = Fraction(rnd.randint(1, 2 ** 70), rnd.randint(1, 2 ** 50))
            a = M.round_exact(False, x.numerator, x.denominator, 0)
            b = M.round_exact(False, y.numerator, y.denominator, 0)
            self.assertEqual(a.to_fraction(), fraction_round64(x))
            fa, fb = a.to_fraction(), b.to_fraction()
            self.assertEqual(M.add(a, b).to_fraction(), fraction_round64(fa + fb))
            self.assertEqual(M.mul(a, b).to_fraction(), fraction_round64(fa * fb))
            self.assertEqual(M.div(a, b).to_fraction(), fraction_round64(fa / fb))
            d = fa - fb
            if d:
                got = M.sub(a, b).to_fraction()
                self.assertEqual(abs(got), fraction_round64(abs(d)))
                self.assertEqual(got < 0, d < 0)

    def test_ties_to_even(self):
        one = M.from_int(1)
        tiny = M.round_exact(False, 1, 1, -64)       # half an ulp of 1
        self.assertEqual(M.add(one, tiny).to_fraction(), 1)
        odd = M.round_exact(False, 2 ** 63 + 1, 1, -63)
        self.assertEqual(M.add(odd, tiny).to_fraction(), Fraction(2 ** 63 + 2, 2 ** 63))

    def test_signed_zeros(self):
        pz, nz, one = M.zero(False), M.zero(True), M.from_int(1)
        self.assertFalse(M.add(pz, nz).neg)
        self.assertTrue(M.add(nz, nz).neg)
        self.assertFalse(M.sub(one, one).neg)
        self.assertTrue(M.sub(nz, pz).neg)
        self.assertTrue(M.mul(nz, one).neg)
        self.assertTrue(M.div(pz, M.from_int(-3)).neg)

    def test_range_limits(self):
        max_finite = M.round_exact(False, 2 ** 64 - 1, 1, 16383 - 63)
        with self.assertRaises(M.ProgramFault) as ctx:
            M.mul(max_finite, M.from_int(2))
        self.assertEqual(ctx.exception.kind, "EOverflow")
        # halfway to 2**16384 rounds up to it: overflow; just below stays finite
        with self.assertRaises(M.ProgramFault):
            M.round_exact(False, 2 ** 65 - 1, 1, 16383 - 64)
        self.assertFalse(M.round_exact(False, 2 ** 66 - 3, 1, 16383 - 65).inf)
        smallest = M.round_exact(False, 1, 1, -16445)
        self.assertEqual(smallest.to_fraction(), Fraction(1, 2 ** 16445))
        self.assertTrue(M.div(smallest, M.from_int(2)).is_zero())      # tie to even: 0
        self.assertEqual(M.mul(smallest, M.round_exact(False, 3, 2, 0)).to_fraction(),
                         Fraction(2, 2 ** 16445))                        # 1.5 -> 2

    def test_traps(self):
        inf, one, z = M.infinity(False), M.from_int(1), M.zero()
        cases = [
            (lambda: M.sub(inf, inf), "EInvalidOp"), (lambda: M.mul(z, inf), "EInvalidOp"),
            (lambda: M.div(z, z), "EInvalidOp"), (lambda: M.div(inf, inf), "EInvalidOp"),
            (lambda: M.div(one, z), "EZeroDivide"),
        ]
        for f, kind in cases:
            with self.assertRaises(M.ProgramFault) as ctx:
                f()
            self.assertEqual(ctx.exception.kind, kind)
        self.assertTrue(M.div(inf, z).inf)
        self.assertTrue(M.div(one, inf).is_zero())
        self.assertTrue(M.add(inf, inf).inf)

    def test_powers_of_ten(self):
        for k in (0, 1, 17, 27, 28, 31, 32, 480, 4608):
            self.assertEqual(M.pow10(k).to_fraction(), fraction_round64(Fraction(10 ** k)))
        # rounded steps in order: 10**(100 mod 32), then 10**(32*3)
        v = M.scale_by_power_of_ten(M.from_int(1), -100)
        first = fraction_round64(Fraction(1, 10 ** 4))
        expected = fraction_round64(first / fraction_round64(Fraction(10 ** 96)))
        self.assertEqual(v.to_fraction(), expected)
        # and 10**(512*(n div 512)) last
        v = M.scale_by_power_of_ten(M.from_int(3), 1100)
        step = fraction_round64(3 * fraction_round64(Fraction(10 ** 12)))
        step = fraction_round64(step * fraction_round64(Fraction(10 ** 64)))
        step = fraction_round64(step * fraction_round64(Fraction(10 ** 1024)))
        self.assertEqual(v.to_fraction(), step)


class Transcripts(unittest.TestCase):
    def test_fixtures_are_current(self):
        tdir = os.path.join(os.path.dirname(HERE), "transcripts")
        names = sorted(f[:-3] for f in os.listdir(tdir) if f.endswith(".in"))
        self.assertGreater(len(names), 40)
        for name in names:
            with open(os.path.join(tdir, name + ".in"), "rb") as f:
                data = f.read()
            for charset in ("utf8", "cp866"):
                out, err, status = M.run(data, charset=charset)
                with open(os.path.join(tdir, "%s.%s.out" % (name, charset)), "rb") as f:
                    self.assertEqual(f.read(), out, name)
                with open(os.path.join(tdir, name + ".err"), "rb") as f:
                    self.assertEqual(f.read(), err, name)
                with open(os.path.join(tdir, name + ".status"), "rb") as f:
                    self.assertEqual(int(f.read()), status, name)


class OrderCases(unittest.TestCase):
    """The transcripts that pin the march's order of operations still tell
    their variants apart, and together every variant."""

    # The denormal start of end_to_end/transcript_test.cpp: the Euler-Cauchy
    # halves taken apart round differently only while the values are denormal.
    DENORMAL_START = answers("0", "348.5664", "1e-4948", "2000", "N")

    def test_each_case_tells_its_variants_apart(self):
        import make_transcripts
        import order_variants
        for name, data, _, variants in make_transcripts.ORDER_CASES:
            for variant in variants:
                self.assertTrue(order_variants.tells_apart(data, variant), (name, variant))

    def test_every_variant_is_pinned(self):
        import make_transcripts
        import order_variants
        pinned = {v for _, _, _, variants in make_transcripts.ORDER_CASES for v in variants}
        self.assertEqual(set(order_variants.VARIANTS) - pinned, {"euler_cauchy_halves_apart"})
        self.assertTrue(order_variants.tells_apart(self.DENORMAL_START, "euler_cauchy_halves_apart"))


class DifferentialRunner(unittest.TestCase):
    def test_masking(self):
        import differential
        err = b"Exception EOverflow in module odecompare at 0040A1F3.\r\nFloating point overflow.\r\n\r\n"
        self.assertEqual(differential.mask_address(err),
                         M.failure_report(M.overflow(), "odecompare", "utf8"))
        self.assertEqual(differential.mask_address(b"Exception E in module m at 0040a1f3.\r\n"),
                         b"Exception E in module m at 0040a1f3.\r\n")

    def test_model_agrees_with_itself_as_a_program(self):
        import shutil
        import subprocess
        import tempfile
        tmp = tempfile.mkdtemp()
        try:
            program = os.path.join(tmp, "odecompare")
            with open(program, "w") as f:
                f.write("#!/bin/sh\nexec '%s' '%s' \"$@\"\n"
                        % (sys.executable, os.path.join(HERE, "odecompare_model.py")))
            os.chmod(program, 0o755)
            proc = subprocess.run([sys.executable, os.path.join(HERE, "differential.py"),
                                   program, "--count", "15", "--seed", "9"],
                                  stdout=subprocess.PIPE, stderr=subprocess.STDOUT)
            self.assertEqual(proc.returncode, 0, proc.stdout)
            self.assertIn(b"0 of 15 cases differ", proc.stdout)
        finally:
            shutil.rmtree(tmp)


if __name__ == "__main__":
    unittest.main()
