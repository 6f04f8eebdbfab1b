#!/usr/bin/env python3
"""Writes software_real_cases.inc: operations on 80-bit extended reals with
their exact results, for software_real_test.cpp.

Each result is computed here with exact rational arithmetic (fractions) and
rounded to the format by its definition: the nearest value of the form
n * 2^(E - 63) with E = max(floor(log2 |v|), -16382) and n below 2^64, ties
to the even n; an n of 2^64 carries into the next binade; beyond the largest
finite value an infinity.  Signs of exact zeros, infinities and the invalid
operations follow IEEE 754 (rounding to nearest) and the x87's default NaN;
a NaN operand gives the NaN that the x87 chooses.  Comparisons follow IEEE
754's order (a NaN unordered, the zeros equal); negation and the absolute
value change the sign bit alone.

    python3 tools/generate_software_real_cases.py > tests/software_real_cases.inc
"""

import random
from fractions import Fraction

BIAS = 16383
MIN_EXPONENT = 1 - BIAS  # of the least normal, and the denormals' scale
INTEGER_BIT = 1 << 63
QUIET_BIT = 1 << 62
INFINITY = "inf"
NAN = "nan"
DEFAULT_NAN = (0xFFFF, 0xC000000000000000)


def binary_exponent(magnitude):
    """floor(log2(magnitude)) for a positive fraction."""
    e = magnitude.numerator.bit_length() - magnitude.denominator.bit_length()
    while Fraction(2) ** e > magnitude:
        e -= 1
    while Fraction(2) ** (e + 1) <= magnitude:
        e += 1
    return e


def round_half_even(q):
    n = q.numerator // q.denominator
    rest = q - n
    if rest > Fraction(1, 2) or (rest == Fraction(1, 2) and n % 2 == 1):
        n += 1
    return n


def encode(value, negative_zero=False):
    """Bits (signAndExponent, significand) of a value: a fraction, or
    (sign, INFINITY), or NAN."""
    if value == NAN:
        return DEFAULT_NAN
    if isinstance(value, tuple):
        sign, kind = value
        assert kind == INFINITY
        return ((0x8000 if sign < 0 else 0) | 0x7FFF, INTEGER_BIT)
    sign = 0x8000 if value < 0 or (value == 0 and negative_zero) else 0
    magnitude = abs(value)
    if magnitude == 0:
        return (sign, 0)
    exponent = max(binary_exponent(magnitude), MIN_EXPONENT)
    n = round_half_even(magnitude / Fraction(2) ** (exponent - 63))
    if n == 1 << 64:
        n = INTEGER_BIT
        exponent += 1
    if exponent > BIAS:
        return (sign | 0x7FFF, INTEGER_BIT)
    if n < INTEGER_BIT:
        return (sign, n)  # a denormal, or zero
    return (sign | (exponent + BIAS), n)


def decode(bits):
    """The value of a bit pattern: a fraction with its sign (zeros keep
    theirs), or an infinity, or NAN."""
    sign_and_exponent, significand = bits
    negative = sign_and_exponent & 0x8000 != 0
    exponent = sign_and_exponent & 0x7FFF
    if exponent == 0x7FFF:
        return NAN if significand != INTEGER_BIT else (-1 if negative else 1, INFINITY)
    magnitude = Fraction(significand) * Fraction(2) ** (max(exponent, 1) - BIAS - 63)
    return (-magnitude if negative else magnitude), negative


def exact(fraction):
    """The bits of an exactly representable value."""
    bits = encode(fraction)
    assert decode(bits)[0] == fraction, fraction
    return bits


def propagate_nan(x, y):
    """The x87's result of an operation on a NaN: that NaN made quiet; of two,
    the one with the larger significand, on equal significands the positive
    one.  A subtraction keeps the NaN's own sign."""
    x_nan, y_nan = decode(x) == NAN, decode(y) == NAN
    if x_nan and y_nan:
        if x[1] == y[1]:
            chosen = (0x7FFF | (x[0] & y[0] & 0x8000), x[1])
        else:
            chosen = x if x[1] > y[1] else y
    else:
        chosen = x if x_nan else y
    return (chosen[0], chosen[1] | QUIET_BIT)


def compute(op, x, y):
    """The rounded result of x op y, by IEEE 754's rules."""
    a, b = decode(x), decode(y)
    if a == NAN or b == NAN:
        return propagate_nan(x, y)
    if op == "-":
        b = (-b[0], b[1]) if isinstance(b[1], str) else (-b[0], not b[1])
        op = "+"
    a_inf, b_inf = isinstance(a[1], str), isinstance(b[1], str)
    if op == "+":
        if a_inf and b_inf:
            return encode(a) if a[0] == b[0] else DEFAULT_NAN
        if a_inf or b_inf:
            return encode(a if a_inf else b)
        total = a[0] + b[0]
        if total == 0:
            both_negative_zeros = a[0] == 0 and b[0] == 0 and a[1] and b[1]
            return encode(Fraction(0), negative_zero=both_negative_zeros)
        return encode(total)
    negative = (a[0] < 0 if a_inf else a[1]) != (b[0] < 0 if b_inf else b[1])
    a_zero, b_zero = not a_inf and a[0] == 0, not b_inf and b[0] == 0
    if op == "*":
        if (a_inf and b_zero) or (b_inf and a_zero):
            return DEFAULT_NAN
        if a_inf or b_inf:
            return encode((-1 if negative else 1, INFINITY))
        product = a[0] * b[0]
        return encode(product, negative_zero=negative)
    assert op == "/"
    if (a_inf and b_inf) or (a_zero and b_zero):
        return DEFAULT_NAN
    if a_inf or b_zero:
        return encode((-1 if negative else 1, INFINITY))
    if b_inf:
        return encode(Fraction(0), negative_zero=negative)
    return encode(a[0] / b[0], negative_zero=negative)


TWO = Fraction(2)
ONE = exact(Fraction(1))
LEAST_DENORMAL = (0x0000, 1)
LARGEST_DENORMAL = (0x0000, 0x7FFFFFFFFFFFFFFF)
LEAST_NORMAL = (0x0001, INTEGER_BIT)
MAX_FINITE = (0x7FFE, 0xFFFFFFFFFFFFFFFF)
PLUS_INFINITY = (0x7FFF, INTEGER_BIT)
MINUS_INFINITY = (0xFFFF, INTEGER_BIT)
PLUS_ZERO = (0x0000, 0)
MINUS_ZERO = (0x8000, 0)


# Two significands whose product is 2^127 - 2^62 = (2^65 - 1) * 2^62: normalized,
# 2^64 - 1/2, a tie whose rounding carries out of the significand.  (No
# product of two significands lies within half an ulp below 2^128.)
CARRYING_FACTORS = (31 * 8191 * 2**46, 145295143558111 * 2**16)
assert CARRYING_FACTORS[0] * CARRYING_FACTORS[1] == 2**127 - 2**62
assert all(2**63 <= f < 2**64 for f in CARRYING_FACTORS)


def negate(bits):
    return (bits[0] ^ 0x8000, bits[1])


def power(k):
    return exact(TWO ** k)


def value(f):
    return exact(Fraction(f))


# (description, x, op, y): the table of operations.
OPERATIONS = [
    # Rounding to nearest, ties to even, in the normal range.
    ("half an ulp above 1 is a tie: 1 is even", ONE, "+", power(-64)),
    ("half an ulp above an odd significand is a tie: up", exact(1 + TWO**-63), "+", power(-64)),
    ("a little more than half an ulp: up", ONE, "+", exact(TWO**-64 + TWO**-126)),
    ("a little less than half an ulp: down", ONE, "+", exact(TWO**-64 - TWO**-127)),
    ("a tie just below 1, where the ulp halves: to 1", ONE, "-", power(-65)),
    ("three quarters of the lower ulp below 1", ONE, "-", exact(3 * TWO**-66)),
    ("a tie that carries into the next binade", exact(2 - TWO**-63), "+", power(-64)),
    ("far below the rounding position: 1 + the least denormal", ONE, "+", LEAST_DENORMAL),
    ("far below the rounding position: 1 - the least denormal", ONE, "-", LEAST_DENORMAL),
    ("cancellation leaves one bit", ONE, "-", exact(1 - TWO**-64)),
    ("cancellation after alignment by one bit", exact(1 + TWO**-63), "-", exact(Fraction(1, 2) + TWO**-64)),
    ("1 + 1", ONE, "+", ONE),
    ("-1 - 1", value(-1), "-", ONE),
    ("2 - 3", value(2), "-", value(3)),
    ("(1 + 2^-32)^2: a tie to the even 1 + 2^-31", exact(1 + TWO**-32), "*", exact(1 + TWO**-32)),
    ("a product tie up to the even significand", exact(1 + TWO**-63), "*", exact(Fraction(3, 2))),
    ("a product just above a tie", exact(1 + TWO**-63), "*", exact(Fraction(3, 2) + TWO**-62)),
    ("a product tie whose rounding carries into the next binade", exact(CARRYING_FACTORS[0] * TWO**-63), "*",
     exact(CARRYING_FACTORS[1] * TWO**-63)),
    ("-2 * 3", value(-2), "*", value(3)),
    ("1 / 3 rounds up", ONE, "/", value(3)),
    ("2 / 3 rounds up too", value(2), "/", value(3)),
    ("1 / 6", ONE, "/", value(6)),
    ("-7 / 6 rounds toward zero", value(-7), "/", value(6)),
    ("6 / 2 (a power-of-two divisor)", value(6), "/", value(2)),
    ("1 / (1 - 2^-64): just above a tie, up", ONE, "/", exact(1 - TWO**-64)),
    ("(2^64 - 1) / (2^64 - 3)", exact(TWO**64 - 1), "/", exact(TWO**64 - 3)),
    # Where random operands seldom go.  A quotient whose remainder r is
    # (b - 1) / 2 for an odd divisor significand b: 1 / (2b) of an ulp below
    # a tie, so that r against b - r (not against b / 2 rounded down) decides.
    ("a quotient 1/(2b) of an ulp below a tie: down", (0x745C, 0xE6D8DEB7A73008E6), "/",
     (0xF45F, 0x94A61EDC0E419BA7)),
    # A difference whose subtrahend is aligned by 65 bits and keeps a bit
    # beyond them: just below a tie, so the dropped bit must stay sticky.
    ("1 - 2^-65 (1 + 2^-63): just below a tie, down", ONE, "-", exact(TWO**-65 * (1 + TWO**-63))),
    # A difference that borrows from the subtrahend's bits below the
    # significand, inline without normalization.
    ("1.5 - 2^-10 (1 + 2^-63) borrows below the last place", exact(Fraction(3, 2)), "-",
     exact(TWO**-10 * (1 + TWO**-63))),
    # Quotients of significands whose digits in base 2^32, estimated from the
    # divisor's upper half alone, are too large: by one in each digit of the
    # first, by two in the first digit of the second, by one in the first
    # digit of the third.  (The standard C++ form divides so.)
    ("a quotient whose every digit estimate is one too large", (0xBFDB, 0x80000001927DE562), "/",
     (0x3FDA, 0xFFFFFFFFC5BEF325)),
    ("a quotient whose first digit estimate is two too large", exact(0x98072E8C35BF992D * TWO**-63), "/",
     exact(0xA265B1F5FFFFFF19 * TWO**-63)),
    ("a quotient whose first digit estimate is one too large", exact(0xEC0FD4F5F8130C42 * TWO**-63), "/",
     exact(0x8000000DE1988AD9 * TWO**-63)),
    # Gradual underflow.
    ("least denormal + least denormal", LEAST_DENORMAL, "+", LEAST_DENORMAL),
    ("denormal + denormal carries into the least normal", LARGEST_DENORMAL, "+", LEAST_DENORMAL),
    ("denormal + denormal carries into the normal range", (0x0000, 0x6000000000000000), "+",
     (0x0000, 0x7000000000000000)),
    ("least normal - least denormal is the largest denormal", LEAST_NORMAL, "-", LEAST_DENORMAL),
    ("two normals whose difference is a denormal", exact(TWO**-16382 * 3), "-",
     exact(TWO**-16382 * Fraction(5, 2))),
    ("least normal / 2", LEAST_NORMAL, "/", value(2)),
    ("least denormal / 2: a tie to the even 0", LEAST_DENORMAL, "/", value(2)),
    ("-least denormal * 0.5: a tie to -0", negate(LEAST_DENORMAL), "*", exact(Fraction(1, 2))),
    ("least denormal * 1.5: a tie to the even 2", LEAST_DENORMAL, "*", exact(Fraction(3, 2))),
    ("least denormal * 0.75: up to 1", LEAST_DENORMAL, "*", exact(Fraction(3, 4))),
    ("three least denormals / 2: a tie to the even 2", (0x0000, 3), "/", value(2)),
    ("least denormal / 3: down to 0", LEAST_DENORMAL, "/", value(3)),
    ("two least denormals / 3: up to 1", (0x0000, 2), "/", value(3)),
    ("a denormal product that rounds up to the least normal", LARGEST_DENORMAL, "*", exact(1 + TWO**-63)),
    ("a quotient that ties up to the least normal", exact(2 - TWO**-63), "/", power(16383)),
    ("a denormal product tie at a longer shift", exact(TWO**-16300 * (1 + TWO**-45 + TWO**-46)), "*",
     power(-100)),
    # 2^-16445 (1 + 2^-63)(2 - 2^-63): shifted by 64 bits into the denormals,
    # a little more than half of the least denormal, kept by the sticky bit.
    ("a denormal product just above a tie at a shift of 64: up", (0x1F40, 0x8000000000000001), "*",
     (0x207F, 0xFFFFFFFFFFFFFFFF)),
    ("a normal product of denormal and normal", LEAST_DENORMAL, "*", power(100)),
    ("least denormal / least denormal", LEAST_DENORMAL, "/", LEAST_DENORMAL),
    ("a denormal divided into the normal range", LARGEST_DENORMAL, "/", power(-10)),
    ("underflow of a product to -0", negate(LEAST_NORMAL), "*", LEAST_NORMAL),
    ("underflow of a quotient to 0", LEAST_NORMAL, "/", MAX_FINITE),
    # The overflow threshold.
    ("the largest finite + half its ulp: a tie, odd: infinity", MAX_FINITE, "+", power(16319)),
    ("the largest finite + less than half its ulp", MAX_FINITE, "+", exact(TWO**16319 - TWO**16255)),
    ("the largest finite + the largest finite", MAX_FINITE, "+", MAX_FINITE),
    ("-largest finite - largest finite", negate(MAX_FINITE), "-", MAX_FINITE),
    ("the largest finite * 1", MAX_FINITE, "*", ONE),
    ("the largest finite * (1 + 2^-63): infinity", MAX_FINITE, "*", exact(1 + TWO**-63)),
    ("2^8191 * 2^8192 is the largest binade", power(8191), "*", power(8192)),
    ("2^8192 * 2^8192: infinity", power(8192), "*", power(8192)),
    ("-2^8192 * 2^8192: -infinity", negate(power(8192)), "*", power(8192)),
    ("a product tie that rounds up to 2^16384: infinity", exact(CARRYING_FACTORS[0] * TWO**16320), "*",
     exact(CARRYING_FACTORS[1] * TWO**-63)),
    ("the largest finite / 0.5: infinity", MAX_FINITE, "/", exact(Fraction(1, 2))),
    ("the largest finite / (1 - 2^-64) is 2^16384: infinity", MAX_FINITE, "/", exact(1 - TWO**-64)),
    ("the largest finite / 2", MAX_FINITE, "/", value(2)),
    ("2^16383 / 2^-1 by a power of two: infinity", power(16383), "/", power(-1)),
    # Exact zeros and their signs.
    ("x + -x is +0", value(5), "+", value(-5)),
    ("-x + x is +0", value(-5), "+", value(5)),
    ("x - x is +0", exact(Fraction(3, 8)), "-", exact(Fraction(3, 8))),
    ("-x - -x is +0", value(-3), "-", value(-3)),
    ("a denormal - itself is +0", (0x0000, 12345), "-", (0x0000, 12345)),
    ("0 + 0", PLUS_ZERO, "+", PLUS_ZERO),
    ("-0 + -0 is -0", MINUS_ZERO, "+", MINUS_ZERO),
    ("-0 + 0 is +0", MINUS_ZERO, "+", PLUS_ZERO),
    ("0 + -0 is +0", PLUS_ZERO, "+", MINUS_ZERO),
    ("0 - 0 is +0", PLUS_ZERO, "-", PLUS_ZERO),
    ("-0 - 0 is -0", MINUS_ZERO, "-", PLUS_ZERO),
    ("0 - -0 is +0", PLUS_ZERO, "-", MINUS_ZERO),
    ("-0 - -0 is +0", MINUS_ZERO, "-", MINUS_ZERO),
    ("-0 + a denormal", MINUS_ZERO, "+", LEAST_DENORMAL),
    ("x + 0 is x", value(-5), "+", PLUS_ZERO),
    ("0 - x is -x", PLUS_ZERO, "-", value(5)),
    ("-0 * 5 is -0", MINUS_ZERO, "*", value(5)),
    ("0 * -5 is -0", PLUS_ZERO, "*", value(-5)),
    ("-0 * -0 is +0", MINUS_ZERO, "*", MINUS_ZERO),
    ("-0 / 5 is -0", MINUS_ZERO, "/", value(5)),
    ("0 / -5 is -0", PLUS_ZERO, "/", value(-5)),
    # Infinities.
    ("inf + inf", PLUS_INFINITY, "+", PLUS_INFINITY),
    ("-inf + -inf", MINUS_INFINITY, "+", MINUS_INFINITY),
    ("inf - -inf", PLUS_INFINITY, "-", MINUS_INFINITY),
    ("inf + 1", PLUS_INFINITY, "+", ONE),
    ("1 - inf", ONE, "-", PLUS_INFINITY),
    ("-inf + the largest finite", MINUS_INFINITY, "+", MAX_FINITE),
    ("-inf * -2", MINUS_INFINITY, "*", value(-2)),
    ("inf * a denormal", PLUS_INFINITY, "*", LEAST_DENORMAL),
    ("-inf * inf", MINUS_INFINITY, "*", PLUS_INFINITY),
    ("inf / -3", PLUS_INFINITY, "/", value(-3)),
    ("5 / inf is 0", value(5), "/", PLUS_INFINITY),
    ("-5 / inf is -0", value(-5), "/", PLUS_INFINITY),
    ("inf / 0 is inf", PLUS_INFINITY, "/", PLUS_ZERO),
    ("-inf / -0 is inf", MINUS_INFINITY, "/", MINUS_ZERO),
    ("0 / inf is 0", PLUS_ZERO, "/", PLUS_INFINITY),
    # Division by zero of a finite dividend.
    ("1 / 0 is inf", ONE, "/", PLUS_ZERO),
    ("-1 / 0 is -inf", value(-1), "/", PLUS_ZERO),
    ("1 / -0 is -inf", ONE, "/", MINUS_ZERO),
    ("-1 / -0 is inf", value(-1), "/", MINUS_ZERO),
    ("a denormal / 0 is inf", LEAST_DENORMAL, "/", PLUS_ZERO),
    # Invalid operations: the default NaN.
    ("inf - inf", PLUS_INFINITY, "-", PLUS_INFINITY),
    ("inf + -inf", PLUS_INFINITY, "+", MINUS_INFINITY),
    ("-inf + inf", MINUS_INFINITY, "+", PLUS_INFINITY),
    ("0 * inf", PLUS_ZERO, "*", PLUS_INFINITY),
    ("-inf * -0", MINUS_INFINITY, "*", MINUS_ZERO),
    ("0 / 0", PLUS_ZERO, "/", PLUS_ZERO),
    ("-0 / 0", MINUS_ZERO, "/", PLUS_ZERO),
    ("inf / inf", PLUS_INFINITY, "/", PLUS_INFINITY),
    ("-inf / inf", MINUS_INFINITY, "/", PLUS_INFINITY),
]

# Operands with every bit of their significands in play, drawn with a fixed
# seed: the carries between the wide arithmetic's 32-bit halves and digits,
# and the bits that shifts move between words, for each kind of operation.
RANDOM = random.Random(20270103)


def drawn(exponent, sign=None):
    """A finite value of that exponent field (0 for a denormal) with a drawn
    significand and sign."""
    negative = RANDOM.getrandbits(1) if sign is None else sign
    significand = RANDOM.getrandbits(64)
    significand = significand & ~INTEGER_BIT if exponent == 0 else significand | INTEGER_BIT
    return ((0x8000 if negative else 0) | exponent, significand)


for distance in (0, 1, 2, 31, 32, 33, 62, 63, 64, 65, 66, 127, 128, 129, 300):
    for op in "+-":
        x_exponent = RANDOM.randrange(0x3000, 0x5000)
        OPERATIONS.append(("drawn operands %d binades apart: x %s y" % (distance, op), drawn(x_exponent), op,
                           drawn(x_exponent - distance)))
for _ in range(12):  # same signs and large significands: the sum carries out
    x_exponent, distance = RANDOM.randrange(0x3000, 0x5000), RANDOM.choice((0, 1, 2, 40, 63))
    x = (x_exponent, (2**64 - 1) ^ RANDOM.getrandbits(20))
    OPERATIONS.append(("a drawn sum that carries out", x, "+", drawn(x_exponent - distance, 0)))
for op in "*/":
    for _ in range(16):
        OPERATIONS.append(("drawn normal operands: x %s y" % op, drawn(RANDOM.randrange(0x2000, 0x6000)), op,
                           drawn(RANDOM.randrange(0x2000, 0x6000))))
    # Results below the normal range, shifted there by 1 to 70 bits.
    for _ in range(16):
        shift = RANDOM.randrange(1, 71)
        x_exponent = RANDOM.randrange(0x1000, 0x2000)
        y_exponent = 1 - shift - x_exponent + BIAS if op == "*" else x_exponent + shift - 1 + BIAS
        OPERATIONS.append(("drawn operands of a result below the normal range: x %s y" % op, drawn(x_exponent), op,
                           drawn(y_exponent)))
for op in "+-*/":  # a denormal operand with a normal one of a low binade
    for _ in range(6):
        OPERATIONS.append(("a drawn denormal and a drawn low normal: x %s y" % op, drawn(RANDOM.randrange(1, 70)), op,
                           drawn(0)))
    OPERATIONS.append(("two drawn denormals: x %s y" % op, drawn(0), op, drawn(0)))


def bits_of(exponent, significand, negative=False):
    return ((0x8000 if negative else 0) | exponent, significand)


def dividend_of_quotient(quotient, below_half):
    """Significands a >= b whose quotient a * 2^63 / b is `quotient` with a
    nonzero remainder r, r < b - r or not as asked (None: either)."""
    while True:
        b = INTEGER_BIT | RANDOM.getrandbits(63)
        remainder = (-quotient * b) % INTEGER_BIT  # makes quotient * b + r a multiple of 2^63
        if remainder != 0 and (below_half is None or (remainder < b - remainder) == below_half):
            return (quotient * b + remainder) >> 63, b


# Results below the normal range, shifted right by `shift` bits there, whose
# dropped bits are exactly a half but for a nonzero bit further down, with
# an even significand kept: only that bit, kept sticky, takes them up.  A
# product of 2^63 + 1 and 2^63 + 2^(shift-1) - 1 is normalized to the 128-bit
# 2^127 + 2^64 (2^63 + 2^(shift-1)) + 2^shift - 2: the half in the high word,
# the sticky bits in the low one.
for shift in (2, 3, 32, 33, 63):
    x = bits_of(0x2000, INTEGER_BIT + 1)
    y = bits_of(1 - shift - 0x2000 + BIAS, INTEGER_BIT + 2 ** (shift - 1) - 1)  # the product's exponent 1 - shift
    OPERATIONS.append(("a denormal product just above a tie at a shift of %d: up" % shift, x, "*", y))
# The same for quotients, whose bits beyond the 64 of the quotient are only
# the remainder's: the quotient 2^63 + 2 shifted by 2 bits, and 2^63 + 1 by
# 64 (its last bit is that of the half, and the remainder's makes it more).
for quotient, shift, below_half in ((INTEGER_BIT + 2, 2, True), (INTEGER_BIT + 1, 64, True),
                                    (INTEGER_BIT + 1, 64, False)):
    a, b = dividend_of_quotient(quotient, below_half)
    x_exponent = 0x0100
    what = "a denormal quotient just above a tie at a shift of %d, the remainder %s half the divisor: up" % (
        shift, "below" if below_half else "above")
    OPERATIONS.append((what, bits_of(x_exponent, a),
                       "/", bits_of(x_exponent - (1 - shift) + BIAS, b)))
# A quotient whose remainder is one below the divisor: (2^64 - 2) * 2^64 is
# 2^64 - 2 times 2^64 - 1, and 2^64 - 2 over.
OPERATIONS.append(("a quotient whose remainder is one below the divisor", bits_of(0x3FFF, 2**64 - 2), "/",
                   bits_of(0x3FFF, 2**64 - 1)))

# A product normalized without a shift whose low word is 3 and whose high
# word ends in the bits 01, shifted right by 1 below the normal range: the
# half in the high word's last bit, and the low word's last bit both kept
# (in the new last bit) and sticky: up.
PRODUCT_LOW_WORD_3 = (0xFB2370FA0A097C97, 0x89C4E40C41554975)
assert PRODUCT_LOW_WORD_3[0] * PRODUCT_LOW_WORD_3[1] % 2**66 == 2**64 + 3
assert PRODUCT_LOW_WORD_3[0] * PRODUCT_LOW_WORD_3[1] >= 2**127
OPERATIONS.append(("a denormal product at a shift of 1 whose last bit kept is also sticky: up",
                   bits_of(0x2000, PRODUCT_LOW_WORD_3[0]), "*", bits_of(BIAS - 1 - 0x2000, PRODUCT_LOW_WORD_3[1])))
# A product whose 128 bits are 5 * 2^125 + L, L a nonzero multiple of 4
# below 2^62, shifted right by 62 bits below the normal range: the high word
# gives the even 2 and exactly a half, and L, all of it dropped, is the
# sticky part.
PRODUCT_HALF_AT_62 = (0xE6E634942F45E678, 0xB164B585508E1C9F)
PRODUCT_HALF_AT_62_LOW = PRODUCT_HALF_AT_62[0] * PRODUCT_HALF_AT_62[1] - 5 * 2**125
assert 4 <= PRODUCT_HALF_AT_62_LOW < 2**62 and PRODUCT_HALF_AT_62_LOW % 4 == 0
OPERATIONS.append(("a denormal product just above a tie at a shift of 62, the sticky bits in the low word: up",
                   bits_of(0x2000, PRODUCT_HALF_AT_62[0]), "*", bits_of(BIAS - 62 - 0x2000, PRODUCT_HALF_AT_62[1])))
# Significands a < b, b odd, whose remainder of a * 2^64 over b is (b - 1) / 2:
# 1 / (2b) of an ulp below a tie, for the dividend taken as a * 2^64.
QUOTIENT_BELOW_TIE_A_BELOW_B = (0x86DECED39994C256, 0xB2899387269E0D37)
assert (QUOTIENT_BELOW_TIE_A_BELOW_B[0] << 64) % QUOTIENT_BELOW_TIE_A_BELOW_B[1] == QUOTIENT_BELOW_TIE_A_BELOW_B[1] // 2
OPERATIONS.append(("a quotient 1/(2b) of an ulp below a tie, a < b: down", bits_of(0x3FFF, QUOTIENT_BELOW_TIE_A_BELOW_B[0]),
                   "/", bits_of(0x3FFF, QUOTIENT_BELOW_TIE_A_BELOW_B[1])))
OPERATIONS.extend([
    # The subtrahend's last bit, aligned by one, is a half below the last
    # place, borrowed from an even significand: a tie, kept.
    ("an inline difference on a tie, the even significand kept", bits_of(0x3FFF, 0xE000000000000001), "-",
     bits_of(0x3FFE, 0x8000000000000001)),
    # Aligned by 65 bits, the subtrahend's last two bits are the last one
    # kept and a sticky one: just above the half, so just below the tie.
    ("1 - 2^-65 (1 + 3 * 2^-63): just below a tie, down", ONE, "-", exact(TWO**-65 * (1 + 3 * TWO**-63))),
])

# Sums of a normal and a denormal operand that carry out of the significand
# (out of line: only a denormal operand takes a carrying sum there): the bit
# shifted out is a half, with the operand's bits beyond it or none.
LOW_NORMAL_ALL_ONES = bits_of(0x0001, 2**64 - 1)
OPERATIONS.extend([
    ("a normal + a denormal that carries: a tie to the even", LOW_NORMAL_ALL_ONES, "+", (0x0000, 2)),
    ("a normal + a denormal that carries: a tie up to the even", LOW_NORMAL_ALL_ONES, "+", (0x0000, 4)),
    ("a normal + a denormal that carries: below a half", bits_of(0x0001, 2**64 - 2), "+", (0x0000, 2)),
    ("a normal + a denormal aligned by one bit that carries: above a half", bits_of(0x0002, 2**64 - 1), "+",
     (0x0000, 5)),
    ("a normal + a denormal aligned by two bits that carries: above a half", bits_of(0x0003, 2**64 - 4), "+",
     (0x0000, 0x15)),
    ("a normal + a denormal aligned by 63 bits that carries", bits_of(0x0040, 2**64 - 1), "+",
     (0x0000, 0x7FFFFFFFFFFFFFFF)),
    ("-(a normal) - a denormal that carries: a tie to the even", negate(LOW_NORMAL_ALL_ONES), "-", (0x0000, 2)),
])
# Inline sums that carry, with the bit the carry shifts out and the aligned
# operand's bits beyond: each decides between the even neighbour and the one
# above.
OPERATIONS.extend([
    ("a carrying sum above a half, the kept significand even", bits_of(0x3FFF, 2**64 - 4), "+",
     bits_of(0x3FFE, INTEGER_BIT + 3)),
    ("a carrying sum on a half, the kept significand even", bits_of(0x3FFF, 2**64 - 4), "+",
     bits_of(0x3FFF, INTEGER_BIT + 5)),
    ("a carrying sum on a half, the kept significand odd", bits_of(0x3FFF, 2**64 - 2), "+",
     bits_of(0x3FFF, INTEGER_BIT + 5)),
    ("a carrying sum below a half by the aligned bits", bits_of(0x3FFF, 2**64 - 4), "+",
     bits_of(0x3FFD, INTEGER_BIT + 2)),
    ("a carrying sum above a half by the aligned bits", bits_of(0x3FFF, 2**64 - 4), "+",
     bits_of(0x3FFD, INTEGER_BIT + 0xB)),
    ("a carrying sum of operands 63 binades apart", bits_of(0x3FFF, 2**64 - 1), "+", bits_of(0x3FC0, 2**64 - 1)),
])
# Cancellations that leave few bits: the shift left to normalize by 63, by
# 64, and by more than 64.
OPERATIONS.extend([
    ("(1 + 2^-63) - 1 leaves the last bit", exact(1 + TWO**-63), "-", ONE),
    ("(1 + 2^-62) - (1 + 2^-63) leaves the last bit", exact(1 + TWO**-62), "-", exact(1 + TWO**-63)),
    ("(2 - 2^-63) - (2 - 2^-62) leaves the last bit", exact(2 - TWO**-63), "-", exact(2 - TWO**-62)),
    ("-(1 + 2^-63) + 1 leaves the last bit, negative", exact(-1 - TWO**-63), "+", ONE),
    ("a difference of low normals below the normal range with 63 bits to go", bits_of(0x0001, INTEGER_BIT + 1), "-",
     LEAST_NORMAL),
    # The same cancellation as 1 - (1 - 2^-64), 64 binades above the least
    # normal: a high word of zeros, a shift left by 64, and a result just
    # normal.
    ("a cancellation to the least normal that leaves the bit below the last", bits_of(0x0041, INTEGER_BIT), "-",
     bits_of(0x0040, 2**64 - 1)),
])
# The sign of each exact result of each operation, for each pair of signs.
for x_value, y_value in ((3, Fraction(3, 2)), (Fraction(3, 2), 3)):
    for x_sign in (1, -1):
        for y_sign in (1, -1):
            for op in "+-*/":
                OPERATIONS.append(("exact: %s %s %s" % (x_sign * x_value, op, y_sign * y_value),
                                   exact(x_sign * x_value), op, exact(y_sign * y_value)))

QUIET_NAN = (0x7FFF, 0xC000000000000001)
MINUS_QUIET_NAN = (0xFFFF, 0xC000000000000001)
LARGER_QUIET_NAN = (0x7FFF, 0xC000000000000002)
SIGNALING_NAN = (0x7FFF, 0x8000000000000003)

# Every operation on every pair of these: the rules of zeros, infinities and
# NaNs (which operand's NaN, made quiet, with which sign), with a finite and
# a denormal operand among them.
SPECIAL_OPERANDS = [
    ("+0", PLUS_ZERO), ("-0", MINUS_ZERO), ("+inf", PLUS_INFINITY), ("-inf", MINUS_INFINITY),
    ("5", value(5)), ("-least denormal", negate(LEAST_DENORMAL)), ("-largest finite", negate(MAX_FINITE)),
    ("NaN", QUIET_NAN), ("-NaN", MINUS_QUIET_NAN), ("larger NaN", LARGER_QUIET_NAN),
    ("signaling NaN", SIGNALING_NAN),
]
for x_name, x in SPECIAL_OPERANDS:
    for y_name, y in SPECIAL_OPERANDS:
        for op in "+-*/":
            OPERATIONS.append(("special operands: %s %s %s" % (x_name, op, y_name), x, op, y))

# Every comparison of every pair of these, and their negations and absolute
# values: each sign against each, zeros of both signs, the exponent before
# the significand, the significand alone, and NaNs unordered.
ORDERED_VALUES = [
    MINUS_INFINITY, negate(MAX_FINITE), value(-2), exact(Fraction(-3, 2)), value(-1), negate(LEAST_DENORMAL),
    MINUS_ZERO, PLUS_ZERO, LEAST_DENORMAL, LARGEST_DENORMAL, LEAST_NORMAL, ONE, exact(1 + TWO**-63), value(2),
    MAX_FINITE, PLUS_INFINITY, QUIET_NAN, DEFAULT_NAN,
]


def rank(bits):
    """A key that orders values as IEEE 754 does (the zeros equal), or None
    for a NaN."""
    decoded = decode(bits)
    if decoded == NAN:
        return None
    if isinstance(decoded[1], str):
        return (decoded[0], Fraction(0))
    return (0, decoded[0])


def order(x, y):
    """'<', '=', '>' or '?' (unordered) for x against y."""
    x_rank, y_rank = rank(x), rank(y)
    if x_rank is None or y_rank is None:
        return "?"
    return "<" if x_rank < y_rank else "=" if x_rank == y_rank else ">"


# Conversions of 32-bit integers: the exact values.
INTEGERS = [0, 1, -1, 2, 6, 10, -10, 1000000, 2**31 - 1, -(2**31 - 1), -(2**31), 2**30, 12345678]


def hex_bits(bits):
    return "0x%04X, 0x%016X" % bits


def main():
    print("// Generated by tools/generate_software_real_cases.py: each result is the")
    print("// exact rational result rounded by the format's definition, or the NaN")
    print("// that the x87 chooses.  Do not edit.")
    print()
    print("// {what it checks, x, operation, y, x op y}")
    print("constexpr OperationCase kOperationCases[] = {")
    for description, x, op, y in OPERATIONS:
        result = compute(op, x, y)
        print('    {"%s", {%s}, \'%s\', {%s}, {%s}},' % (description, hex_bits(x), op, hex_bits(y), hex_bits(result)))
    print("};")
    print()
    print("// {x, y, how x compares with y: '<', '=', '>' or '?' (unordered)}")
    print("constexpr OrderCase kOrderCases[] = {")
    for x in ORDERED_VALUES:
        for y in ORDERED_VALUES:
            print("    {{%s}, {%s}, '%s'}," % (hex_bits(x), hex_bits(y), order(x, y)))
    print("};")
    print()
    print("// {x, -x, |x|}: the sign bit alone changes")
    print("constexpr SignCase kSignCases[] = {")
    for x in ORDERED_VALUES + [negate(v) for v in (QUIET_NAN, DEFAULT_NAN)]:
        print("    {{%s}, {%s}, {%s}}," % (hex_bits(x), hex_bits(negate(x)), hex_bits((x[0] & 0x7FFF, x[1]))))
    print("};")
    print()
    print("// {integer, its value}")
    print("constexpr IntegerCase kIntegerCases[] = {")
    for n in INTEGERS:
        print("    {%s, {%s}}," % ("INT32_MIN" if n == -(2**31) else str(n), hex_bits(exact(Fraction(n)))))
    print("};")


if __name__ == "__main__":
    main()
