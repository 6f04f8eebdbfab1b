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

  xShown     the abscissa to 10 significant digits, rounded half up, with
             no trailing zeros, in e-notation below 10^-5 and from 10^10 on:
             as the page writes a node beside the table
  exactG     the exact value as the C library's %.15g writes it

A case with "counts" (a list of step counts m) instead of "steps" is an
orders' study of the first problem, whose table is run for each m: the
result has, besides the problems, "study": {bShown (b as a node is
written), exactG (%.15g of y(b)), rows: for each m, {hText (%.6g of h),
methods: [{errorText, belowTable} or null where not measured, against
y(b)], orders: %.3f of log(e1/e2) / log(m2/m1) against the row before,
"-" where an error is unmeasured or below the table, "" on the first
row}]}.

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


def c_g(value, precision):
    """%.<precision>g of a decimal value, rounded half to even."""
    if value == 0:
        return "-0" if value.is_signed() else "0"
    with localcontext() as context:
        context.prec = precision
        context.rounding = ROUND_HALF_EVEN
        rounded = +value
    exponent = rounded.adjusted()
    digits = str(abs(rounded).scaleb(precision - 1 - exponent).to_integral_value())
    sign = "-" if rounded < 0 else ""
    if -4 <= exponent < precision:
        text = format(abs(rounded).quantize(Decimal(1).scaleb(min(0, exponent - precision + 1))), "f")
        if "." in text:
            text = text.rstrip("0").rstrip(".")
        return sign + text
    fraction = digits[1:].rstrip("0")
    return f"{sign}{digits[0]}{'.' + fraction if fraction else ''}e{'-' if exponent < 0 else '+'}{abs(exponent):02d}"


def node_text(v):
    """A node to 10 significant digits, rounded half up, no trailing zeros."""
    if v.inf:
        return "-Inf" if v.neg else "+Inf"
    if v.mant == 0:
        return "-0" if v.neg else "0"
    # mant 2^-k = mant 5^k 10^-k, exactly (a text is read without rounding).
    exact = Decimal(f"{v.mant << v.exp}" if v.exp >= 0 else f"{v.mant * 5 ** -v.exp}E{v.exp}")
    with localcontext() as context:
        context.prec = 10
        context.rounding = ROUND_HALF_UP
        rounded = +exact
    exponent = rounded.adjusted()
    sign = "-" if v.neg else ""
    if -5 <= exponent < 10:
        text = format(rounded, "f")
        return sign + (text.rstrip("0").rstrip(".") if "." in text else text)
    digits = str(rounded.scaleb(9 - exponent).to_integral_value()).rstrip("0")
    return f"{sign}{digits[0]}{'.' + digits[1:] if digits[1:] else ''}e{'-' if exponent < 0 else '+'}{abs(exponent)}"


def exact_value(a, y0, x):
    """y0 exp((x^2 - a^2) / 2), in the decimal context set by the caller."""
    z = (decimal_of(x) ** 2 - decimal_of(a) ** 2) / 2
    return decimal_of(y0) * z.exp()


def wide_context(context):
    context.prec = 80
    context.Emax = 10 ** 9
    context.Emin = -10 ** 9
    context.rounding = ROUND_HALF_UP


def study(a, b, y0, counts):
    """The orders' study of a problem: its table's last row for each m."""
    result = {"bShown": node_text(b), "exactG": None, "rows": []}
    with localcontext() as context:
        wide_context(context)
        exact = None if (a.inf or b.inf or y0.inf) else exact_value(a, y0, b)
        if exact is not None:
            result["exactG"] = c_g(exact, 15)
        errors = None
        for m in counts:
            h = model.step_size(a, b, m)
            _, values = table_row(a, b, y0, m, m)
            row = {"hText": ("-inf" if h.neg else "inf") if h.inf else c_g(decimal_of(h), 6), "methods": [], "orders": []}
            measured = []
            for v in values:
                cell = model.format_real(v, 12, 6).strip()
                if exact is None or "Inf" in cell:
                    row["methods"].append(None)
                    measured.append(None)
                    continue
                distance = abs(Decimal(cell) - exact)
                below = distance < 100 * half_unit(cell)
                row["methods"].append({"errorText": e_text(distance), "belowTable": below})
                measured.append(None if below else distance)
            for k, error in enumerate(measured):
                if errors is None:
                    row["orders"].append("")
                elif error is None or errors[k] is None:
                    row["orders"].append("-")
                else:
                    order = (errors[k][0] / error).ln() / (Decimal(m) / Decimal(errors[k][1])).ln()
                    row["orders"].append(str(order.quantize(Decimal("0.001"), rounding=ROUND_HALF_EVEN)))
            errors = [None if e is None else (e, m) for e in measured]
            result["rows"].append(row)
    return result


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
    if problems and case.get("counts"):
        a, b, y0, _ = problems[0]
        result["study"] = study(a, b, y0, case["counts"])
        return result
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
        result["xShown"] = node_text(x)
        with localcontext() as context:
            wide_context(context)
            exact = None if y0.inf else exact_value(a, y0, x)
            result["exact"] = None if exact is None else format(+exact, ".60e")
            result["exactCell"] = None if exact is None else cell_of(exact)
            result["exactG"] = None if exact is None else c_g(exact, 15)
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
    cases = json.loads(sys.stdin.buffer.read().decode("utf-8"))
    json.dump([expected(case) for case in cases], sys.stdout)


if __name__ == "__main__":
    main()
