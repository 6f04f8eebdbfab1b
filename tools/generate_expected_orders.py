#!/usr/bin/env python3
"""Expected errors and observed orders for the odecompare-study tests.

Computed here independently of odecompare and of odecompare-study: the three
methods are run in exact rational arithmetic (fractions), the value at b is
rounded to six decimals half up as the table shows it, and the exact solution
y(b) = y0 exp((b^2 - a^2)/2) is taken to 50 digits (decimal).  odecompare
rounds every operation to 64 bits, which moves its values by about 1e-19 of
themselves: far too little to change six decimals, unless a value lies
almost exactly on a rounding tie, which is checked.

    python3 tools/generate_expected_orders.py > study/tests/expected_orders.txt

Columns: a b y0 m method value error below order, where value is the
table's last-row cell, below says whether the error is under 100 x 5e-7 (the
table cannot show it, so it gives no order) and order is
log(e1/e2)/log(m2/m1) from the previous m of the same study, or "-".
"""

import sys
from decimal import Decimal, getcontext
from fractions import Fraction

getcontext().prec = 50

STUDIES = [
    ("0", "2", "1000", [8, 16, 32, 64, 128]),
    ("0", "2", "1", [8, 16, 32, 64, 128]),
    # m that do not double, and a != 0.
    ("0.5", "1.5", "2000", [10, 15, 25]),
]
LIMIT = Decimal(100) * Decimal("5e-7")
METHODS = ["euler", "euler-cauchy", "runge-kutta"]


def march(a, b, y0, m):
    """The three methods' values at b after m steps, as exact fractions."""
    h = (b - a) / m
    x = a
    euler = cauchy = runge = y0
    for _ in range(m):
        euler = euler + x * euler * h
        k1 = x * cauchy * h
        k2 = (x + h) * (cauchy + k1) * h
        cauchy = cauchy + (k1 + k2) / 2
        k1 = x * runge * h
        k2 = (x + h / 2) * (runge + k1 / 2) * h
        k3 = (x + h / 2) * (runge + k2 / 2) * h
        k4 = (x + h) * (runge + k3) * h
        runge = runge + (k1 + 2 * k2 + 2 * k3 + k4) / 6
        x = x + h
    return [euler, cauchy, runge]


def six_decimals(value):
    """The value rounded half up (away from zero) to six decimals."""
    scaled = abs(value) * 10**6
    whole = scaled.numerator // scaled.denominator
    rest = scaled - whole
    if abs(rest - Fraction(1, 2)) < Fraction(1, 10**9):
        raise SystemExit("a value lies too close to a rounding tie: %s" % value)
    if rest >= Fraction(1, 2):
        whole += 1
    return Decimal(whole if value >= 0 else -whole) / Decimal(10**6)


def table():
    lines = [__doc__.strip().splitlines()[0].replace("Expected", "# Expected"),
             "# a b y0 m method value error below order"]
    for a_text, b_text, y0_text, steps in STUDIES:
        a, b, y0 = Fraction(a_text), Fraction(b_text), Fraction(y0_text)
        exponent = (Decimal(b_text) ** 2 - Decimal(a_text) ** 2) / 2
        exact = Decimal(y0_text) * exponent.exp()
        previous = None
        for m in steps:
            values = [six_decimals(v) for v in march(a, b, y0, m)]
            errors = [abs(v - exact) for v in values]
            for method, value, error in zip(range(3), values, errors):
                below = error < LIMIT
                order = "-"
                if previous is not None:
                    m1, e1 = previous[0], previous[1][method]
                    if not below and e1 >= LIMIT:
                        order = "%.9f" % ((e1 / error).ln() / (Decimal(m) / Decimal(m1)).ln())
                lines.append("%s %s %s %d %s %s %.12e %s %s" % (
                    a_text, b_text, y0_text, m, METHODS[method], format(value, ".6f"), error,
                    "yes" if below else "no", order))
            previous = (m, errors)
    return "\n".join(lines) + "\n"


if __name__ == "__main__":
    sys.stdout.write(table())
