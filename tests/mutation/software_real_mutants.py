"""Faults planted in the software real, one at a time, that the table of
exact cases (software_real_cases.inc, run by software_real_test.cpp) must
catch by itself: on a processor without the x87 it is the software real's
only check.  Both forms of the wide arithmetic run the table; a fault in the
standard C++ form's division (the "portable-" ones) exists in that form
only.  The first five are faults that the table once missed.

    python3 tests/mutation/mutate.py tests/mutation/software_real_mutants.py
"""

DESCRIPTION = "the software real's planted faults against its table of exact cases"
# The table's tests include console/software_real.h themselves, whatever the
# build's kind of real: only they are rebuilt for each fault.
CONFIGURE = []
TARGETS = ["unit_tests", "software_real_portable_tests"]
TEST = ["ctest", "--output-on-failure", "-R",
        r"^(portable\.)?SoftwareReal\.(OperationsAreRoundedOnceToNearestEven|IntegersConvertExactly|ComparisonsAndSignsFollowTheTable)$"]

HEADER = "console/software_real.h"

MUTANTS = [
    # Near a tie, the remainder is compared with half the divisor rounded
    # down: a quotient 1/(2b) of an ulp below a tie rounds up.
    ("quotient-remainder-against-half-divisor", HEADER,
     "remainder < b - remainder ? 1 : kIntegerBit | 1",
     "remainder < (b >> 1) ? 1 : kIntegerBit | 1"),
    ("no-sticky-bit-at-shift-64", HEADER,
     "if (count == 64) return {0, w.high | (w.low != 0)};",
     "if (count == 64) return {0, w.high};"),
    ("no-sticky-bit-at-shifts-65-to-127", HEADER,
     "return {0, (w.high >> (count - 64)) | (dropped != 0)};",
     "return {0, w.high >> (count - 64)};"),
    # The estimate of a quotient digit is corrected only when it is 2^32 or
    # more, never by the divisor's lower half.
    ("portable-digit-corrected-only-beyond-32-bits", HEADER,
     "while ((estimate >> 32) != 0 || estimate * divisorLow > ((estimateRemainder << 32) | digit)) {",
     "while ((estimate >> 32) != 0) {"),
    # The correction loop stops after its first step.
    ("portable-digit-corrected-once-at-most", HEADER,
     "if ((estimateRemainder >> 32) != 0) break;",
     "break;"),
    # Corrected only while the estimate is two or more too large.
    ("portable-digit-corrected-only-for-errors-of-two", HEADER,
     "estimate * divisorLow > ((estimateRemainder << 32) | digit)) {",
     "estimate * divisorLow > ((estimateRemainder << 32) | digit) + divisor) {"),
    ("ties-always-round-up", HEADER,
     "return w.low > kIntegerBit - (w.high & 1) ? 1 : 0;",
     "return w.low >= kIntegerBit ? 1 : 0;"),
    ("minus-zero-plus-minus-zero-is-plus-zero", HEADER,
     "Zero(SignOf(x) & SignOf(y))",
     "Zero(0)"),
    ("exact-difference-zero-takes-the-sign", HEADER,
     "if (difference.high == 0 && difference.low == 0) return Zero(0);",
     "if (difference.high == 0 && difference.low == 0) return Zero(sign);"),
    ("rounding-carry-keeps-the-exponent", HEADER,
     "return Make(sign | (exponent + 1), kIntegerBit);",
     "return Make(sign | exponent, kIntegerBit);"),
    ("overflow-one-exponent-late", HEADER,
     "if (exponent >= static_cast<std::int32_t>(kExponentMask)) return Infinity(sign);",
     "if (exponent > static_cast<std::int32_t>(kExponentMask)) return Infinity(sign);"),
    ("denormals-shifted-one-bit-short", HEADER,
     "w = ShiftRightJam(w, 1 - exponent);",
     "w = ShiftRightJam(w, -exponent);"),
    ("denormal-rounded-up-stays-denormal", HEADER,
     "return Make(sign | static_cast<std::uint32_t>(significand >> 63), significand);",
     "return Make(sign, significand);"),
    ("inline-difference-without-borrow", HEADER,
     "const Wide difference{x.significand - high - (low != 0), 0 - low};",
     "const Wide difference{x.significand - high, 0 - low};"),
    ("difference-without-borrow", HEADER,
     "const Wide difference{x.significand - aligned.high - (aligned.low != 0), 0 - aligned.low};",
     "const Wide difference{x.significand - aligned.high, 0 - aligned.low};"),
    ("inline-sum-up-to-a-shift-of-64", HEADER,
     "if (shift >= 64) [[unlikely]] {",
     "if (shift > 64) [[unlikely]] {"),
    ("product-normalized-without-its-next-bit", HEADER,
     "{(product.high << 1) | (product.low >> 63), product.low << 1}",
     "{product.high << 1, product.low << 1}"),
    ("denormal-operand-normalized-one-off", HEADER,
     "return {1 - shift, v.significand << shift};",
     "return {-shift, v.significand << shift};"),
    ("exact-quotient-taken-as-inexact", HEADER,
     "remainder == 0 ? 0 : remainder < b - remainder",
     "remainder < b - remainder"),
    ("quotient-dividend-without-its-last-bit", HEADER,
     "Wide numerator{a >> 1, a << 63};",
     "Wide numerator{a >> 1, 0};"),
    ("division-by-a-power-of-two-below-the-normal-range", HEADER,
     "if (y.significand == kIntegerBit && IsNormal(static_cast<std::uint32_t>(exponent))) {",
     "if (y.significand == kIntegerBit) {"),
]
