// FormatReal: the table's number format.
//
// Each expected text was derived apart from this code from the digit-string
// rule: v scaled below 16 by 10^s, s = floor(j * 19728 / 65536), every step
// rounded as 80-bit arithmetic (worked in exact rationals with Python's
// fractions); t = v * 10^17 rounded to an integer, ties to even; 18 digits of
// t, or 19 when t >= 10^18.  The digit string and its decimal exponent e are
// given in the comments.
#include "console/number_format.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <string>

#include "tests/support/real_bits.h"

namespace {

std::string Format(Real value, int width, int decimals) {
    char text[kFormattedRealCapacity];
    std::memset(text, '#', sizeof text);  // a byte the format leaves unwritten shows
    const std::size_t length = FormatReal(value, width, decimals, text);
    return std::string(text, length);
}

struct FormatCase {
    Real value;
    int width;
    int decimals;
    const char* expected;
};

void CheckCases(const FormatCase* cases, std::size_t count) {
    for (std::size_t i = 0; i < count; ++i) {
        const FormatCase& c = cases[i];
        EXPECT_EQ(Format(c.value, c.width, c.decimals), c.expected)
            << "case " << i << ": width " << c.width << ", " << c.decimals << " decimals";
    }
}

TEST(NumberFormatTest, FixedPointRoundsHalfUpOnTheDigitString) {
    const FormatCase cases[] = {
        // Exactly 1.1953125: string 119531250000000000, e 0; the 7th
        // decimal is 5.
        {1.1953125_r, 0, 6, "1.195313"},
        // The 80-bit 9.9995 lies below 9.9995, yet its string is
        // 999950000000000000: the string decides, and the carry makes a new
        // leading digit.
        {9.9995_r, 0, 3, "10.000"},
        {-9.9995_r, 0, 3, "-10.000"},
        {99.9996_r, 0, 3, "100.000"},  // j = 6, s = 1: 999996000000000000, e 1
        // 000050000000000000 and 000150000000000000.
        {0.0005_r, 0, 3, "0.001"},
        {0.0015_r, 0, 3, "0.002"},
        {0.00049999_r, 0, 3, "0.000"},  // 000049999000000000: the next digit 4
        {9.9994999_r, 0, 3, "9.999"},   // 999949990000000000
        {0.9999996_r, 12, 6, "    1.000000"},  // 099999960000000000
        {12.25_r, 0, 3, "12.250"},      // 19 digits 1225..., e 0
        {-0.5_r, 0, 3, "-0.500"},
        {0.0_r, 0, 3, "0.000"},
        {1234567.5_r, 12, 6, "1234567.500000"},  // wider than its field: never cut
        // Fields wider than 32 are padded with blanks all the way.
        {1.5_r, 33, 3, "                            1.500"},
        {-0.25_r, 41, 6, "                                -0.250000"},
        {1.5_r, 64, 6, "                                                        1.500000"},
        {1.5_r, 40, 1, "                                     1.5"},  // one decimal in such a field
        {-2.25_r, 33, 1, "                             -2.3"},      // 225000000000000000
        {1.0_r, 12, 6, "    1.000000"},          // right-aligned with blanks
        {-1.0_r, 12, 6, "   -1.000000"},
    };
    CheckCases(cases, std::size(cases));
}

TEST(NumberFormatTest, NegativeValuesKeepTheirSignWhenAllShownDigitsAreZero) {
    const FormatCase cases[] = {
        {-0.0000001_r, 0, 6, "-0.000000"},  // 000000010000000000
        {-0.0000001_r, 12, 6, "   -0.000000"},
        {-0.0_r, 0, 3, "-0.000"},
        {-0.0_r, 12, 6, "   -0.000000"},
        {-0x1p-65_r, 0, 3, "-0.000"},  // the abscissa after -1 + 5 * 0.2
        {0x1p-16445_r, 12, 6, "    0.000000"},    // the least denormal
        {-0x1p-16445_r, 12, 6, "   -0.000000"},
    };
    CheckCases(cases, std::size(cases));
}

TEST(NumberFormatTest, LargeFixedPointValuesKeepOnly18Or19Digits) {
    const FormatCase cases[] = {
        // j = 43, s = 12: v = 12.345... lies in [10, 16): 19 digits
        // 1234567890123456789, so the sixth decimal is 0 (the 80-bit value
        // itself is 12345678901234.5678911...).
        {12345678901234.567891_r, 12, 6, "12345678901234.567890"},
        // j = 46, s = 13: v = 7.89...: 18 digits 789012345678901235 (t was
        // 789012345678901234.59 before rounding; the 80-bit value itself is
        // 78901234567890.12345886...), so the fifth and sixth decimals are 0.
        {78901234567890.123456_r, 12, 6, "78901234567890.123500"},
        // 10^36 < 2^120: j = 119, s = 35, v = 10 after the scaling; 19
        // digits 1000000000000000000, e 35: 37 integer digits.
        {1e36_r, 12, 6, "1000000000000000000000000000000000000.000000"},
        {1e36_r, 0, 1, "1000000000000000000000000000000000000.0"},  // one decimal beyond the string
        // The largest value below 2^120, (2^64 - 1) * 2^56: still fixed,
        // 19 digits 1329227995784915873, e 35.
        {0xFFFFFFFFFFFFFFFFp+56_r, 0, 3, "1329227995784915873000000000000000000.000"},
    };
    CheckCases(cases, std::size(cases));
}

TEST(NumberFormatTest, ScientificFrom2To120) {
    const FormatCase cases[] = {
        // 2^120: j = 120, s = 36; string 132922799578491587, e 36; two
        // digits at width 0, the third (2) rounds down.
        {0x1p120_r, 0, 3, " 1.3E+0036"},
        {-0x1p120_r, 0, 3, "-1.3E+0036"},
        // 10^40: string 1000000000000000000 (19 digits), e 39: exponent 40.
        {1e40_r, 12, 6, " 1.000E+0040"},
        {1e40_r, 12, 0, " 1.000E+0040"},  // the decimals play no part
        {-1e40_r, 12, 6, "-1.000E+0040"},
        // d = width - 8, clamped to 2..18: width 9 would leave d = 1, and
        // 10 is the first width that two digits fill.
        {1e40_r, 9, 6, " 1.0E+0040"},
        {0x1p120_r, 9, 3, " 1.3E+0036"},
        {-1e40_r, 10, 6, "-1.0E+0040"},
        {1e40_r, 14, 6, " 1.00000E+0040"},
        {1e40_r, 30, 6, "     1.00000000000000000E+0040"},
        // 18 digits from width 26 on: all of 2^120's string, and 10^40's
        // first 18 of 19.
        {0x1p120_r, 26, 6, " 1.32922799578491587E+0036"},
        {0x1p120_r, 27, 6, "  1.32922799578491587E+0036"},
        {1e40_r, 27, 6, "  1.00000000000000000E+0040"},
        // The widest field, 64: 38 blanks first.
        {-0x1p120_r, 64, 3,
         "                                      -1.32922799578491587E+0036"},
        // 1.5 * 10^38: j = 126, s = 37, v = 15: 19 digits, exponent e + 1.
        {1.5e38_r, 12, 6, " 1.500E+0038"},
        // 9.9995 * 10^40: string 999950000000000000, e 40: the fifth digit
        // carries through all four, 1.000 of the next power.
        {9.9995e40_r, 12, 6, " 1.000E+0041"},
        {-9.9995e40_r, 12, 6, "-1.000E+0041"},
        // The largest finite value: string 1189731495357231765, e 4931.
        {kLargestFinite, 12, 6, " 1.190E+4932"},
        {-kLargestFinite, 0, 3, "-1.2E+4932"},
    };
    CheckCases(cases, std::size(cases));
}

// Every count of decimals from 0 to 18 rounds at its own digit of the string
// (v below 10 is not scaled): a string of mixed digits, one whose carry runs
// into a new leading digit up to 7 decimals, and one of a value below 1.
TEST(NumberFormatTest, EveryCountOfDecimalsRoundsAtItsOwnDigit) {
    struct DecimalsCase {
        Real value;
        const char* expected[19];  // with 0, 1, ..., 18 decimals
    };
    const DecimalsCase cases[] = {
        // 1.9522348571292029...: string 195223485712920298.
        {0xF9E2D4F0BD96A043p-63_r,
         {"2", "2.0", "1.95", "1.952", "1.9522", "1.95223", "1.952235", "1.9522349", "1.95223486", "1.952234857",
          "1.9522348571", "1.95223485713", "1.952234857129", "1.9522348571292", "1.95223485712920",
          "1.952234857129203", "1.9522348571292030", "1.95223485712920298", "1.952234857129202980"}},
        // 9.99999996 (nearest): string 999999996000000000.
        {0x9FFFFFF543388EE8p-60_r,
         {"10", "10.0", "10.00", "10.000", "10.0000", "10.00000", "10.000000", "10.0000000", "9.99999996",
          "9.999999960", "9.9999999600", "9.99999996000", "9.999999960000", "9.9999999600000", "9.99999996000000",
          "9.999999960000000", "9.9999999600000000", "9.99999996000000000", "9.999999960000000000"}},
        // 0.0123456789012345678 (nearest): string 001234567890123457.
        {0xCA4587C82C8F2D17p-70_r,
         {"0", "0.0", "0.01", "0.012", "0.0123", "0.01235", "0.012346", "0.0123457", "0.01234568", "0.012345679",
          "0.0123456789", "0.01234567890", "0.012345678901", "0.0123456789012", "0.01234567890123",
          "0.012345678901235", "0.0123456789012346", "0.01234567890123457", "0.012345678901234570"}},
    };
    for (const DecimalsCase& c : cases) {
        for (int decimals = 0; decimals <= 18; ++decimals) {
            EXPECT_EQ(Format(c.value, 0, decimals), c.expected[decimals]) << decimals << " decimals";
            EXPECT_EQ(Format(-c.value, 0, decimals), std::string("-") + c.expected[decimals]) << decimals << " decimals";
        }
    }
}

// The scaling's steps are those of the rule, s = floor(j * 19728 / 65536):
// at j = 196, 392, 588 a factor one smaller would take one step of 10^(s - 1)
// instead of 10^s, and at j = 289, 485 one larger would take 10^(s + 1) then
// another; each rounds the 18th digit another way.  18 digits at width 26,
// worked in exact rationals with every step's rounding.
TEST(NumberFormatTest, ScalingStepsFollowTheRule) {
    const FormatCase cases[] = {
        {0x951D7A6A6B0A18E8p+133_r, 26, 6, " 1.17001370199727882E+0059"},
        {0xF77565F126E87555p+329_r, 26, 6, " 1.95007295378532142E+0118"},
        {0xBD7D9634774B15D7p+525_r, 26, 6, " 1.49973694540257672E+0177"},
        {0x98EF627ADF2A8B79p+226_r, 26, 6, " 1.18840901749569117E+0087"},
        {0x87CBB822218E0B7Bp+422_r, 26, 6, " 1.05980068591023872E+0146"},
    };
    CheckCases(cases, std::size(cases));
}

TEST(NumberFormatTest, InfinitiesAreRightAligned) {
    const Real inf = kInfinity;
    const FormatCase cases[] = {
        {inf, 12, 6, "        +Inf"},
        {-inf, 12, 6, "        -Inf"},
        {inf, 0, 3, "+Inf"},
        {-inf, 0, 3, "-Inf"},
    };
    CheckCases(cases, std::size(cases));
}

// No operation of the program yields a NaN (each traps first), but the
// format takes any value: a NaN is written as Nan whatever its sign and
// payload, whole and right-aligned like an infinity.
TEST(NumberFormatTest, ANaNIsWrittenWholeAndRightAligned) {
    const Real defaultNaN = RealFromBits(0xFFFF, 0xC000000000000000);  // the x87's, negative
    const Real quietNaN = RealFromBits(0x7FFF, 0xC000000000000001);
    const FormatCase cases[] = {
        {defaultNaN, 12, 6, "         Nan"},
        {defaultNaN, 0, 3, "Nan"},
        {quietNaN, 12, 6, "         Nan"},
        {quietNaN, 2, 0, "Nan"},
    };
    CheckCases(cases, std::size(cases));
}

}  // namespace
