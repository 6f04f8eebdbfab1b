#!/usr/bin/env python3
"""What odecompare-study's report and pictures must show for one study,
worked out here without odecompare-study and without odecompare.

    python3 study/tests/expected_report.py A B Y0 M [M]...

The tables' last rows come from the independent model of odecompare
(tests/model/odecompare_model.py).  Everything the companion computes from
them is computed here in 60-digit decimal arithmetic from the answers as
typed: y(b) = y0 exp((b^2 - a^2)/2), each error |cell - y(b)|, whether it is
below 100 times half a unit of its cell's last digit, the step h and each
order log(e1/e2)/log(m2/m1).  Each is then rounded to the digits that the
report shows.  odecompare-study works in 80-bit reals, which move a value by
a few parts in 10^19 of itself (and more through the exponential of a large
argument); a value that lies closer than that to a rounding boundary of the
digits shown, or to the mark's limit, could be shown either way, and the
script stops rather than guess.

It writes one line for each thing the test compares, the words separated by
single blanks (the report's own text as the C.UTF-8 locale shows it):

    exact TEXT                 y(b) as the report shows it
    order-rule doubling|ratio  which of the two explanations of the order
    row M H FIELD...           a line of the table of errors and orders
    note yes|no                whether the note on marked errors is there
    summary TEXT               one method's summary, its lines joined
    linear yes|no              whether the closing note on y0 is there
    title TEXT                 the solution picture's title in text
    tics LABEL...              the labels of the error picture's steps
    last X Y1 Y2 Y3              the last node in the solution picture's data
"""

import os
import sys
from decimal import Decimal, ROUND_FLOOR, localcontext, getcontext

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "tests", "model"))
import odecompare_model  # noqa: E402

getcontext().prec = 60

NAMES = ["Euler", "Euler-Cauchy", "Runge-Kutta"]
ORDERS = [1, 2, 4]
REACHED = Decimal("0.15")
# The relative rounding of one 80-bit operation.
ULP = Decimal(2) ** -63
# A value from here on rounds to an infinity in 80 bits; the largest and the
# smallest normal double, beyond which the pictures' data has a gap.
BEYOND_80_BITS = (Decimal(2) ** 64 - Decimal("0.5")) * Decimal(2) ** 16320
DOUBLE_MAX = (Decimal(2) ** 53 - 1) * Decimal(2) ** 971
DOUBLE_MIN = Decimal(2) ** -1022


class TooCloseToCall(Exception):
    pass


def check_apart(value, boundary, uncertainty, what):
    if abs(value - boundary) <= uncertainty:
        raise TooCloseToCall("%s: %s lies within %s of %s" % (what, value, uncertainty, boundary))


def rounded_digits(value, digits, uncertainty, what):
    """|value| rounded to `digits` significant digits: (digit string, decimal
    exponent of the first digit)."""
    magnitude = abs(value)
    exponent = magnitude.adjusted()
    unit = Decimal(1).scaleb(exponent - digits + 1)
    units = magnitude / unit
    whole = units.to_integral_value(rounding=ROUND_FLOOR)
    check_apart(units - whole, Decimal("0.5"), uncertainty / unit, what)
    count = int(whole) + (1 if units - whole > Decimal("0.5") else 0)
    if count == 10 ** digits:
        count //= 10
        exponent += 1
    return str(count), exponent


def c_exponent(exponent):
    return ("e-" if exponent < 0 else "e+") + "%02d" % abs(exponent)


def format_e(value, decimals, uncertainty, what):
    """C's %.{decimals}e."""
    digits, exponent = rounded_digits(value, decimals + 1, uncertainty, what)
    sign = "-" if value < 0 else ""
    return sign + digits[0] + "." + digits[1:] + c_exponent(exponent)


def format_g(value, precision, uncertainty, what):
    """C's %.{precision}g."""
    if value == 0:
        return "0"
    digits, exponent = rounded_digits(value, precision, uncertainty, what)
    sign = "-" if value < 0 else ""
    if -4 <= exponent < precision:
        if exponent >= 0:
            text = digits[:exponent + 1] + "." + digits[exponent + 1:]
        else:
            text = "0." + "0" * (-exponent - 1) + digits
        if "." in text:
            text = text.rstrip("0").rstrip(".")
        return sign + text
    mantissa = (digits[0] + "." + digits[1:]).rstrip("0").rstrip(".")
    return sign + mantissa + c_exponent(exponent)


def format_f(value, decimals, uncertainty, what):
    """C's %.{decimals}f, a negative value that rounds to zero keeping its sign."""
    unit = Decimal(1).scaleb(-decimals)
    units = abs(value) / unit
    whole = units.to_integral_value(rounding=ROUND_FLOOR)
    check_apart(units - whole, Decimal("0.5"), uncertainty / unit, what)
    count = int(whole) + (1 if units - whole > Decimal("0.5") else 0)
    text = str(count).rjust(decimals + 1, "0")
    return ("-" if value < 0 else "") + text[:-decimals] + "." + text[-decimals:]


def last_rows(a, b, y0, steps):
    """The model's last row of the table for each m: x and the three cells."""
    rows = []
    for m in steps:
        answers = ("%s\n%s\n%s\n%d\nN\n" % (a, b, y0, m)).encode("ascii")
        output, error, status = odecompare_model.run(answers)
        if status != 0:
            raise SystemExit("the model of odecompare fails on m = %d: %r" % (m, error))
        table = [line for line in output.decode("utf-8").split("\r\n") if line.startswith("| ")]
        rows.append([cell.strip() for cell in table[-1].split("|")[1:5]])
    return rows


def half_unit(cell):
    """Half a unit of the last digit the cell really shows: its decimals, but
    no digit past the 18th significant one (odecompare keeps 18 or 19), or
    the fourth significant digit of a cell in scientific notation."""
    if "E" in cell:
        mantissa, exponent = cell.split("E")
        return Decimal("0.5").scaleb(int(exponent) - len(mantissa.split(".")[1]))
    whole, decimals = cell.lstrip("-").split(".")
    significant = len(whole.lstrip("0"))
    last = -len(decimals) if significant + len(decimals) <= 18 else significant - 18
    return Decimal("0.5").scaleb(last)


def data_number(value, uncertainty, what):
    """A number of the pictures' data: 12 significant digits, or NaN (a gap)
    where a double cannot hold it, or only as a denormal."""
    if value is None or abs(value) > DOUBLE_MAX or (value != 0 and abs(value) < DOUBLE_MIN):
        return "NaN"
    return format_g(value, 12, uncertainty, what)


def ordinal_list(steps):
    texts = [str(m) for m in steps]
    return texts[0] if len(texts) == 1 else ", ".join(texts[:-1]) + " and " + texts[-1]


def study(a_text, b_text, y0_text, steps):
    a, b, y0 = Decimal(a_text), Decimal(b_text), Decimal(y0_text)
    lines = []
    argument = (b * b - a * a) / 2
    exact = y0 * argument.exp()
    # The 80-bit answers, the products and sums under the exponential and the
    # exponential itself each round once.
    exact_relative = ULP * (8 + 4 * (abs(a) + abs(b)) * (abs(a) + abs(b)))
    exact_uncertainty = abs(exact) * exact_relative
    check_apart(abs(exact), BEYOND_80_BITS, exact_uncertainty, "y(b) at the end of the range")
    exact_finite = abs(exact) < BEYOND_80_BITS
    lines.append("exact " + (format_g(exact, 15, exact_uncertainty, "y(b)") if exact_finite
                             else ("-inf" if exact < 0 else "inf")))
    doubling = all(steps[i] == 2 * steps[i - 1] for i in range(1, len(steps)))
    lines.append("order-rule " + ("doubling" if doubling else "ratio"))

    rows = last_rows(a_text, b_text, y0_text, steps)
    errors = []  # for each m, each method: (error, uncertainty, below), or None
    for m, row in zip(steps, rows):
        measured = []
        for method in range(3):
            if row[1 + method] in ("+Inf", "-Inf"):
                measured.append(None)
                continue
            cell = Decimal(row[1 + method])
            if not exact_finite or abs(cell) >= BEYOND_80_BITS:
                # The cell, or y(b), is an infinity as a real of the companion.
                measured.append(None)
                continue
            error = abs(cell - exact)
            uncertainty = abs(cell) * ULP + exact_uncertainty + error * ULP
            limit = 100 * half_unit(row[1 + method])
            check_apart(error, limit, uncertainty + limit * ULP, "the mark of m = %d, method %d" % (m, method))
            measured.append((error, uncertainty, error < limit))
        errors.append(measured)

    orders = []  # for each m, each method: the order or None
    for level, m in enumerate(steps):
        h = (b - a) / m
        h_uncertainty = (abs(a) + abs(b)) * ULP / m + abs(h) * ULP
        fields = [str(m), format_g(h, 6, h_uncertainty, "h of m = %d" % m)]
        level_orders = []
        for method in range(3):
            order = None
            if errors[level][method] is None:
                fields.append("n/a")
                if level > 0:
                    fields.append("-")
                level_orders.append(order)
                continue
            error, uncertainty, below = errors[level][method]
            if level > 0 and errors[level - 1][method] is not None:
                e1, u1, below1 = errors[level - 1][method]
                if not below and not below1:
                    with localcontext() as context:
                        context.prec = 60
                        spread = (Decimal(m) / Decimal(steps[level - 1])).ln()
                        order = (e1 / error).ln() / spread
                        order_uncertainty = (u1 / e1 + uncertainty / error + 4 * ULP) / spread
                    order = (order, format_f(order, 3, order_uncertainty, "order of m = %d, method %d" % (m, method)))
            level_orders.append(order)
            fields.append(format_e(error, 3, uncertainty, "error of m = %d, method %d" % (m, method)) +
                          ("*" if below else ""))
            if level > 0:
                fields.append(order[1] if order else "-")
        orders.append(level_orders)
        lines.append("row " + " ".join(fields))

    any_below = any(error is not None and error[2] for level in errors for error in level)
    lines.append("note " + ("yes" if any_below else "no"))
    for method in range(3):
        expected = ORDERS[method]
        text = NAMES[method] + ":"
        last = max((level for level in range(len(steps)) if orders[level][method]), default=None)
        below = [m for m, level in zip(steps, errors) if level[method] is not None and level[method][2]]
        unmeasured = [m for m, level in zip(steps, errors) if level[method] is None]
        reached = False
        if last is not None:
            value, shown = orders[last][method]
            check_apart(abs(value - expected), REACHED, Decimal("1e-15"), "reached, method %d" % method)
            reached = abs(value - expected) <= REACHED
            text += " %s from m = %d to %d, %s %d" % (shown, steps[last - 1], steps[last],
                                                      "near" if reached else "not yet near", expected)
        elif len(steps) < 2:
            text += " no order from a single m: give two or more"
        else:
            text += " no order can be observed"
        if below:
            text += (";" if last is not None else ":") + \
                " at m = %s its error is below what the table can show" % ordinal_list(below)
            if not reached:
                text += ", so the table cannot show its order come near %d" % expected
        if unmeasured:
            text += (";" if last is not None or below else ":") + \
                " at m = %s its error cannot be measured (a value beyond range)" % ordinal_list(unmeasured)
        lines.append("summary " + text)
    lines.append("linear " + ("yes" if any_below else "no"))

    m = steps[-1]
    h = (b - a) / m
    h_uncertainty = (abs(a) + abs(b)) * ULP / m + abs(h) * ULP
    lines.append("title y' = x y, y(%s) = %s, m = %d, h = %s" % (a_text, y0_text, m, format_g(h, 6, h_uncertainty, "h")))
    if len(steps) <= 8:
        labels = []
        for step in steps:
            size = abs(b - a) / step
            labels.append(format_g(size, 6, (abs(a) + abs(b)) * ULP / step + size * ULP, "|h| of m = %d" % step))
        lines.append("tics " + " ".join(labels))
    # The last node: x = a + m h, which is b up to the rounding of h and of
    # the sum, and the cells of the last row.
    last = rows[-1]
    node = [data_number(b, (abs(a) + abs(b)) * 4 * ULP, "the last node's x")]
    for cell in last[1:]:
        value = Decimal(cell) if cell not in ("+Inf", "-Inf") else None
        node.append(data_number(value, abs(value) * ULP if value is not None else 0, "a cell of the last node"))
    lines.append("last " + " ".join(node))
    limits = []
    for row in rows:
        cells = [cell for cell in row[1:] if cell not in ("+Inf", "-Inf") and abs(Decimal(cell)) < BEYOND_80_BITS]
        limit = max(100 * half_unit(cell) for cell in cells) if cells else None
        limits.append(data_number(limit, limit * ULP, "a limit") if limit is not None else "NaN")
    lines.append("limits " + " ".join(limits))
    return lines


def main(argv):
    if len(argv) < 5:
        raise SystemExit(__doc__.strip().splitlines()[2].strip())
    try:
        lines = study(argv[1], argv[2], argv[3], [int(m) for m in argv[4:]])
    except TooCloseToCall as close:
        raise SystemExit("too close to call, choose another study: %s" % close)
    sys.stdout.write("\n".join(lines) + "\n")


if __name__ == "__main__":
    main(sys.argv)
