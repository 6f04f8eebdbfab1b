#!/usr/bin/env python3
"""Expected values for the page's own arithmetic (web/tests/reals_edges.test.mjs),
computed with Python's fractions and decimal, the 80-bit rounding done here.

Reads a JSON list of cases from standard input and writes a JSON list of
their results.  A real is {"neg", "inf", "mant", "exp"}: (-1)^neg mant 2^exp,
mant a decimal string; a result is a real, or {"fault": kind}.  Cases:

  {"op": "add"|"subtract"|"multiply"|"divide", "x": real, "y": real}
  {"op": "scale", "x": real, "n": int}         x * 10^n in the program's three steps
  {"op": "parse", "token": str}                a real answer's value, or null
  {"op": "advance", "x": real, "h": real, "steps": int}   x + h + h ..., one addition at a time
  {"op": "number", "x": real}                  the nearest double, as repr, "inf" or "-inf"
  {"op": "cell", "value": str, "decimals": int}           an exact decimal as a cell shows it
  {"op": "node", "x": real}                    a node as the page writes it beside the table
  {"op": "e", "value": str, "decimals": int}   C's %.<decimals>e of an exact decimal
  {"op": "g", "value": str, "precision": int}  C's %.<precision>g of an exact decimal
  {"op": "exact", "a": real, "y0": real, "x": real}      y0 exp((x^2 - a^2) / 2) to 50 digits
"""

import json
import sys
from decimal import ROUND_HALF_EVEN, ROUND_HALF_UP, Decimal, localcontext
from fractions import Fraction

SIGNIFICAND = 64
MIN_NORMAL = -16382          # the least binary exponent of a normal value
QUANTUM_FLOOR = MIN_NORMAL - (SIGNIFICAND - 1)


class Fault(Exception):
    pass


class Real(object):
    def __init__(self, neg, value=Fraction(0), inf=False):
        self.neg = neg
        self.value = value   # the magnitude, exactly
        self.inf = inf


def decode(r):
    mant = int(r["mant"])
    exp = r["exp"]
    value = Fraction(mant) * (Fraction(2) ** exp)
    return Real(r["neg"], value, r["inf"])


def encode(x):
    if x.inf:
        return {"neg": x.neg, "inf": True, "mant": "0", "exp": 0}
    if x.value == 0:
        return {"neg": x.neg, "inf": False, "mant": "0", "exp": 0}
    # value = n * 2^e with n odd (the denominator is a power of two)
    num, den = x.value.numerator, x.value.denominator
    assert den & (den - 1) == 0
    zeros = (num & -num).bit_length() - 1
    return {"neg": x.neg, "inf": False, "mant": str(num >> zeros), "exp": zeros - (den.bit_length() - 1)}


def floor_log2(num, den):
    """j with 2^j <= num/den < 2^(j+1)."""
    j = num.bit_length() - den.bit_length()
    if (num < den << j) if j >= 0 else (num << -j < den):
        j -= 1
    return j


def round80(neg, q):
    """The signed exact value (-1)^neg q rounded to 64 significant bits, ties
    to even, with gradual underflow; an overflow faults."""
    if q == 0:
        return Real(neg)
    num, den = q.numerator, q.denominator
    quantum = max(floor_log2(num, den), MIN_NORMAL) - (SIGNIFICAND - 1)
    if quantum >= 0:
        den <<= quantum
    else:
        num <<= -quantum
    n, rest = divmod(num, den)
    if 2 * rest > den or (2 * rest == den and n % 2 == 1):
        n += 1
    if n.bit_length() + quantum > 16384:
        raise Fault("EOverflow")
    return Real(neg, n * Fraction(2) ** quantum)


def signed(x):
    return -x.value if x.neg else x.value


def add(x, y):
    if x.inf or y.inf:
        if x.inf and y.inf and x.neg != y.neg:
            raise Fault("EInvalidOp")
        return x if x.inf else y
    s = signed(x) + signed(y)
    if s == 0:
        # Round to nearest: an exact zero sum is +0, unless both are -0.
        both_negative_zeros = x.value == 0 and y.value == 0 and x.neg and y.neg
        return Real(both_negative_zeros)
    return round80(s < 0, abs(s))


def negate(x):
    return Real(not x.neg, x.value, x.inf)


def multiply(x, y):
    neg = x.neg != y.neg
    if x.inf or y.inf:
        if (not x.inf and x.value == 0) or (not y.inf and y.value == 0):
            raise Fault("EInvalidOp")
        return Real(neg, inf=True)
    return round80(neg, x.value * y.value)


def divide(x, y):
    neg = x.neg != y.neg
    if x.inf and y.inf:
        raise Fault("EInvalidOp")
    if x.inf:
        return Real(neg, inf=True)
    if y.inf:
        return Real(neg)
    if y.value == 0:
        raise Fault("EInvalidOp" if x.value == 0 else "EZeroDivide")
    return round80(neg, x.value / y.value)


def power_of_ten(k):
    return round80(False, Fraction(10) ** k)


def scale(v, n):
    if not v.inf and v.value == 0:
        return v   # a zero stays itself, its sign too
    if n >= 5120:
        return Real(False, inf=True)
    if n <= -5120:
        return Real(False)
    k = abs(n)
    op = multiply if n > 0 else divide
    v = op(v, power_of_ten(k % 32))
    if (k // 32) % 16:
        v = op(v, power_of_ten(32 * ((k // 32) % 16)))
    if k // 512:
        v = op(v, power_of_ten(512 * (k // 512)))
    return v


def parse(token):
    """A real answer's token as the program reads it, or None."""
    i, n = 0, len(token)
    neg = False
    if i < n and token[i] in "+-":
        neg = token[i] == "-"
        i += 1
    if i == n:
        return None
    digits = []
    fraction = 0
    while i < n and token[i].isdigit():
        digits.append(int(token[i]))
        i += 1
    if i < n and token[i] == ".":
        i += 1
        while i < n and token[i].isdigit():
            digits.append(int(token[i]))
            fraction += 1
            i += 1
    exponent = 0
    if i < n and token[i] in "eE":
        i += 1
        exp_neg = False
        if i < n and token[i] in "+-":
            exp_neg = token[i] == "-"
            i += 1
        start = i
        while i < n and token[i].isdigit():
            i += 1
        if i == start:
            return None
        exponent = int(token[start:i])
        exponent = max(-exponent, -2 ** 31) if exp_neg else min(exponent, 2 ** 31 - 1)
    if i != n:
        return None
    v = Real(False)
    ten = Real(False, Fraction(10))
    for d in digits:
        v = add(multiply(v, ten), Real(False, Fraction(d)))
    v = scale(v, exponent - fraction)
    return negate(v) if neg else v


def advance(x, h, steps):
    for _ in range(steps):
        x = add(x, h)
    return x


def number(x):
    if x.inf:
        return "-inf" if x.neg else "inf"
    try:
        f = float(x.value)   # correctly rounded
    except OverflowError:
        f = float("inf")
    return repr(-f if x.neg else f)


def cell(value, decimals):
    """An exact decimal as the table shows a cell: fixed point with the
    decimals asked below 2^120, else four significant digits and a four-digit
    exponent, rounded half up."""
    d = Decimal(value)
    with localcontext() as ctx:
        ctx.prec = 2000
        sign = "-" if d.is_signed() else ""
        m = abs(d)
        if m < Decimal(2) ** 120:
            q = m.quantize(Decimal(1).scaleb(-decimals), rounding=ROUND_HALF_UP)
            return sign + format(q, "f")
        e = m.adjusted()
        lead = (m.scaleb(-e)).quantize(Decimal("0.001"), rounding=ROUND_HALF_UP)
        if lead >= 10:
            lead = Decimal("1.000")
            e += 1
        return "%s%sE%s%04d" % (sign, format(lead, "f"), "-" if e < 0 else "+", abs(e))


def node(x):
    """Ten significant digits, half up, trailing zeros dropped; e-notation
    below 10^-5 and from 10^10 on."""
    if x.inf:
        return "-Inf" if x.neg else "+Inf"
    sign = "-" if x.neg else ""
    if x.value == 0:
        return sign + "0"
    with localcontext() as ctx:
        ctx.prec = 6000
        d = Decimal(x.value.numerator) / Decimal(x.value.denominator)
        e = d.adjusted()
        r = d.scaleb(-e).quantize(Decimal("1.000000000"), rounding=ROUND_HALF_UP)
        if r >= 10:
            r = Decimal("1.000000000")
            e += 1
        if -5 <= e < 10:
            body = format(r.scaleb(e), "f")
            if "." in body:
                body = body.rstrip("0").rstrip(".")
            return sign + body
        mantissa = format(r, "f").rstrip("0").rstrip(".")
        return "%s%se%s%d" % (sign, mantissa, "-" if e < 0 else "+", abs(e))


def c_exponent(e):
    return "e%s%02d" % ("-" if e < 0 else "+", abs(e))


def c_e(value, decimals):
    d = Decimal(value)
    sign = "-" if d.is_signed() else ""
    m = abs(d)
    with localcontext() as ctx:
        ctx.prec = 2000
        if m == 0:
            return sign + ("0." + "0" * decimals if decimals else "0") + "e+00"
        e = m.adjusted()
        lead = m.scaleb(-e).quantize(Decimal(1).scaleb(-decimals), rounding=ROUND_HALF_EVEN)
        if lead >= 10:
            lead = lead / 10
            lead = lead.quantize(Decimal(1).scaleb(-decimals), rounding=ROUND_HALF_EVEN)
            e += 1
        return sign + format(lead, "f") + c_exponent(e)


def c_g(value, precision):
    """C's %g: P significant digits (P = precision, 1 for 0); X the exponent
    that %e would have; %f with P - 1 - X decimals if P > X >= -4, else %e
    with P - 1; trailing zeros and a trailing point removed."""
    p = precision if precision > 0 else 1
    d = Decimal(value)
    sign = "-" if d.is_signed() else ""
    m = abs(d)
    with localcontext() as ctx:
        ctx.prec = 2000
        if m == 0:
            return sign + "0"
        text = c_e(str(m), p - 1)
        x = int(text[text.index("e") + 1:])
        if p > x >= -4:
            q = m.quantize(Decimal(1).scaleb(-(p - 1 - x)), rounding=ROUND_HALF_EVEN)
            body = format(q, "f")
            if "." in body:
                body = body.rstrip("0").rstrip(".")
            return sign + body
        lead, exponent = text.split("e")
        if "." in lead:
            lead = lead.rstrip("0").rstrip(".")
        return sign + lead + "e" + exponent


def exact(a, y0, x):
    with localcontext() as ctx:
        ctx.prec = 80
        z = (x.value * x.value - a.value * a.value) / 2
        e = (Decimal(z.numerator) / Decimal(z.denominator)).exp()
        y = Decimal(y0.value.numerator) / Decimal(y0.value.denominator) * e
        ctx.prec = 50
        return str(+(-y if y0.neg else y))


def run(case):
    op = case["op"]
    try:
        if op in ("add", "subtract", "multiply", "divide"):
            x, y = decode(case["x"]), decode(case["y"])
            if op == "subtract":
                op, y = "add", negate(y)
            return encode({"add": add, "multiply": multiply, "divide": divide}[op](x, y))
        if op == "scale":
            return encode(scale(decode(case["x"]), case["n"]))
        if op == "parse":
            v = parse(case["token"])
            return None if v is None else encode(v)
        if op == "advance":
            return encode(advance(decode(case["x"]), decode(case["h"]), case["steps"]))
        if op == "number":
            return number(decode(case["x"]))
        if op == "cell":
            return cell(case["value"], case["decimals"])
        if op == "node":
            return node(decode(case["x"]))
        if op == "e":
            return c_e(case["value"], case["decimals"])
        if op == "g":
            return c_g(case["value"], case["precision"])
        if op == "exact":
            return exact(decode(case["a"]), decode(case["y0"]), decode(case["x"]))
    except Fault as fault:
        return {"fault": str(fault)}
    raise ValueError(op)


def main():
    cases = json.load(sys.stdin)
    json.dump([run(case) for case in cases], sys.stdout)


if __name__ == "__main__":
    main()
