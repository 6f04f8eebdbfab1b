// The factor tables of ScaleByPowerOfTen, checked entry by entry against the
// exact power of ten rounded here to a 64-bit significand, ties to even.  The
// exact powers come from a small big-integer of 32-bit limbs, so the check
// shares nothing with the generator of the tables.
#include "console/powers_of_ten.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace {

// A non-negative integer, least significant limb first.
using BigInteger = std::vector<std::uint32_t>;

BigInteger PowerOfTen(int k) {
    BigInteger value{1};
    for (int i = 0; i < k; ++i) {
        std::uint64_t carry = 0;
        for (std::uint32_t& limb : value) {
            const std::uint64_t product = std::uint64_t{limb} * 10 + carry;
            limb = static_cast<std::uint32_t>(product);
            carry = product >> 32;
        }
        if (carry != 0) value.push_back(static_cast<std::uint32_t>(carry));
    }
    return value;
}

int BitLength(const BigInteger& value) {
    const std::uint32_t top = value.back();
    return 32 * static_cast<int>(value.size() - 1) + (32 - __builtin_clz(top));
}

bool Bit(const BigInteger& value, int index) {
    if (index < 0) return false;
    return (value[index / 32] >> (index % 32)) & 1;
}

bool AnyBitBelow(const BigInteger& value, int index) {
    for (int i = 0; i < index; ++i)
        if (Bit(value, i)) return true;
    return false;
}

// An 80-bit value as significand * 2^exponent, the significand with its
// explicit integer bit (2^63 <= significand < 2^64 for the normal values here).
struct Rounded {
    std::uint64_t significand;
    int exponent;
    bool operator==(const Rounded&) const = default;
};

// 10^k rounded to nearest, ties to even, at 64 significant bits.
Rounded RoundedPowerOfTen(int k) {
    const BigInteger exact = PowerOfTen(k);
    const int length = BitLength(exact);
    const int shift = length > 64 ? length - 64 : 0;
    std::uint64_t significand = 0;
    for (int i = length - 1; i >= shift; --i) significand = significand << 1 | Bit(exact, i);
    int exponent = shift;
    // Normalise the small powers so that the integer bit is bit 63.
    while (!(significand >> 63)) {
        significand <<= 1;
        --exponent;
    }
    if (shift > 0) {
        const bool roundBit = Bit(exact, shift - 1);
        const bool sticky = AnyBitBelow(exact, shift - 1);
        if (roundBit && (sticky || (significand & 1))) {
            ++significand;
            if (significand == 0) {  // carried out of 64 bits
                significand = std::uint64_t{1} << 63;
                ++exponent;
            }
        }
    }
    return {significand, exponent};
}

Rounded Decompose(Real value) {
    const int signAndExponent = SignAndExponentOf(value);
    EXPECT_EQ(signAndExponent & 0x8000, 0) << "a factor is never negative";
    return {SignificandOf(value), (signAndExponent & 0x7FFF) - 16383 - 63};
}

void CheckTable(const Real* table, int entries, int step) {
    for (int i = 0; i < entries; ++i) {
        const Rounded expected = RoundedPowerOfTen(step * i);
        const Rounded actual = Decompose(table[i]);
        EXPECT_EQ(actual.significand, expected.significand) << "10^" << step * i;
        EXPECT_EQ(actual.exponent, expected.exponent) << "10^" << step * i;
    }
}

TEST(PowersOfTenTest, SmallTableHoldsTenToTheKRoundedToNearest) { CheckTable(kPowersOfTenSmall, 32, 1); }

TEST(PowersOfTenTest, MediumTableHoldsTenToThe32KRoundedToNearest) { CheckTable(kPowersOfTenMedium, 16, 32); }

TEST(PowersOfTenTest, LargeTableHoldsTenToThe512KRoundedToNearest) { CheckTable(kPowersOfTenLarge, 10, 512); }

// The reference rounding itself, on powers whose rounding follows by hand
// from 10^k = 5^k * 2^k:
//   5^27 = 7450580596923828125 has 63 bits: exact.
//   5^28 = 37252902984619140625 has 66 bits; the two dropped are 01: down.
//   5^30 = 931322574615478515625 has 70 bits; the six dropped are 101001,
//   above half: up, 0xC9F2C9CD04674EDE + 1.
TEST(PowersOfTenTest, ReferenceRoundingOfKnownPowers) {
    EXPECT_EQ(RoundedPowerOfTen(0), (Rounded{std::uint64_t{1} << 63, -63}));
    EXPECT_EQ(RoundedPowerOfTen(27), (Rounded{7450580596923828125ULL << 1, 27 - 1}));
    EXPECT_EQ(RoundedPowerOfTen(28), (Rounded{0x813F3978F8940984ULL, 28 + 2}));
    EXPECT_EQ(RoundedPowerOfTen(30), (Rounded{0xC9F2C9CD04674EDFULL, 30 + 6}));
}

}  // namespace
