// The tests' real literals (1.5_r): the nearest 80-bit real to the literal's
// exact value, whatever the host's long double.  The expected bit patterns
// are the format's own: 1 is 3FFF:8000000000000000, and each step of 2^-63 in
// [1, 2) is one unit of the significand's last bit.
#include <gtest/gtest.h>

#include <cstdint>

#include "tests/support/real_bits.h"

namespace {

constexpr std::uint64_t kOne = std::uint64_t{1} << 63;

struct LiteralCase {
    const char* text;
    Real literal;
    Bits expected;
};

TEST(RealLiteralTest, RoundsTheExactValueToNearestTiesToEven) {
    const LiteralCase cases[] = {
        {"1", 1_r, {kOne, 0x3FFF}},
        {"1.0", 1.0_r, {kOne, 0x3FFF}},
        {"-2.5", -2.5_r, {0xA000000000000000, 0xC000}},
        {"0.1", 0.1_r, {0xCCCCCCCCCCCCCCCD, 0x3FFB}},  // 0.CCC...C|CC..: up
        {"1e2", 1e2_r, {0xC800000000000000, 0x4005}},
        {"100e-2", 100e-2_r, {kOne, 0x3FFF}},
        // 10^19 needs 64 bits exactly; 10^20's 67 bits end in ...000: exact.
        {"1e19", 1e19_r, {0x8AC7230489E80000, 0x403E}},
        {"1e20", 1e20_r, {0xAD78EBC5AC620000, 0x4041}},
        // 1 + 2^-64 is halfway between 1 and its successor: to the even 1.
        // 1 + 3 * 2^-64 is halfway between successors 1 and 2: to 2.
        {"0x10000000000000001p-64", 0x10000000000000001p-64_r, {kOne, 0x3FFF}},
        {"0x10000000000000003p-64", 0x10000000000000003p-64_r, {kOne | 2, 0x3FFF}},
        // Just above the half: up.
        {"0x100000000000000010001p-80", 0x100000000000000010001p-80_r, {kOne | 1, 0x3FFF}},
        // 2^64 - 1/2 rounds up out of 64 bits to 2^64.
        {"0xFFFFFFFFFFFFFFFF.8p0", 0xFFFFFFFFFFFFFFFF.8p0_r, {kOne, 0x403F}},
        {"1e4932", 1e4932_r, {0xD72CB2A95C7EF6CD, 0x7FFE}},
    };
    for (const LiteralCase& c : cases) EXPECT_EQ(BitsOf(c.literal), c.expected) << c.text;
}

TEST(RealLiteralTest, DenormalsZerosAndBeyondTheRange) {
    const LiteralCase cases[] = {
        {"0x1p-16445", 0x1p-16445_r, {1, 0}},  // the least denormal
        {"0x3p-16446", 0x3p-16446_r, {2, 0}},  // 1.5 of it: to the even 2
        {"0x1p-16446", 0x1p-16446_r, {0, 0}},  // half of it: to the even 0
        {"0x1.8p-16446", 0x1.8p-16446_r, {1, 0}},
        {"0x1p-16382", 0x1p-16382_r, {kOne, 0x0001}},  // the least normal
        // The largest denormal and half a unit: a tie, to the even 2^63, the
        // least normal.
        {"0xFFFFFFFFFFFFFFFFp-16446", 0xFFFFFFFFFFFFFFFFp-16446_r, {kOne, 0x0001}},
        {"1e-4951", 1e-4951_r, {0, 0}},
        {"0.0", 0.0_r, {0, 0}},
        {"-0.0", -0.0_r, {0, 0x8000}},
        {"-0x1p-16445", -0x1p-16445_r, {1, 0x8000}},
        // The largest finite value, and half a unit above it: an infinity.
        {"0xFFFFFFFFFFFFFFFFp16320", 0xFFFFFFFFFFFFFFFFp16320_r, {~std::uint64_t{0}, 0x7FFE}},
        {"0xFFFFFFFFFFFFFFFF.8p16320", 0xFFFFFFFFFFFFFFFF.8p16320_r, {kOne, 0x7FFF}},
        {"1e5000", 1e5000_r, {kOne, 0x7FFF}},
        {"-1e5000", -1e5000_r, {kOne, 0xFFFF}},
    };
    for (const LiteralCase& c : cases) EXPECT_EQ(BitsOf(c.literal), c.expected) << c.text;
}

}  // namespace
