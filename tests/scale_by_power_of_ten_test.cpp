// ScaleByPowerOfTen: up to three rounded operations, in a fixed order, by the
// factors 10^(|n| mod 32), 10^(32 ((|n| div 32) mod 16)), 10^(512 (|n| div 512)).
//
// The expected bit patterns were worked out apart from this code, in exact
// rational arithmetic (Python's fractions) with every operation rounded to a
// 64-bit significand, ties to even, denormals with the quantum 2^-16445.
#include "console/scale_by_power_of_ten.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <limits>
#include <string>

#include "tests/support/real_bits.h"

namespace {

struct ScaleCase {
    Real value;
    std::int64_t n;
    Real expected;
};

// Each case is one where any other order of the three operations, and the
// correctly rounded product, give another value (the alternatives are in the
// comments: last significand digits with the order small, medium, large as
// S, M, L).
const ScaleCase kOrderCases[] = {
    // 268.066 * 10^1000: S = 10^8, M = 10^480, L = 10^512.
    // L M S ...2C, M S L ...2D, S L M ...2C; correctly rounded ...2C.
    {0x860872B020C49BA6p-55_r, 1000, 0xFF08696606EB2A2Bp+3266_r},
    // 105.221 / 10^1000: every other order ...B9; correctly rounded ...B8.
    {0xD27126E978D4FDF4p-57_r, -1000, 0xDD3245FF39BB7ABAp-3379_r},
    // 827.364 * 10^600: S = 10^24, M = 10^64, L = 10^512.
    // L M S ...3D, M S L ...3E, S L M ...3D; correctly rounded ...3E.
    {0xCED74BC6A7EF9DB2p-54_r, 600, 0xE6990D46EA33053Cp+1939_r},
    // 209.632 / 10^600: every other order and the correctly rounded ...35.
    {0xD1A1CAC083126E98p-56_r, -600, 0xBC08FC9DC4928236p-2049_r},
};

TEST(ScaleByPowerOfTenTest, AppliesTheThreeFactorsInOrder) {
    for (const ScaleCase& c : kOrderCases)
        EXPECT_EQ(BitsOf(ScaleByPowerOfTen(c.value, c.n)), BitsOf(c.expected))
            << "n = " << c.n;
}

TEST(ScaleByPowerOfTenTest, ExactCasesAndSingleFactors) {
    const ScaleCase cases[] = {
        {1.5_r, 0, 1.5_r},                   // 10^0: unchanged
        {3.0_r, 2, 300.0_r},                 // exact
        {300.0_r, -2, 3.0_r},                // exact
        {1.0_r, -1, 0xCCCCCCCCCCCCCCCDp-67_r},  // 1/10 rounded up
        {1.0_r, 32, 0x9DC5ADA82B70B59Ep+43_r},  // the medium factor alone: 10^32 rounded
        {-2.0_r, 3, -2000.0_r},              // the sign goes along
    };
    for (const ScaleCase& c : cases)
        EXPECT_EQ(BitsOf(ScaleByPowerOfTen(c.value, c.n)), BitsOf(c.expected))
            << BitsOf(c.value) << " n = " << c.n;
}

TEST(ScaleByPowerOfTenTest, FromMagnitude5120UpInfinityOrZeroWhateverTheValue) {
    const Real inf = kInfinity;
    const ScaleCase cases[] = {
        {1.0_r, 5120, inf},
        {1e-4000_r, 5120, inf},  // 10^1120 would be finite: the rule, not the product
        {-1.0_r, 5120, inf},     // +infinity for n > 0, whatever the value
        {1.0_r, std::numeric_limits<std::int64_t>::max(), inf},
        {1.0_r, -5120, 0.0_r},
        {1e4000_r, -5120, 0.0_r},  // 10^-1120 would not underflow
        {1.0_r, std::numeric_limits<std::int64_t>::min(), 0.0_r},
        // Just below the rule, the product of the three rounded factors
        // 10^31, 10^480, 10^4608 (each step rounded, in exact rationals):
        // about 10^1119 and 10^-1119.
        {1e-4000_r, 5119, RealFromBits(0x4E84, 0x96E8C9C0A347F3A6)},
        {1e4000_r, -5119, RealFromBits(0x3179, 0xD92312ED154E7C68)},
    };
    for (const ScaleCase& c : cases)
        EXPECT_EQ(BitsOf(ScaleByPowerOfTen(c.value, c.n)), BitsOf(c.expected))
            << BitsOf(c.value) << " n = " << c.n;
}

TEST(ScaleByPowerOfTenTest, ZeroStaysZeroWithItsSignForEveryN) {
    const std::int64_t ns[] = {0, 1, -1, 4933, -4933, 5119, 5120, -5120, 6000, -6000,
                               std::numeric_limits<std::int64_t>::max(), std::numeric_limits<std::int64_t>::min()};
    for (std::int64_t n : ns) {
        EXPECT_EQ(BitsOf(ScaleByPowerOfTen(0, n)), BitsOf(0)) << "n = " << n;
        EXPECT_EQ(BitsOf(ScaleByPowerOfTen(-Real(0), n)), BitsOf(-Real(0))) << "n = " << n;
    }
}

TEST(ScaleByPowerOfTenTest, UnderflowIsQuietlyDenormalOrZero) {
    const ScaleCase cases[] = {
        // 1 / 10^12 / 10^320 / 10^4608: only the last division is denormal.
        {1.0_r, -4940, 0x0000000663278E62p-16445_r},
        {-1.0_r, -4940, -0x0000000663278E62p-16445_r},
        {1.0_r, -4950, 0x3p-16445_r},  // 10^-4950 is 2.74 times the least denormal
        {1.0_r, -4951, 0.0_r},         // 0.274 times it: rounds to 0
        {1.0_r, -5000, 0.0_r},
        {-1.0_r, -5000, -0.0_r},
        // Still normal.
        {1.0_r, -4931, 0xBE5B66ECBCE0B7B1p-16444_r},
    };
    for (const ScaleCase& c : cases)
        EXPECT_EQ(BitsOf(ScaleByPowerOfTen(c.value, c.n)), BitsOf(c.expected))
            << BitsOf(c.value) << " n = " << c.n;
}

TEST(ScaleByPowerOfTenTest, LargestFinitePowersDoNotOverflow) {
    EXPECT_EQ(BitsOf(ScaleByPowerOfTen(1, 4932)), BitsOf(RealFromBits(0x7FFE, 0xD72CB2A95C7EF6CD)));
}

// An overflow is an infinity of the value's sign, no fault: the reading of
// an answer tells it from the infinity of the rule for |n| >= 5120.
TEST(ScaleByPowerOfTenTest, OverflowGivesAnInfinity) {
    const ScaleCase cases[] = {
        {1.0_r, 4933, kInfinity},    // 10^4933 is beyond the largest finite value, 1.19 * 10^4932
        {2.0_r, 4932, kInfinity},
        {1.0_r, 5119, kInfinity},    // the last n below the infinity rule
        {-1.0_r, 4933, -kInfinity},  // the negative side overflows as well
    };
    for (const ScaleCase& c : cases)
        EXPECT_EQ(BitsOf(ScaleByPowerOfTen(c.value, c.n)), BitsOf(c.expected)) << BitsOf(c.value) << " n = " << c.n;
}

}  // namespace
