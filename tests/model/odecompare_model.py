#!/usr/bin/env python3
"""Executable model of the observable behaviour of odecompare.

The model is the test oracle for the C++ program: given the bytes of
standard input it returns the bytes the program writes to standard output,
the bytes of its failure report on standard error and its exit status.

    stdout, stderr, status = run(b"0\\n1\\n1\\n10\\nN\\n", charset="utf8")

Arithmetic is the 80-bit x87 double-extended format emulated exactly with
Python integers: a finite value is (-1)**neg * mant * 2**exp with an exact
integer mant, every operation is computed exactly as a rational and then
rounded once to nearest, ties to even, to a 64-bit significand within the
extended exponent range (gradual underflow to denormals, no trap on
underflow).  Invalid operations, division by zero and overflow trap and end
the run like the program does.

The failure report's code address cannot be predicted; the model writes the
eight characters "????????" in its place.
"""

import sys
from fractions import Fraction

# --------------------------------------------------------------------------
# 80-bit extended arithmetic
# --------------------------------------------------------------------------

SIGNIFICAND_BITS = 64
MIN_NORMAL_EXP = -16382                            # 2**-16382 is the smallest normal
MIN_QUANTUM_EXP = MIN_NORMAL_EXP - (SIGNIFICAND_BITS - 1)   # 2**-16445
OVERFLOW_BITS = 16384                              # values >= 2**16384 overflow


class ProgramFault(Exception):
    """A run-time error of the program: ends the run with a failure report."""

    def __init__(self, kind, message):
        Exception.__init__(self, kind, message)
        self.kind = kind
        self.message = message


class OutputLimit(Exception):
    """Raised by the model itself when a run writes more lines than allowed."""


def invalid_op():
    return ProgramFault("EInvalidOp", "Invalid floating point operation")


def zero_divide():
    return ProgramFault("EZeroDivide", "Floating point division by zero")


def overflow():
    return ProgramFault("EOverflow", "Floating point overflow")


class Ext(object):
    """An 80-bit extended value: +-0, +-finite, +-infinity (no NaN is ever kept)."""

    __slots__ = ("neg", "inf", "mant", "exp")

    def __init__(self, neg, inf=False, mant=0, exp=0):
        self.neg = bool(neg)
        self.inf = bool(inf)
        self.mant = mant
        self.exp = exp

    def is_zero(self):
        return not self.inf and self.mant == 0

    def to_fraction(self):
        """Exact value as a Fraction (infinities are not representable)."""
        if self.inf:
            raise ValueError("infinity has no Fraction value")
        if self.exp >= 0:
            f = Fraction(self.mant << self.exp)
        else:
            f = Fraction(self.mant, 1 << -self.exp)
        return -f if self.neg else f

    def key(self):
        """A canonical tuple for comparisons in tests (sign of zero included)."""
        if self.inf:
            return ("inf", self.neg)
        return ("fin", self.neg, self.to_fraction())

    def __repr__(self):
        if self.inf:
            return "Ext(-inf)" if self.neg else "Ext(+inf)"
        return "Ext(%s%r)" % ("-" if self.neg else "+", self.to_fraction() if not self.neg
                              else -self.to_fraction())


def zero(neg=False):
    return Ext(neg)


def infinity(neg=False):
    return Ext(neg, inf=True)


def negate(x):
    return Ext(not x.neg, x.inf, x.mant, x.exp)


def round_exact(neg, p, q, e0):
    """Round (-1)**neg * p/q * 2**e0 (p, q > 0 integers) to an 80-bit value."""
    # floor(log2(p/q))
    e = p.bit_length() - q.bit_length()
    if e >= 0:
        if p < (q << e):
            e -= 1
    else:
        if (p << -e) < q:
            e -= 1
    binexp = e + e0
    quantum = max(binexp, MIN_NORMAL_EXP) - (SIGNIFICAND_BITS - 1)
    shift = quantum - e0
    if shift >= 0:
        num, den = p, q << shift
    else:
        num, den = p << -shift, q
    n, r = divmod(num, den)
    twice = 2 * r
    if twice > den or (twice == den and (n & 1)):
        n += 1
    if n == 0:
        return Ext(neg)
    if n.bit_length() + quantum > OVERFLOW_BITS:
        raise overflow()
    return Ext(neg, False, n, quantum)


def from_int(i):
    """An integer of at most 64 bits, converted exactly."""
    if i == 0:
        return Ext(False)
    return Ext(i < 0, False, abs(i), 0)


def add(x, y):
    if x.inf or y.inf:
        if x.inf and y.inf:
            if x.neg != y.neg:
                raise invalid_op()
            return x
        return x if x.inf else y
    if x.mant == 0 and y.mant == 0:
        return Ext(x.neg and y.neg)
    if x.mant == 0:
        return y
    if y.mant == 0:
        return x
    e = min(x.exp, y.exp)
    a = x.mant << (x.exp - e)
    b = y.mant << (y.exp - e)
    s = (-a if x.neg else a) + (-b if y.neg else b)
    if s == 0:
        return Ext(False)
    return round_exact(s < 0, abs(s), 1, e)


def sub(x, y):
    return add(x, negate(y))


def mul(x, y):
    neg = x.neg != y.neg
    if x.inf or y.inf:
        if x.is_zero() or y.is_zero():
            raise invalid_op()
        return Ext(neg, inf=True)
    if x.mant == 0 or y.mant == 0:
        return Ext(neg)
    return round_exact(neg, x.mant * y.mant, 1, x.exp + y.exp)


def div(x, y):
    neg = x.neg != y.neg
    if x.inf:
        if y.inf:
            raise invalid_op()
        return Ext(neg, inf=True)
    if y.inf:
        return Ext(neg)
    if y.mant == 0:
        if x.mant == 0:
            raise invalid_op()
        raise zero_divide()
    if x.mant == 0:
        return Ext(neg)
    return round_exact(neg, x.mant, y.mant, x.exp - y.exp)


def binary_exponent(x):
    """j with 2**j <= |x| < 2**(j+1), for finite non-zero x."""
    return x.mant.bit_length() - 1 + x.exp


def round_to_integer(x):
    """Round a finite value to an integer, ties to even (magnitude only)."""
    if x.mant == 0:
        return 0
    if x.exp >= 0:
        return x.mant << x.exp
    n, r = divmod(x.mant, 1 << -x.exp)
    half = 1 << (-x.exp - 1)
    if r > half or (r == half and (n & 1)):
        n += 1
    return n


TWO = from_int(2)
SIX = from_int(6)
TEN = from_int(10)
DIGIT_VALUES = [from_int(d) for d in range(10)]

_POW10 = {}


def pow10(k):
    """The correctly rounded 80-bit value of 10**k, k >= 0."""
    v = _POW10.get(k)
    if v is None:
        v = round_exact(False, 10 ** k, 1, 0)
        _POW10[k] = v
    return v


def scale_by_power_of_ten(v, n):
    """Multiply (n > 0) or divide (n < 0) v by 10**|n| in up to three steps."""
    if v.is_zero():
        return v
    if n >= 5120:
        return infinity(False)
    if n <= -5120:
        return zero(False)
    k = abs(n)
    op = mul if n > 0 else div
    v = op(v, pow10(k % 32))
    mid = (k // 32) % 16
    if mid:
        v = op(v, pow10(32 * mid))
    top = k // 512
    if top:
        v = op(v, pow10(512 * top))
    return v


# --------------------------------------------------------------------------
# Number format of the table's cells
# --------------------------------------------------------------------------

def digit_string(mag):
    """(digits, e) for a finite magnitude: 18 or 19 decimal digits.

    The first digit stands for 10**e (18 digits) or 10**(e+1) (19 digits);
    the last one always stands for 10**(e-17).
    """
    e = 0
    v = Ext(False, False, mag.mant, mag.exp)
    if v.mant != 0 and (v.to_fraction() >= 10):
        while True:
            j = binary_exponent(v)
            s = (j * 19728) // 65536
            if s == 0:
                break
            e += s
            v = scale_by_power_of_ten(v, -s)
    t = round_to_integer(mul(v, pow10(17)))
    if t >= 10 ** 18:
        digits = str(t)
    else:
        digits = str(t).rjust(18, "0")
    return digits, e


def format_real(x, width, decimals):
    """The text of one cell: x with the given field width and decimals."""
    if x.inf:
        return ("-Inf" if x.neg else "+Inf").rjust(width)
    digits, e = digit_string(x)
    low = e - 17                      # power of ten of the last digit
    top = low + len(digits) - 1       # power of ten of the first digit
    if e <= 35:
        t = int(digits)
        if low >= -decimals:
            units = t * 10 ** (low + decimals)
        else:
            below = -decimals - low   # digits of the string beyond the last decimal
            units = t // 10 ** below
            if (t // 10 ** (below - 1)) % 10 >= 5:
                units += 1
        ip, fp = divmod(units, 10 ** decimals)
        text = str(ip)
        if decimals > 0:
            text += "." + str(fp).rjust(decimals, "0")
        if x.neg:
            text = "-" + text
        return text.rjust(width)
    d = min(max(width - 8, 2), 18)
    exp10 = top
    lead = int(digits[:d])
    if len(digits) > d and digits[d] >= "5":
        lead += 1
    if lead == 10 ** d:
        lead = 10 ** (d - 1)
        exp10 += 1
    s = str(lead)
    text = ("-" if x.neg else " ") + s[0] + "." + s[1:] + "E" + \
        ("-" if exp10 < 0 else "+") + ("%04d" % abs(exp10))
    return text.rjust(width)


# --------------------------------------------------------------------------
# Reading answers
# --------------------------------------------------------------------------

EOF_MARK = 0x1A
INT32_MIN = -2147483648
INT32_MAX = 2147483647


class InvalidInput(Exception):
    """A token that is not a number of the required kind (I/O code 106)."""


class Input(object):
    def __init__(self, data):
        self.data = bytes(data)
        self.pos = 0

    def peek(self):
        """The next byte, or None at end of input (real end or a 0x1A byte)."""
        if self.pos >= len(self.data) or self.data[self.pos] == EOF_MARK:
            return None
        return self.data[self.pos]

    def token(self, limit):
        while True:
            c = self.peek()
            if c is None:
                return None
            if c > 0x20:
                break
            self.pos += 1
        start = self.pos
        while self.pos - start < limit:
            c = self.peek()
            if c is None or c <= 0x20:
                break
            self.pos += 1
        return self.data[start:self.pos]

    def skip_line(self):
        while True:
            c = self.peek()
            if c is None:
                return
            self.pos += 1
            if c == 0x0A:
                return

    def read_byte(self):
        c = self.peek()
        if c is None:
            return EOF_MARK
        self.pos += 1
        return c


def _is_digit(c):
    return 0x30 <= c <= 0x39


def parse_real(tok):
    """The 80-bit value of a real token (bytes); InvalidInput if it is none."""
    n = len(tok)
    i = 0
    neg = False
    if n and tok[0] in (0x2B, 0x2D):
        neg = tok[0] == 0x2D
        i = 1
    if i == n:
        raise InvalidInput()
    mantissa = []
    frac_digits = 0
    while i < n and _is_digit(tok[i]):
        mantissa.append(tok[i] - 0x30)
        i += 1
    if i < n and tok[i] == 0x2E:
        i += 1
        while i < n and _is_digit(tok[i]):
            mantissa.append(tok[i] - 0x30)
            frac_digits += 1
            i += 1
    exponent = 0
    if i < n and tok[i] in (0x45, 0x65):
        i += 1
        eneg = False
        if i < n and tok[i] in (0x2B, 0x2D):
            eneg = tok[i] == 0x2D
            i += 1
        start = i
        while i < n and _is_digit(tok[i]):
            exponent = exponent * 10 + (tok[i] - 0x30)
            i += 1
        if i == start:
            raise InvalidInput()
        if eneg:
            exponent = -exponent
        exponent = max(INT32_MIN, min(INT32_MAX, exponent))
    if i != n:
        raise InvalidInput()
    v = zero()
    for d in mantissa:
        v = add(mul(v, TEN), DIGIT_VALUES[d])
    v = scale_by_power_of_ten(v, exponent - frac_digits)
    return negate(v) if neg else v


_HEX = b"0123456789abcdefABCDEF"


def parse_integer(tok):
    """The 32-bit value of an integer token (bytes); InvalidInput if it is none."""
    i = 0
    neg = False
    if tok[:1] in (b"+", b"-"):
        neg = tok[:1] == b"-"
        i = 1
    rest = tok[i:]
    if rest[:1] in (b"$", b"x", b"X") and rest[:1] != b"":
        hexpart = rest[1:]
    elif rest[:2] in (b"0x", b"0X"):
        hexpart = rest[2:]
    else:
        hexpart = None
    if hexpart is not None:
        if not hexpart or any(c not in _HEX for c in hexpart):
            raise InvalidInput()
        significant = hexpart.lstrip(b"0")
        if len(significant) > 8:
            raise InvalidInput()
        value = int(hexpart, 16)
        if neg:
            value = -value
        value &= 0xFFFFFFFF
        if value >= 0x80000000:
            value -= 0x100000000
        return value
    if not rest or any(not _is_digit(c) for c in rest):
        raise InvalidInput()
    value = int(rest)
    if neg:
        value = -value
    if value < INT32_MIN or value > INT32_MAX:
        raise InvalidInput()
    return value


def invalid_numeric_input():
    return ProgramFault("EInOutError", "Invalid numeric input")


def read_number(inp, max_length, parse, empty):
    """One answer: a token of at most max_length bytes, then the line skip,
    which happens before an invalid token is reported."""
    tok = inp.token(max_length)
    if tok is None:
        inp.skip_line()
        return empty
    try:
        value = parse(tok)
    except InvalidInput:
        inp.skip_line()
        raise invalid_numeric_input()
    inp.skip_line()
    return value


def read_real(inp):
    return read_number(inp, 64, parse_real, zero())


def read_integer(inp):
    return read_number(inp, 32, parse_integer, 0)


# --------------------------------------------------------------------------
# Texts and output
# --------------------------------------------------------------------------

TEXT_BOUNDARY = "Введите граничные точки:"
TEXT_INITIAL = "Введите начальное значение функции:"
TEXT_STEPS = "Введите число значений функции на промежутке [a,b]:"
TEXT_REPEAT = "Сделать еще проверку (Y/N) "

HEADER_1 = "|-------|--------------------------------------------------|"
HEADER_2 = "|       |                         Y                        |"
HEADER_3 = "|   X   |----------------|----------------|----------------|"
HEADER_4 = "|       |  Метод Эйлера  |  Метод Э.-Коши | Метод Р.-Кутта |"
SEPARATOR = "|-------|----------------|----------------|----------------|"

CRLF = b"\r\n"

CHARSETS = {"utf8": "utf-8", "utf-8": "utf-8", "cp866": "cp866"}


def oem_text(text, charset):
    """A code page 1251 text converted to the console's character set."""
    ansi = text.encode("cp1251")
    return ansi.decode("cp1251").encode(CHARSETS[charset], errors="replace")


class Output(object):
    def __init__(self, charset, max_lines=None):
        self.charset = charset
        self.data = bytearray()
        self.max_lines = max_lines
        self.lines = 0

    def write(self, raw):
        self.data += raw

    def text(self, text):
        self.write(oem_text(text, self.charset))

    def line(self, raw):
        self.data += raw + CRLF
        self.lines += 1
        if self.max_lines is not None and self.lines > self.max_lines:
            raise OutputLimit("more than %d output lines" % self.max_lines)


def row_text(x, y_euler, y_cauchy, y_rk):
    return ("| " + format_real(x, 0, 3) + " |" +
            format_real(y_euler, 12, 6) + "    |" +
            format_real(y_cauchy, 12, 6) + "    |" +
            format_real(y_rk, 12, 6) + "    |").encode("ascii")


def write_row(out, x, y_euler, y_cauchy, y_rk):
    out.line(row_text(x, y_euler, y_cauchy, y_rk))
    out.line(SEPARATOR.encode("ascii"))


def right_hand_side(x, y):
    return mul(x, y)


# One step of each method, and the grid, as the march makes them.  Every
# operation is one rounded 80-bit operation in the order written.  The
# pieces are separate so that the tests can build a march that differs in
# one of them (tests/model/order_variants.py); the program has only this one.

def step_size(a, b, m):
    return div(sub(b, a), from_int(m))


def next_abscissa(x, h, a, steps):
    """x after one more step; a and the number of steps made so far are
    for a march that would compute it from them instead."""
    return add(x, h)


def euler_step(x, y, h):
    return add(mul(right_hand_side(x, y), h), y)


def euler_cauchy_increments(x, y, h):
    k1 = mul(right_hand_side(x, y), h)
    k2 = mul(right_hand_side(add(x, h), add(y, k1)), h)
    return k1, k2


def euler_cauchy_sum(y, k1, k2):
    return add(div(add(k1, k2), TWO), y)


def runge_kutta_increments(x, y, h):
    k1 = mul(right_hand_side(x, y), h)
    k2 = mul(right_hand_side(add(x, div(h, TWO)), add(y, div(k1, TWO))), h)
    k3 = mul(right_hand_side(add(x, div(h, TWO)), add(y, div(k2, TWO))), h)
    k4 = mul(right_hand_side(add(x, h), add(y, k3)), h)
    return k1, k2, k3, k4


def runge_kutta_sum(y, k1, k2, k3, k4):
    total = add(add(add(k1, mul(TWO, k2)), mul(TWO, k3)), k4)
    return add(div(total, SIX), y)


class Scheme(object):
    """The pieces of a march; keyword arguments replace some of them."""

    def __init__(self, **pieces):
        self.step_size = step_size
        self.next_abscissa = next_abscissa
        self.euler_step = euler_step
        self.euler_cauchy_increments = euler_cauchy_increments
        self.euler_cauchy_sum = euler_cauchy_sum
        self.runge_kutta_increments = runge_kutta_increments
        self.runge_kutta_sum = runge_kutta_sum
        for name, piece in pieces.items():
            if not hasattr(self, name):
                raise TypeError("a march has no piece %r" % name)
            setattr(self, name, piece)


PROGRAM_SCHEME = Scheme()


def march(out, a, b, y0, m, scheme=PROGRAM_SCHEME):
    h = scheme.step_size(a, b, m)
    out.line(HEADER_1.encode("ascii"))
    out.line(HEADER_2.encode("ascii"))
    out.line(HEADER_3.encode("ascii"))
    out.line(oem_text(HEADER_4, out.charset))
    out.line(SEPARATOR.encode("ascii"))
    write_row(out, a, y0, y0, y0)
    x = a
    y_euler = y_cauchy = y_rk = y0
    for steps in range(max(m, 0)):
        y_euler = scheme.euler_step(x, y_euler, h)
        y_cauchy = scheme.euler_cauchy_sum(y_cauchy, *scheme.euler_cauchy_increments(x, y_cauchy, h))
        y_rk = scheme.runge_kutta_sum(y_rk, *scheme.runge_kutta_increments(x, y_rk, h))
        x = scheme.next_abscissa(x, h, a, steps)
        write_row(out, x, y_euler, y_cauchy, y_rk)


def solve_problem(out, inp, scheme):
    out.text(TEXT_BOUNDARY)
    out.line(b"")
    out.write(b"a = ")
    a = read_real(inp)
    out.write(b"b = ")
    b = read_real(inp)
    out.text(TEXT_INITIAL)
    out.line(b"")
    out.write(b"y0 = y(a) = ")
    y0 = read_real(inp)
    out.text(TEXT_STEPS)
    out.line(b"")
    out.write(b"m = ")
    m = read_integer(inp)
    march(out, a, b, y0, m, scheme)


def failure_report(fault, module, charset):
    message = fault.message
    full_stop = "." if message and not message.endswith(".") else ""
    text = "Exception %s in module %s at %s.\r\n%s%s\r\n" % (
        fault.kind, module, "????????", message, full_stop)
    return oem_text(text, charset) + CRLF


def run(input, charset="utf8", module="odecompare", max_output_lines=None,
        scheme=PROGRAM_SCHEME):
    """Model one run of the program: (stdout bytes, stderr bytes, exit status).

    charset is the console character set the texts are converted to: "utf8"
    or "cp866".  module is the program's file name shown in a failure report.
    max_output_lines, when given, makes the model raise OutputLimit as soon
    as the run has written more lines than that.  scheme is the march's
    (the program's unless a test asks for another).
    """
    if charset not in CHARSETS:
        raise ValueError("unknown charset %r" % (charset,))
    inp = Input(input)
    out = Output(charset, max_output_lines)
    try:
        while True:
            solve_problem(out, inp, scheme)
            out.text(TEXT_REPEAT)
            answer = inp.read_byte()
            inp.skip_line()
            if answer != 0x59:
                break
    except ProgramFault as fault:
        return bytes(out.data), failure_report(fault, module, charset), 1
    return bytes(out.data), b"", 0


def main(argv):
    """Run the model on standard input, like the program would."""
    charset = argv[1] if len(argv) > 1 else "utf8"
    data = sys.stdin.buffer.read()
    stdout, stderr, status = run(data, charset)
    sys.stdout.buffer.write(stdout)
    sys.stderr.buffer.write(stderr)
    return status


if __name__ == "__main__":
    sys.exit(main(sys.argv))
