// The software real on exact cases: every processor runs these (no x87).
// The expected bit patterns of the operations and conversions come from
// exact rational arithmetic (tools/generate_software_real_cases.py); those
// of the NaN choices are the x87's documented ones.
#include "console/software_real.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <ostream>
#include <type_traits>

namespace {

// The raw 80-bit pattern: the sign in bit 15 of the first field, the biased exponent in the 15
// bits below it, and a significand with an explicit integer bit. Results are compared in this form
// because the real's own == cannot do it: it takes +0 and -0 as equal and a NaN as unequal to
// itself.
struct Bits {
    std::uint16_t signAndExponent;
    std::uint64_t significand;
    bool operator==(const Bits&) const = default;
};

// Lets a failing expectation show a pattern as hex, 1 as 3fff:8000000000000000. Ending on std::dec
// matters because integers printed later in the same message would otherwise come out in hex.
std::ostream& operator<<(std::ostream& out, const Bits& bits) {
    return out << std::hex << bits.signAndExponent << ':' << bits.significand << std::dec;
}

SoftwareReal FromBits(Bits bits) { return SoftwareReal::FromBits(bits.signAndExponent, bits.significand); }
Bits BitsOf(SoftwareReal value) { return {value.signAndExponent, value.significand}; }

// The fields are filled by position, so a row reads as x, operation, y, result. The tables
// included below are written in this struct and the next, so both must be declared before the
// include.
struct OperationCase {
    const char* what;
    Bits x;
    char operation;
    Bits y;
    Bits result;
};

struct IntegerCase {
    std::int32_t value;
    Bits bits;
};

struct OrderCase {
    Bits x;
    Bits y;
    char order;  // '<', '=', '>' or '?' for unordered
};

struct SignCase {
    Bits value;
    Bits negated;
    Bits absolute;
};

#include "software_real_cases.inc"

// Any character other than '+', '-' or '*' divides, so a mistyped operation in a table runs as a
// division instead of being rejected.
SoftwareReal Apply(char operation, SoftwareReal x, SoftwareReal y) {
    switch (operation) {
        case '+': return x + y;
        case '-': return x - y;
        case '*': return x * y;
        default: return x / y;
    }
}

TEST(SoftwareReal, OperationsAreRoundedOnceToNearestEven) {
    for (const OperationCase& c : kOperationCases) {
        EXPECT_EQ(BitsOf(Apply(c.operation, FromBits(c.x), FromBits(c.y))), c.result)
            << c.what << ": " << c.x << ' ' << c.operation << ' ' << c.y;
    }
}

TEST(SoftwareReal, IntegersConvertExactly) {
    // No rounding can occur here: a 32-bit integer's magnitude is at most 2^31, well within 64
    // significant bits.
    for (const IntegerCase& c : kIntegerCases) EXPECT_EQ(BitsOf(SoftwareReal(c.value)), c.bits) << c.value;
}

TEST(SoftwareReal, ComparisonsAndSignsFollowTheTable) {
    for (const OrderCase& c : kOrderCases) {
        const SoftwareReal x = FromBits(c.x), y = FromBits(c.y);
        const bool less = c.order == '<', equal = c.order == '=', greater = c.order == '>';
        EXPECT_EQ(x == y, equal) << c.x << " == " << c.y;
        EXPECT_EQ(x != y, !equal) << c.x << " != " << c.y;
        EXPECT_EQ(x < y, less) << c.x << " < " << c.y;
        EXPECT_EQ(x <= y, less || equal) << c.x << " <= " << c.y;
        EXPECT_EQ(x > y, greater) << c.x << " > " << c.y;
        EXPECT_EQ(x >= y, greater || equal) << c.x << " >= " << c.y;
    }
    for (const SignCase& c : kSignCases) {
        EXPECT_EQ(BitsOf(-FromBits(c.value)), c.negated) << c.value;
        EXPECT_EQ(BitsOf(Abs(FromBits(c.value))), c.absolute) << c.value;
    }
}

constexpr Bits kPlusZero{0x0000, 0}, kMinusZero{0x8000, 0};
// With the top exponent, a significand of just the integer bit is an infinity; further bits below
// it make a NaN.
constexpr Bits kPlusInfinity{0x7FFF, 0x8000000000000000}, kMinusInfinity{0xFFFF, 0x8000000000000000};
constexpr Bits kLeastDenormal{0x0000, 1}, kMinusLeastDenormal{0x8000, 1};
// Neighbouring values: exponent fields 0 and 1 share one scale, so adding one unit to the largest
// denormal sets the integer bit and gives the least normal.
constexpr Bits kLargestDenormal{0x0000, 0x7FFFFFFFFFFFFFFF}, kLeastNormal{0x0001, 0x8000000000000000};
constexpr Bits kMaxFinite{0x7FFE, 0xFFFFFFFFFFFFFFFF}, kMinusMaxFinite{0xFFFE, 0xFFFFFFFFFFFFFFFF};
constexpr Bits kOne{0x3FFF, 0x8000000000000000}, kMinusOne{0xBFFF, 0x8000000000000000};
// One unit in the last place is 2^-63 here. On the negative side the larger significand is the
// smaller value, which catches a comparison that ignores the sign.
constexpr Bits kOnePlusUlp{0x3FFF, 0x8000000000000001}, kMinusOneMinusUlp{0xBFFF, 0x8000000000000001};
constexpr Bits kOneAndAHalf{0x3FFF, 0xC000000000000000}, kMinusOneAndAHalf{0xBFFF, 0xC000000000000000};
constexpr Bits kTwo{0x4000, 0x8000000000000000}, kMinusTwo{0xC000, 0x8000000000000000};
constexpr Bits kQuietNaN{0x7FFF, 0xC000000000000001}, kDefaultNaN{0xFFFF, 0xC000000000000000};

// Unordered is a fourth outcome, for pairs with a NaN, in which neither operand is less and the
// two are not equal either.
enum class Order { Less, Equal, Greater, Unordered };

struct ComparisonCase {
    Bits x;
    Bits y;
    Order order;
};

constexpr ComparisonCase kComparisonCases[] = {
    {kPlusZero, kMinusZero, Order::Equal},
    {kMinusZero, kPlusZero, Order::Equal},
    {kMinusZero, kLeastDenormal, Order::Less},
    {kMinusLeastDenormal, kPlusZero, Order::Less},
    {kMinusLeastDenormal, kMinusZero, Order::Less},
    {kLargestDenormal, kLeastNormal, Order::Less},
    {kOne, kOnePlusUlp, Order::Less},
    {kMinusOneMinusUlp, kMinusOne, Order::Less},
    {kOneAndAHalf, kTwo, Order::Less},  // the exponent decides before the significand
    {kMinusTwo, kMinusOneAndAHalf, Order::Less},
    {kMinusOne, kOne, Order::Less},
    {kOne, kOne, Order::Equal},
    {kMaxFinite, kPlusInfinity, Order::Less},
    {kMinusInfinity, kMinusMaxFinite, Order::Less},
    {kMinusInfinity, kPlusInfinity, Order::Less},
    {kPlusInfinity, kPlusInfinity, Order::Equal},
    {kMinusInfinity, kMinusInfinity, Order::Equal},
    {kMinusInfinity, kMinusZero, Order::Less},
    {kPlusZero, kPlusInfinity, Order::Less},
    {kQuietNaN, kOne, Order::Unordered},
    {kPlusZero, kQuietNaN, Order::Unordered},
    {kQuietNaN, kQuietNaN, Order::Unordered},
    {kDefaultNaN, kPlusInfinity, Order::Unordered},
    {kMinusInfinity, kDefaultNaN, Order::Unordered},
};

TEST(SoftwareReal, ComparisonsFollowIeee754) {
    for (const ComparisonCase& c : kComparisonCases) {
        const SoftwareReal x = FromBits(c.x), y = FromBits(c.y);
        // For an unordered pair all three flags are false, so the expectations below require every
        // relation except != to be false. This rules out computing <= as the negation of >, which
        // would come out true for a NaN.
        const bool less = c.order == Order::Less, equal = c.order == Order::Equal;
        const bool greater = c.order == Order::Greater;
        EXPECT_EQ(x == y, equal) << c.x << " == " << c.y;
        EXPECT_EQ(x != y, !equal) << c.x << " != " << c.y;
        EXPECT_EQ(x < y, less) << c.x << " < " << c.y;
        EXPECT_EQ(x <= y, less || equal) << c.x << " <= " << c.y;
        EXPECT_EQ(x > y, greater) << c.x << " > " << c.y;
        EXPECT_EQ(x >= y, greater || equal) << c.x << " >= " << c.y;
        // The same relation read the other way round.
        EXPECT_EQ(y < x, greater) << c.y << " < " << c.x;
        EXPECT_EQ(y > x, less) << c.y << " > " << c.x;
        EXPECT_EQ(y >= x, less || equal) << c.y << " >= " << c.x;
    }
}

// Negation cannot be done as 0 - x: that gives +0 for x = +0 where -0 is expected, and it would
// leave a NaN's sign alone. The comparison is by bits, since == would not see a wrong sign on a
// zero.
TEST(SoftwareReal, NegationAndAbsChangeOnlyTheSignBit) {
    const struct {
        Bits value, negated, absolute;
    } cases[] = {
        {kPlusZero, kMinusZero, kPlusZero},
        {kMinusZero, kPlusZero, kPlusZero},
        {kMinusLeastDenormal, kLeastDenormal, kLeastDenormal},
        {kMaxFinite, kMinusMaxFinite, kMaxFinite},
        {kMinusInfinity, kPlusInfinity, kPlusInfinity},
        {kDefaultNaN, {0x7FFF, 0xC000000000000000}, {0x7FFF, 0xC000000000000000}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(BitsOf(-FromBits(c.value)), c.negated) << c.value;
        EXPECT_EQ(BitsOf(Abs(FromBits(c.value))), c.absolute) << c.value;
    }
}

// The program never meets a NaN operand; the x87's choice is matched all the
// same: the NaN made quiet, of two the one with the larger significand, on
// equal significands the positive one; a subtraction keeps the NaN's sign.
TEST(SoftwareReal, NaNOperandsGiveTheX87sNaN) {
    // Bit 62 tells the two kinds apart: clear in a signaling NaN, set in a quiet one. Quieting
    // sets that bit and keeps the rest, so 0x8000000000000003 becomes 0xC000000000000003.
    constexpr Bits kSignaling{0x7FFF, 0x8000000000000003}, kSignalingQuieted{0x7FFF, 0xC000000000000003};
    constexpr Bits kMinusQuiet{0xFFFF, 0xC000000000000001}, kLargerQuiet{0x7FFF, 0xC000000000000002};
    // The significands are compared before quieting. In kSignaling / kMinusQuiet,
    // 0x8000000000000003 is less than 0xC000000000000001, so kMinusQuiet wins; quieted first, the
    // signaling one would be 0xC000000000000003 and win instead.
    const OperationCase cases[] = {
        {"a quiet NaN passes", kQuietNaN, '+', kOne, kQuietNaN},
        {"a quiet NaN passes as the divisor", kOne, '/', kQuietNaN, kQuietNaN},
        {"a signaling NaN is made quiet", kSignaling, '*', kTwo, kSignalingQuieted},
        {"a NaN beats an infinity", kPlusInfinity, '-', kSignaling, kSignalingQuieted},
        {"a subtracted NaN keeps its sign", kOne, '-', kMinusQuiet, kMinusQuiet},
        {"the larger significand", kMinusQuiet, '+', kLargerQuiet, kLargerQuiet},
        {"the larger significand, either side", kLargerQuiet, '*', kMinusQuiet, kLargerQuiet},
        {"a quiet NaN's significand beats a signaling one's", kSignaling, '/', kMinusQuiet, kMinusQuiet},
        {"equal significands: the positive one", kMinusQuiet, '*', kQuietNaN, kQuietNaN},
        {"equal significands, either side", kQuietNaN, '-', kMinusQuiet, kQuietNaN},
        {"0 * NaN is the NaN, not the default NaN", kPlusZero, '*', kMinusQuiet, kMinusQuiet},
    };
    for (const OperationCase& c : cases) {
        EXPECT_EQ(BitsOf(Apply(c.operation, FromBits(c.x), FromBits(c.y))), c.result) << c.what;
    }
}

// Constants of the program can be computed when it is compiled.
constexpr SoftwareReal kOneThird = SoftwareReal(1) / SoftwareReal(3);
// 1/3 is binary 1.0101... times 2^-2, hence the exponent 0x3FFF - 2. The 64 bits kept end in
// ...1010 and the rest, 1010..., is above half, so the last digit goes up from A to B.
static_assert(kOneThird.signAndExponent == 0x3FFD && kOneThird.significand == 0xAAAAAAAAAAAAAAAB);
static_assert(SoftwareReal(2) * SoftwareReal(3) - SoftwareReal(6) == SoftwareReal(0));

// A plain value, as the program's structs of reals need it; built from
// 32-bit integers only, never silently from a floating-point value.
static_assert(std::is_trivially_default_constructible_v<SoftwareReal>);
static_assert(std::is_trivially_copyable_v<SoftwareReal>);
static_assert(std::is_convertible_v<std::int32_t, SoftwareReal>);
static_assert(std::is_convertible_v<char, SoftwareReal>);
// A plain 32-bit integer constructor would accept a double through the implicit conversion and
// drop its fraction, turning 0.5 into 0, so such arguments have to be refused explicitly.
static_assert(!std::is_convertible_v<double, SoftwareReal>);
static_assert(!std::is_convertible_v<long double, SoftwareReal>);
// Narrowing to 32 bits would lose the upper half: 2^32 + 1 would arrive as 1.
static_assert(!std::is_convertible_v<std::int64_t, SoftwareReal>);

}  // namespace
