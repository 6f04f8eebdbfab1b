#!/usr/bin/env python3
"""Expected values for the page's numbers (web/tests/page_numbers.test.mjs),
from the independent model (tests/model/odecompare_model.py) and Python's
decimal arithmetic.

Reads a JSON list of cases from standard input, each {"input": the bytes of
standard input as a string, "steps": the rows reached after the starting
row, or null for the whole table}, and writes a JSON list, for each case:

  problems   every problem the program reads from the input, in order:
             a, b, y0 as exact values and m
  and, for the first problem's table after `steps` steps:
  x          the abscissa of that row, exactly, and as the table shows it
  exact      y0 exp((x^2 - a^2) / 2) to 60 significant digits, and as a
             cell of the table would show it (exactCell)
  methods    for Euler, Euler-Cauchy and Runge-Kutta: the cell, the
             method's own error |value - exact| (the value exactly, not the
             cell) and the cell's distance |cell - exact|, to 30 significant
             digits; that distance as the C library's %.3e writes it
             (errorText), and whether it is below 100 half units of the
             cell's last digit (belowTable: the cell's last decimal, or its
             18th significant digit where it has more, or the last of a
             scientific cell's four)

An exact value is {"neg", "inf", "mant", "exp"}: (-1)^neg mant 2^exp, mant as
a decimal string.
"""

import json
import os
import sys
from decimal import ROUND_HALF_EVEN, ROUND_HALF_UP, Decimal, localcontext

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "tests", "model"))
import odecompare_model as model  # noqa: E402


def exact_json(v):
    return {"neg": v.neg, "inf": v.inf, "mant": str(v.mant), "exp": v.exp}


def problems_read(data):
    """The problems as the model's dialogue reads them."""
    inp = model.Input(data)
    problems = []
    try:
        while True:
            a = model.read_real(inp)
            b = model.read_real(inp)
            y0 = model.read_real(inp)
            m = model.read_integer(inp)
            problems.append((a, b, y0, m))
            answer = inp.read_byte()
            inp.skip_line()
            if answer != 0x59:
                break
    except model.ProgramFault:
        pass
    return problems


def decimal_of(v):
    """An 80-bit value in the decimal context's precision (80 digits)."""
    value = Decimal(v.mant) * Decimal(2) ** v.exp
    return -value if v.neg else value


TWO_TO_120 = Decimal(2) ** 120


def cell_of(value):
    """A decimal value as a cell shows it: 6 decimals below 2^120, else 4
    significant digits and a four-digit exponent, rounded half up."""
    if abs(value) < TWO_TO_120:
        text = str(abs(value).quantize(Decimal("0.000001"), rounding=ROUND_HALF_UP))
        return ("-" if value.is_signed() else "") + text
    digits, exponent = format(abs(value), ".3E").split("E")
    sign = "-" if exponent.startswith("-") else "+"
    return ("-" if value < 0 else "") + digits + "E" + sign + exponent.lstrip("+-").rjust(4, "0")


def e_text(value):
    """%.3e of a decimal value, rounded half to even."""
    if value == 0:
        return "0.000e+00"
    exponent = value.adjusted()
    lead = value.scaleb(-exponent).quantize(Decimal("1.000"), rounding=ROUND_HALF_EVEN)
    if lead >= 10:
        exponent += 1
        lead = value.scaleb(-exponent).quantize(Decimal("1.000"), rounding=ROUND_HALF_EVEN)
    return f"{lead}e{'-' if exponent < 0 else '+'}{abs(exponent):02d}"


def half_unit(cell):
    """Half a unit of the last digit a cell really shows."""
    if "E" in cell:
        mantissa, exponent = cell.split("E")
        return Decimal(5).scaleb(int(exponent) - len(mantissa.split(".")[1]) - 1)
    integer, fraction = cell.lstrip("-").split(".")
    significant = 0 if int(integer) == 0 else len(integer.lstrip("0"))
    last = significant - 18 if significant + len(fraction) > 18 else -len(fraction)
    return Decimal(5).scaleb(last - 1)


def table_row(a, b, y0, m, steps):
    """The node after `steps` steps of the march, as the model makes it."""
    h = model.step_size(a, b, m)
    x = a
    ye = yc = yr = y0
    for _ in range(steps):
        ye = model.euler_step(x, ye, h)
        yc = model.euler_cauchy_sum(yc, *model.euler_cauchy_increments(x, yc, h))
        yr = model.runge_kutta_sum(yr, *model.runge_kutta_increments(x, yr, h))
        x = model.next_abscissa(x, h, a, 0)
    return x, (ye, yc, yr)


def expected(case):
    data = case["input"].encode("latin-1")
    problems = problems_read(data)
    result = {"problems": [{"a": exact_json(a), "b": exact_json(b), "y0": exact_json(y0), "m": m}
                           for a, b, y0, m in problems]}
    if problems:
        a, b, y0, m = problems[0]
        steps = case.get("steps")
        steps = max(m, 0) if steps is None else steps
        try:
            x, values = table_row(a, b, y0, m, steps)
        except model.ProgramFault:
            return result  # no table
        result["x"] = exact_json(x)
        result["xText"] = model.format_real(x, 0, 3)
        with localcontext() as context:
            context.prec = 80
            context.Emax = 10 ** 9
            context.Emin = -10 ** 9
            context.rounding = ROUND_HALF_UP
            if y0.inf:
                exact = None
            else:
                z = (decimal_of(x) ** 2 - decimal_of(a) ** 2) / 2
                exact = decimal_of(y0) * z.exp()
            result["exact"] = None if exact is None else format(+exact, ".60e")
            result["exactCell"] = None if exact is None else cell_of(exact)
            methods = []
            for v in values:
                cell = model.format_real(v, 12, 6).strip()
                if exact is None or v.inf:
                    methods.append({"cell": cell, "error": None, "cellDistance": None})
                    continue
                error = format(abs(decimal_of(v) - exact), ".30e")
                if "Inf" in cell:
                    methods.append({"cell": cell, "error": error, "cellDistance": None})
                    continue
                distance = abs(Decimal(cell) - exact)
                methods.append({"cell": cell, "error": error, "cellDistance": format(distance, ".30e"),
                                "errorText": e_text(distance), "belowTable": distance < 100 * half_unit(cell)})
            result["methods"] = methods
    return result


def main():
    cases = json.load(sys.stdin)
    json.dump([expected(case) for case in cases], sys.stdout)


if __name__ == "__main__":
    main()
