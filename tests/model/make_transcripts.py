#!/usr/bin/env python3
"""Generate the transcript fixtures of odecompare in tests/transcripts/.

Regenerate them after a change to the model with

    python3 tests/model/make_transcripts.py

For every case NAME it writes
    NAME.in          the bytes given to the program on standard input
    NAME.utf8.out    standard output with a UTF-8 console
    NAME.cp866.out   standard output with a code page 866 console
    NAME.err         standard error; the code address is written as "????????"
                     and must be masked when comparing, the module is "odecompare"
    NAME.status      the exit status, one line

Each case states what it must show (exit status, fault kind, number of table
lines written); generation stops with an error when the model disagrees, so
the fixtures never silently drift from what the cases are meant to cover.
The cases of ORDER_CASES also name the variants of the march they tell
apart, which test_model.py checks.
"""

import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)

import odecompare_model as model  # noqa: E402

OUT_DIR = os.path.join(os.path.dirname(HERE), "transcripts")


def p(*answers, eol=b"\n"):
    """Answers joined into input lines."""
    return b"".join((a if isinstance(a, bytes) else a.encode("ascii")) + eol
                    for a in answers)


# name, input, expected status, expected fault kind (or None),
# expected number of table lines ("|..." lines) written, or None for "don't care"
CASES = [
    ("typical", p("0", "1", "1", "10", "N"), 0, None, 27),
    ("m4_table", p("0", "1", "1", "4", "N"), 0, None, 15),
    ("m1_single_step", p("0", "1", "1", "1", "N"), 0, None, 9),
    ("symmetric_negative_zero_row", p("-1", "1", "1", "10", "N"), 0, None, 27),
    ("two_problems", p("0", "1", "1", "2", "Y", "1", "2", "0.5", "3", "N"), 0, None, 11 + 13),
    ("repeat_yes", p("0", "1", "1", "1", "Yes", "0", "2", "1", "2", "N"), 0, None, 9 + 11),
    ("repeat_lower_y", p("0", "1", "1", "2", "y", "0", "1", "1", "2", "N"), 0, None, 11),
    ("repeat_empty_line", p("0", "1", "1", "2", "", "Y"), 0, None, 11),
    ("repeat_blank_then_y", p("0", "1", "1", "2", " Y", "0", "1", "1", "2", "N"), 0, None, 11),
    ("repeat_cyrillic", p("0", "1", "1", "2", "Да".encode("utf-8")), 0, None, 11),
    ("repeat_end_of_input", p("0", "1", "1", "2"), 0, None, 11),
    ("invalid_a_abc", p("abc", "1", "1", "2", "N"), 1, "EInOutError", 0),
    ("invalid_a_comma", p("1,5", "1", "1", "2", "N"), 1, "EInOutError", 0),
    ("invalid_a_minus_alone", p("-", "1", "1", "2", "N"), 1, "EInOutError", 0),
    ("invalid_b_exponent_without_digits", p("0", "1e+", "1", "2", "N"), 1, "EInOutError", 0),
    ("invalid_m_real", p("0", "1", "1", "2.5", "N"), 1, "EInOutError", 0),
    ("invalid_m_out_of_range", p("0", "1", "1", "2147483648", "N"), 1, "EInOutError", 0),
    ("invalid_m_nine_hex_digits", p("0", "1", "1", "$100000000", "N"), 1, "EInOutError", 0),
    ("m0_zero_divide", p("0", "1", "1", "0", "N"), 1, "EZeroDivide", 0),
    ("m0_equal_ends", p("3", "3", "1", "0", "N"), 1, "EInvalidOp", 0),
    ("end_of_input_at_start", b"", 1, "EInvalidOp", 0),
    ("end_of_input_after_b", p("0", "1"), 1, "EZeroDivide", 0),
    ("infinite_a", p("1e5120", "2", "1", "3", "N"), 1, "EInvalidOp", 7),
    ("negative_infinite_a", p("-1e5120", "0", "1", "3", "N"), 1, "EInvalidOp", 7),
    ("infinite_a_and_b", p("1e5120", "1e5120", "1", "3", "N"), 1, "EInvalidOp", 0),
    ("infinite_b_m0", p("0", "1e5120", "1", "0", "N"), 0, None, 7),
    ("overflow_while_reading", p("1e4933", "1", "1", "2", "N"), 1, "EOverflow", 0),
    ("overflow_mid_table", p("0", "10", "1e4925", "10", "N"), 1, "EOverflow", 17),
    ("overflow_large_step", p("0", "1e2000", "1", "10", "N"), 1, "EOverflow", 7),
    ("negative_m", p("0", "1", "1", "-3", "N"), 0, None, 7),
    ("b_below_a", p("1", "0", "1", "4", "N"), 0, None, 15),
    ("y0_zero", p("0", "1", "0", "3", "N"), 0, None, 13),
    ("a_equals_b", p("2", "2", "1", "3", "N"), 0, None, 13),
    ("hex_dollar", p("0", "1", "1", "$10", "N"), 0, None, 5 + 2 * 17),
    ("hex_x", p("0", "1", "1", "x10", "N"), 0, None, 5 + 2 * 17),
    ("hex_0x", p("0", "1", "1", "0x10", "N"), 0, None, 5 + 2 * 17),
    ("hex_negative", p("0", "1", "1", "-$10", "N"), 0, None, 7),
    ("hex_all_ones_is_minus_one", p("0", "1", "1", "$FFFFFFFF", "N"), 0, None, 7),
    ("integer_token_cut_at_32", p("0", "1", "1", "+" + "0" * 36 + "12", "N"),
     1, "EZeroDivide", 0),
    ("four_answers_on_one_line", p("0 1 1 10", "2", "1", "4", "N"), 0, None, 15),
    ("blank_lines_before_answers", b"\n\n0\n\n \t\n2\n\n\n1\n\r\n\n4\n\nN\n", 0, None, 15),
    ("crlf_line_ends", p("0", "1", "1", "4", "Y", "-1", "1", "2", "2", "N", eol=b"\r\n"),
     0, None, 15 + 11),
    ("cr_inside_line", b"0\r1\n2\n1\n4\nN\n", 0, None, 15),
    ("exponent_and_point_forms", p("1e-1", ".5e1", "+2.", "4", "N"), 0, None, 15),
    ("lone_point_and_negative_zero", p("-.", ".", "e5", "2", "N"), 0, None, 11),
    ("negative_zero_a", p("-0", "1", "1", "2", "N"), 0, None, 11),
    ("tiny_negative_a", p("-1e-5120", "-1e-4950", "1", "2", "N"), 0, None, 11),
    ("zero_with_huge_exponent", p("0e5120", "-0e6000", "1", "1", "N"), 0, None, 9),
    ("scientific_values", p("0", "1", "2e36", "4", "N"), 0, None, 15),
    ("scientific_abscissa", p("2e36", "3e36", "0", "2", "N"), 0, None, 11),
    ("large_fixed_19_digits", p("0", "0.5", "1.2e13", "2", "N"), 0, None, 11),
    ("large_fixed_18_digits", p("0", "0.1", "7.9e13", "1", "N"), 0, None, 9),
    ("near_ten_to_36", p("0", "1", "9.9e35", "2", "N"), 0, None, 11),
    # Just below a tie of the fourth shown digit, shown as 1.234E+0087: the
    # digit string of a scaling by other steps than s = floor(j·19728/65536)
    # (such as one more power of ten at once) rounds up to 1.235E+0087.
    ("scaling_steps_below_a_tie", p("0", "1e5120", "1.234499999999999999e87", "0", "N"), 0, None, 7),
    ("wide_cells", p("10", "12.5", "12345.5", "2", "N"), 0, None, 11),
    ("real_token_cut_at_64", p("0", "1", "1" + "0" * 69, "2", "N"), 0, None, 11),
    ("fraction_token_cut_at_64", p("0", "1", "0." + "3" * 68, "2", "N"), 0, None, 11),
    ("eof_mark_in_the_middle", b"0\n1\x1a\n1\n10\nN\n", 1, "EZeroDivide", 0),
    ("eof_mark_at_repeat", p("0", "1", "1", "2") + b"\x1aY\n0\n1\n1\n2\nN\n", 0, None, 11),
    ("denormal_values", p("0", "1", "1e-4940", "3", "N"), 0, None, 13),
    ("input_without_final_line_end", b"0\n1\n1\n3", 0, None, 13),
    ("control_bytes_as_blanks", b"\x00\x05 0\n\x1f1\n\t1\x0c\n\x0b2\nN\n", 0, None, 11),
    ("invalid_byte_in_token", b"0\n1\n1\x7f\n2\nN\n", 1, "EInOutError", 0),
]


# Tables that pin the order of the march's operations: for the same answers,
# each variant named (order_variants.py: a plausible slip such as another
# grouping of a sum) writes other digits.  A large y0 brings the ordinates'
# last bits into the shown decimals.  Found by order_variants.py's search;
# together they tell every variant apart but the Euler-Cauchy halves taken
# apart, which differ for denormal values only (a dialogue of 2000 steps in
# end_to_end/transcript_test.cpp).
# name, input, expected number of table lines, the variants it tells apart
ORDER_CASES = [
    # Euler's (x·h)·y; Euler-Cauchy's (y + k1/2) + k2/2 and its k2 as
    # (x + h)·((y + k1)·h); Runge-Kutta's (k1 + k4) + 2·(k2 + k3),
    # k1 + (2·k2 + (2·k3 + k4)), (k1 + 2·k2) + (2·k3 + k4), the sum times the
    # rounded 1/6, the sixths taken apart, the increments as x·(y·h) and k4 at
    # (x + h/2) + h/2; the step as b/m - a/m.
    ("orders_three_steps", p("-2.6", "3.0", "600e9", "3", "N"), 13,
     ("euler_x_h_times_y", "euler_cauchy_y_first", "euler_cauchy_k2_times_h_inside",
      "runge_kutta_ends_first", "runge_kutta_right_to_left", "runge_kutta_in_pairs",
      "runge_kutta_times_one_sixth", "runge_kutta_sixths_apart", "runge_kutta_times_h_inside",
      "runge_kutta_end_from_midpoint", "step_from_quotients")),
    # Euler's x·(y·h) and (x·h)·y; Runge-Kutta's k1 + 2·(k2 + k3) + k4 and
    # three other groupings, the sixths apart, the increments as x·(y·h); the
    # abscissa as a + i·h.
    ("orders_eight_steps_downwards", p("2.70", "-2.965", "507e10", "8", "N"), 23,
     ("euler_x_times_y_h", "euler_x_h_times_y", "runge_kutta_twice_middle_sum",
      "runge_kutta_ends_first", "runge_kutta_right_to_left", "runge_kutta_in_pairs",
      "runge_kutta_sixths_apart", "runge_kutta_times_h_inside", "abscissa_from_index")),
]

CASES += [(name, data, 0, None, lines) for name, data, lines, _ in ORDER_CASES]


def table_lines(stdout):
    return sum(1 for line in stdout.split(b"\r\n") if b"|" in line)


def fault_kind(stderr):
    if not stderr:
        return None
    return stderr.split(b" ")[1].decode("ascii")


def generate(out_dir=OUT_DIR):
    os.makedirs(out_dir, exist_ok=True)
    names = set()
    for name, data, status, kind, lines in CASES:
        if name in names:
            raise SystemExit("duplicate case %s" % name)
        names.add(name)
        results = {}
        for charset in ("utf8", "cp866"):
            results[charset] = model.run(data, charset=charset)
        stdout, stderr, got_status = results["utf8"]
        problems = []
        if got_status != status:
            problems.append("status %d, expected %d" % (got_status, status))
        if fault_kind(stderr) != kind:
            problems.append("fault %r, expected %r" % (fault_kind(stderr), kind))
        if lines is not None and table_lines(stdout) != lines:
            problems.append("%d table lines, expected %d" % (table_lines(stdout), lines))
        if results["cp866"][1] != stderr or results["cp866"][2] != got_status:
            problems.append("charsets disagree on stderr or status")
        if problems:
            raise SystemExit("case %s: %s" % (name, "; ".join(problems)))
        files = {
            name + ".in": data,
            name + ".utf8.out": stdout,
            name + ".cp866.out": results["cp866"][0],
            name + ".err": stderr,
            name + ".status": b"%d\n" % got_status,
        }
        for fname, content in files.items():
            with open(os.path.join(out_dir, fname), "wb") as f:
                f.write(content)
    # drop fixtures of cases that no longer exist
    for fname in os.listdir(out_dir):
        base = fname.split(".")[0]
        if base not in names:
            os.remove(os.path.join(out_dir, fname))
    return sorted(names)


if __name__ == "__main__":
    done = generate()
    print("%d cases written to %s" % (len(done), os.path.relpath(OUT_DIR)))
