#!/usr/bin/env python3
"""Marches that differ from the program's in one order of operations.

Each variant is a plausible slip in writing the march: another grouping of a
sum, another order of a product, a value computed another way.  In exact
arithmetic every variant gives the program's results; in rounded 80-bit
arithmetic each one gives other digits for some inputs.  The transcripts
made by make_transcripts.py name the variants they tell apart, so that a
table pins each order; this module is test tooling only.

    python3 tests/model/order_variants.py [--tries N] [--seed S] [VARIANT...]

searches random small problems for a few whose tables tell each variant
apart from the program's march and prints them, to choose transcript cases
(the cases "orders_..." of make_transcripts.py are what --tries 5000
--seed 2 prints, in about two minutes).
"""

import argparse
import os
import random
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)

import odecompare_model as M  # noqa: E402
from odecompare_model import TWO, SIX, add, div, mul, sub, from_int  # noqa: E402


def euler_x_times_y_h(x, y, h):
    return add(mul(x, mul(y, h)), y)             # x·(y·h) + y


def euler_x_h_times_y(x, y, h):
    return add(mul(mul(x, h), y), y)             # (x·h)·y + y


def euler_cauchy_halves_apart(y, k1, k2):
    return add(add(div(k1, TWO), div(k2, TWO)), y)   # (k1/2 + k2/2) + y


def euler_cauchy_y_first(y, k1, k2):
    return add(add(y, div(k1, TWO)), div(k2, TWO))   # (y + k1/2) + k2/2


def euler_cauchy_k2_times_h_inside(x, y, h):
    k1 = mul(M.right_hand_side(x, y), h)
    k2 = mul(add(x, h), mul(add(y, k1), h))      # (x + h)·((y + k1)·h)
    return k1, k2


def runge_kutta_twice_middle_sum(y, k1, k2, k3, k4):
    total = add(add(k1, mul(TWO, add(k2, k3))), k4)  # k1 + 2·(k2 + k3) + k4
    return add(div(total, SIX), y)


def runge_kutta_ends_first(y, k1, k2, k3, k4):
    total = add(add(k1, k4), mul(TWO, add(k2, k3)))  # (k1 + k4) + 2·(k2 + k3)
    return add(div(total, SIX), y)


def runge_kutta_right_to_left(y, k1, k2, k3, k4):
    total = add(k1, add(mul(TWO, k2), add(mul(TWO, k3), k4)))  # k1 + (2·k2 + (2·k3 + k4))
    return add(div(total, SIX), y)


def runge_kutta_in_pairs(y, k1, k2, k3, k4):
    total = add(add(k1, mul(TWO, k2)), add(mul(TWO, k3), k4))  # (k1 + 2·k2) + (2·k3 + k4)
    return add(div(total, SIX), y)


ONE_SIXTH = div(from_int(1), SIX)


def runge_kutta_times_one_sixth(y, k1, k2, k3, k4):
    total = add(add(add(k1, mul(TWO, k2)), mul(TWO, k3)), k4)
    return add(mul(total, ONE_SIXTH), y)         # the sum times the rounded 1/6


def runge_kutta_sixths_apart(y, k1, k2, k3, k4):
    three = from_int(3)
    return add(add(add(add(div(k1, SIX), div(k2, three)), div(k3, three)), div(k4, SIX)), y)


def runge_kutta_end_from_midpoint(x, y, h):
    k1, k2, k3, _ = M.runge_kutta_increments(x, y, h)
    x_mid = add(x, div(h, TWO))
    k4 = mul(M.right_hand_side(add(x_mid, div(h, TWO)), add(y, k3)), h)   # (x + h/2) + h/2
    return k1, k2, k3, k4


def runge_kutta_times_h_inside(x, y, h):
    def increment(xs, ys):
        return mul(xs, mul(ys, h))               # x·(y·h) for every increment
    k1 = increment(x, y)
    k2 = increment(add(x, div(h, TWO)), add(y, div(k1, TWO)))
    k3 = increment(add(x, div(h, TWO)), add(y, div(k2, TWO)))
    k4 = increment(add(x, h), add(y, k3))
    return k1, k2, k3, k4


def abscissa_from_index(x, h, a, steps):
    return add(a, mul(from_int(steps + 1), h))   # a + i·h


def step_from_quotients(a, b, m):
    return sub(div(b, from_int(m)), div(a, from_int(m)))   # b/m − a/m


# Each variant: name -> (what it changes, the march with that change).
VARIANTS = {
    "euler_x_times_y_h": ("Euler's x·(y·h) for (x·y)·h", M.Scheme(euler_step=euler_x_times_y_h)),
    "euler_x_h_times_y": ("Euler's (x·h)·y for (x·y)·h", M.Scheme(euler_step=euler_x_h_times_y)),
    "euler_cauchy_halves_apart": ("Euler–Cauchy's k1/2 + k2/2 for (k1 + k2)/2",
                                  M.Scheme(euler_cauchy_sum=euler_cauchy_halves_apart)),
    "euler_cauchy_y_first": ("Euler–Cauchy's (y + k1/2) + k2/2 for (k1 + k2)/2 + y",
                             M.Scheme(euler_cauchy_sum=euler_cauchy_y_first)),
    "euler_cauchy_k2_times_h_inside": ("Euler–Cauchy's k2 as (x + h)·((y + k1)·h)",
                                       M.Scheme(euler_cauchy_increments=euler_cauchy_k2_times_h_inside)),
    "runge_kutta_twice_middle_sum": ("Runge–Kutta's k1 + 2·(k2 + k3) + k4",
                                     M.Scheme(runge_kutta_sum=runge_kutta_twice_middle_sum)),
    "runge_kutta_ends_first": ("Runge–Kutta's (k1 + k4) + 2·(k2 + k3)",
                               M.Scheme(runge_kutta_sum=runge_kutta_ends_first)),
    "runge_kutta_right_to_left": ("Runge–Kutta's k1 + (2·k2 + (2·k3 + k4))",
                                  M.Scheme(runge_kutta_sum=runge_kutta_right_to_left)),
    "runge_kutta_in_pairs": ("Runge–Kutta's (k1 + 2·k2) + (2·k3 + k4)",
                             M.Scheme(runge_kutta_sum=runge_kutta_in_pairs)),
    "runge_kutta_times_one_sixth": ("Runge–Kutta's sum times the rounded 1/6",
                                    M.Scheme(runge_kutta_sum=runge_kutta_times_one_sixth)),
    "runge_kutta_sixths_apart": ("Runge–Kutta's k1/6 + k2/3 + k3/3 + k4/6",
                                 M.Scheme(runge_kutta_sum=runge_kutta_sixths_apart)),
    "runge_kutta_end_from_midpoint": ("Runge–Kutta's k4 at (x + h/2) + h/2",
                                      M.Scheme(runge_kutta_increments=runge_kutta_end_from_midpoint)),
    "runge_kutta_times_h_inside": ("Runge–Kutta's increments as x·(y·h)",
                                   M.Scheme(runge_kutta_increments=runge_kutta_times_h_inside)),
    "step_from_quotients": ("the step as b/m − a/m", M.Scheme(step_size=step_from_quotients)),
    "abscissa_from_index": ("the abscissa as a + i·h", M.Scheme(next_abscissa=abscissa_from_index)),
}


def tells_apart(data, variant):
    """True when the variant's run of the input differs from the program's."""
    return M.run(data, scheme=VARIANTS[variant][1]) != M.run(data)


def random_problem(rnd):
    """Answers of a small problem, and its input.  A large y0 puts the last
    bits of the ordinates into the shown decimals."""
    def decimal():
        return "%.*f" % (rnd.randint(1, 3), rnd.uniform(-3, 3))
    y0 = "%de%d" % (rnd.randint(1, 999), rnd.randint(0, 10))
    answers = [decimal(), decimal(), y0, str(rnd.randint(1, 12))]
    return answers, ("\n".join(answers) + "\nN\n").encode("ascii")


def main(argv=None):
    ap = argparse.ArgumentParser(description="Find problems that tell march variants apart.")
    ap.add_argument("variants", nargs="*", help="default: all")
    ap.add_argument("--tries", type=int, default=2000)
    ap.add_argument("--seed", type=int, default=1)
    args = ap.parse_args(argv)
    wanted = set(args.variants or VARIANTS)
    rnd = random.Random(args.seed)
    candidates = []
    for _ in range(args.tries):
        answers, data = random_problem(rnd)
        told = {name for name in wanted if tells_apart(data, name)}
        if told:
            candidates.append((answers, told))
    # A few problems that together tell every variant apart: each time the
    # one that tells most of those still left, the smallest m on a tie.
    left = set(wanted)
    while left and candidates:
        answers, told = max(candidates, key=lambda c: (len(c[1] & left), -int(c[0][3])))
        if not told & left:
            break
        print("%s: %s" % (" ".join(answers), ", ".join(sorted(told))))
        left -= told
    for name in sorted(left):
        print("no problem found for %s (%s)" % (name, VARIANTS[name][0]))
    return 0


if __name__ == "__main__":
    sys.exit(main())
