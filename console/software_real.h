// An 80-bit extended real computed with integers: bit for bit what the x87
// gives with a 64-bit precision control, rounding to nearest and every
// exception masked, for the machines whose `long double` is something else.
//
// The encoding is the x87's: a sign bit, a 15-bit biased exponent e (bias
// 16383) and a 64-bit significand s whose top bit is the explicit integer
// bit.  A normal value (e from 1 to 0x7FFE, integer bit set) is
// s * 2^(e - 16383 - 63); a denormal (e = 0, integer bit clear) is
// s * 2^(1 - 16383 - 63), the scale of e = 1, so that with max(e, 1) as the
// exponent one formula covers both.  Zeros have e = 0 and s = 0; an infinity
// has e = 0x7FFF and s = 2^63, a NaN e = 0x7FFF and any other s.
//
// Every operation forms its exact result, or enough of it, as a 128-bit
// integer W (two 64-bit words) and an exponent, and rounds once:
//   - Rounding.  With W's top bit set and E the biased exponent of that bit,
//     the high word is the candidate significand and the low word the
//     fraction beyond it.  Round to nearest, ties to even, adds one when the
//     low word exceeds 2^63, or equals it and the high word is odd; a carry
//     out of the significand makes it 2^63 with E + 1, and at E = 0x7FFE that
//     is exactly the infinity's encoding.  E >= 0x7FFF is an overflow: an
//     infinity.  E < 1 is below the normal range: W is shifted right by
//     1 - E first, to the denormals' scale, and then rounded the same way; a
//     carry into the integer bit is the least normal, exponent field 1.
//   - Sticky bits.  A right shift that drops nonzero bits ORs a 1 into the
//     lowest bit kept ("jamming"), far below the rounding position, so that
//     the rounding still sees an exact half as a half and anything else as
//     above or below it.
//   - Addition.  The operands are ordered by magnitude and the smaller one's
//     significand is shifted right by the difference of the exponents into
//     the 128-bit frame of the larger one (jammed).  Equal signs add: a carry
//     shifts the sum right by one bit.  Opposite signs subtract the smaller
//     magnitude from the larger one, then shift left by the leading zeros; an
//     exact zero is +0 (rounding to nearest), and a difference below the
//     normal range is exact, since both operands are multiples of the least
//     denormal.
//   - Multiplication.  The 128-bit product of the significands, normalized by
//     at most one bit.
//   - Division.  With normalized significands a and b, the 64-bit quotient
//     q of (a * 2^64) / b, or (a * 2^63) / b when a >= b, has its top bit set;
//     the remainder r tells where the exact quotient lies: on q (r = 0),
//     below the half (r < b - r) or above it.  Never on it: q + 1/2 =
//     a * 2^k / b would need 2^(k+1), at least 2^64, to divide b.
//   - Special operands (zeros, infinities, NaNs) and denormal operands leave
//     the inline path for functions of their own, by IEEE 754's rules: an
//     invalid operation (inf - inf, 0 * inf, 0/0, inf/inf) gives the x87's
//     default NaN (sign set, significand 0xC000000000000000); a finite
//     nonzero dividend over zero gives an infinity; a NaN operand gives that
//     NaN made quiet, of two the one with the larger significand, on equal
//     significands the positive one, as the x87 chooses.
// Inline, for normal operands: every multiplication and division, and an
// addition whose exponents are less than 64 apart and whose result keeps the
// larger exponent or gains one (the march's sums; a cancellation goes out of
// line); a division by a power of two whose quotient stays normal is exact,
// the dividend's significand with a new exponent.  The branches are laid out
// for operands that relate to each other alike from one call to the next, as
// the march's do.
//
// Faults are not flagged here: the caller tells them from the operands and
// the result (a NaN result, an infinity from finite operands, a finite
// dividend over zero).
//
// The 64x64 -> 128-bit product and the 128/64-bit division use the
// compiler's unsigned __int128 where it has one on a 64-bit processor, and
// otherwise standard C++ on 32-bit halves: on 32-bit targets; in
// WebAssembly, which has the type but whose products and quotients are calls
// into the compiler's run-time library, slower than the halves inline; and
// with SOFTWARE_REAL_WITHOUT_INT128 defined, so that the tests check that
// form too.
#pragma once

#include <bit>
#include <cstdint>

namespace software_real_detail {

constexpr std::uint16_t kSignBit = 0x8000;
constexpr std::uint16_t kExponentMask = 0x7FFF;  // also the exponent of infinities and NaNs
constexpr std::int32_t kBias = 16383;
constexpr std::uint64_t kIntegerBit = std::uint64_t{1} << 63;
constexpr std::uint64_t kQuietBit = std::uint64_t{1} << 62;

constexpr std::uint64_t Magnitude(std::int32_t value) {
    // In 64 bits, so that INT32_MIN has its magnitude 2^31.
    const std::int64_t wide = value;
    return static_cast<std::uint64_t>(wide < 0 ? -wide : wide);
}

constexpr std::uint64_t IntegerSignificand(std::int32_t value) {
    const std::uint64_t magnitude = Magnitude(value);
    return magnitude == 0 ? 0 : magnitude << std::countl_zero(magnitude);
}

constexpr std::uint16_t IntegerSignAndExponent(std::int32_t value) {
    const std::uint64_t magnitude = Magnitude(value);
    if (magnitude == 0) return 0;
    const int exponent = kBias + 63 - std::countl_zero(magnitude);
    return static_cast<std::uint16_t>((value < 0 ? kSignBit : 0) | exponent);
}

}  // namespace software_real_detail

struct SoftwareReal {
    std::uint64_t significand;      // with the explicit integer bit
    std::uint16_t signAndExponent;  // bit 15 the sign, bits 14..0 the biased exponent

    SoftwareReal() = default;  // trivial, like a long double
    constexpr SoftwareReal(std::int32_t value)
        : significand(software_real_detail::IntegerSignificand(value)),
          signAndExponent(software_real_detail::IntegerSignAndExponent(value)) {}
    // Not from floating-point values, which would be truncated silently; with
    // these, a 64-bit or unsigned integer is ambiguous too, not narrowed.
    SoftwareReal(float) = delete;
    SoftwareReal(double) = delete;
    SoftwareReal(long double) = delete;

    static constexpr SoftwareReal FromBits(std::uint16_t signAndExponent, std::uint64_t significand) {
        SoftwareReal value{};
        value.significand = significand;
        value.signAndExponent = signAndExponent;
        return value;
    }
};

namespace software_real_detail {

constexpr SoftwareReal Make(std::uint32_t signAndExponent, std::uint64_t significand) {
    return SoftwareReal::FromBits(static_cast<std::uint16_t>(signAndExponent), significand);
}
constexpr SoftwareReal Zero(std::uint32_t sign) { return Make(sign, 0); }
constexpr SoftwareReal Infinity(std::uint32_t sign) { return Make(sign | kExponentMask, kIntegerBit); }
constexpr SoftwareReal DefaultNaN() { return Make(kSignBit | kExponentMask, kIntegerBit | kQuietBit); }

constexpr std::uint32_t ExponentOf(SoftwareReal v) { return v.signAndExponent & kExponentMask; }
constexpr std::uint32_t SignOf(SoftwareReal v) { return v.signAndExponent & kSignBit; }
constexpr bool IsZero(SoftwareReal v) { return v.significand == 0; }  // no other encoding has s = 0
constexpr bool IsInfinity(SoftwareReal v) { return ExponentOf(v) == kExponentMask && v.significand == kIntegerBit; }
constexpr bool IsNaN(SoftwareReal v) { return ExponentOf(v) == kExponentMask && v.significand != kIntegerBit; }
// Normal and finite: the exponent field from 1 to 0x7FFE.
constexpr bool IsNormal(std::uint32_t exponent) { return exponent - 1 < kExponentMask - 1; }

// A 128-bit integer high * 2^64 + low.
struct Wide {
    std::uint64_t high;
    std::uint64_t low;
};

#if defined(__SIZEOF_INT128__) && !defined(__wasm__) && !defined(SOFTWARE_REAL_WITHOUT_INT128)
constexpr bool kWideArithmeticOnInt128 = true;  // the form, for the build's configure step
__extension__ typedef unsigned __int128 UnsignedInt128;

constexpr Wide MultiplyWide(std::uint64_t a, std::uint64_t b) {
    const UnsignedInt128 product = static_cast<UnsignedInt128>(a) * b;
    return {static_cast<std::uint64_t>(product >> 64), static_cast<std::uint64_t>(product)};
}

// (high * 2^64 + low) / divisor, for high < divisor (the quotient fits in 64
// bits) and the divisor's top bit set; the remainder is low - q * divisor
// modulo 2^64, since it is below 2^64.
constexpr Wide DivideWide(std::uint64_t high, std::uint64_t low, std::uint64_t divisor) {
    const UnsignedInt128 numerator = (static_cast<UnsignedInt128>(high) << 64) | low;
    const auto quotient = static_cast<std::uint64_t>(numerator / divisor);
    return {quotient, low - quotient * divisor};
}
#else
constexpr bool kWideArithmeticOnInt128 = false;
constexpr std::uint64_t kLowHalf = 0xFFFFFFFF;

constexpr Wide MultiplyWide(std::uint64_t a, std::uint64_t b) {
    const std::uint64_t aLow = a & kLowHalf, aHigh = a >> 32, bLow = b & kLowHalf, bHigh = b >> 32;
    const std::uint64_t lowLow = aLow * bLow, lowHigh = aLow * bHigh, highLow = aHigh * bLow;
    const std::uint64_t middle = (lowLow >> 32) + (lowHigh & kLowHalf) + (highLow & kLowHalf);  // < 3 * 2^32
    return {aHigh * bHigh + (lowHigh >> 32) + (highLow >> 32) + (middle >> 32), (middle << 32) | (lowLow & kLowHalf)};
}

// One step of long division in base 2^32 (Knuth's algorithm D): the digit of
// (remainder * 2^32 + digit) / divisor for remainder < divisor, estimated
// from the divisor's upper half and corrected with its lower half, which for
// a two-digit divisor makes it exact.  Returns the digit and the new
// remainder.
constexpr Wide DivideStep(std::uint64_t remainder, std::uint64_t digit, std::uint64_t divisor) {
    const std::uint64_t divisorHigh = divisor >> 32, divisorLow = divisor & kLowHalf;
    std::uint64_t estimate = remainder / divisorHigh;  // at most 2^32 + 2, as the divisor's top bit is set
    std::uint64_t estimateRemainder = remainder - estimate * divisorHigh;
    while ((estimate >> 32) != 0 || estimate * divisorLow > ((estimateRemainder << 32) | digit)) {
        --estimate;
        estimateRemainder += divisorHigh;
        if ((estimateRemainder >> 32) != 0) break;
    }
    // The true remainder is below the divisor, so it is right modulo 2^64.
    return {estimate, ((remainder << 32) | digit) - estimate * divisor};
}

// As above: high < divisor, the divisor's top bit set.
constexpr Wide DivideWide(std::uint64_t high, std::uint64_t low, std::uint64_t divisor) {
    const Wide upper = DivideStep(high, low >> 32, divisor);
    const Wide lower = DivideStep(upper.low, low & kLowHalf, divisor);
    return {(upper.high << 32) | lower.high, lower.low};
}
#endif

// w / 2^count with the dropped bits jammed into bit 0.  Below 64 without a
// branch (a shift by 64 - count is written as two, valid for a count of 0).
constexpr Wide ShiftRightJam(Wide w, std::int32_t count) {
    if (count < 64) [[likely]] {
        const std::uint64_t dropped = (w.low << 1) << (63 - count);
        return {w.high >> count, ((w.high << 1) << (63 - count)) | (w.low >> count) | (dropped != 0)};
    }
    if (count == 64) return {0, w.high | (w.low != 0)};
    if (count < 128) {
        const std::uint64_t dropped = (w.high << (128 - count)) | w.low;
        return {0, (w.high >> (count - 64)) | (dropped != 0)};
    }
    return {0, (w.high | w.low) != 0};
}

// w * 2^count, for count from 0 to 127 and no bit lost.
constexpr Wide ShiftLeft(Wide w, std::int32_t count) {
    if (count < 64) [[likely]] {
        return {(w.high << count) | ((w.low >> 1) >> (63 - count)), w.low << count};
    }
    return {w.low << (count - 64), 0};
}

constexpr std::int32_t CountLeadingZeros(Wide w) {
    return w.high != 0 ? std::countl_zero(w.high) : 64 + std::countl_zero(w.low);
}

// Whether rounding to nearest, ties to even, takes the high word up.
constexpr std::uint64_t RoundsUp(Wide w) { return w.low > kIntegerBit - (w.high & 1) ? 1 : 0; }

// Rounding outside the normal range: an overflow, or a result below it.
[[gnu::noinline]] constexpr SoftwareReal RoundOutOfRange(std::uint32_t sign, std::int32_t exponent, Wide w) {
    if (exponent >= static_cast<std::int32_t>(kExponentMask)) return Infinity(sign);
    w = ShiftRightJam(w, 1 - exponent);
    const std::uint64_t significand = w.high + RoundsUp(w);
    return Make(sign | static_cast<std::uint32_t>(significand >> 63), significand);
}

// w * 2^(exponent - 16383 - 127), w's top bit set and the exponent in the
// normal range, rounded to the format.
[[gnu::always_inline]] constexpr SoftwareReal RoundNormal(std::uint32_t sign, std::uint32_t exponent, Wide w) {
    const std::uint64_t significand = w.high + RoundsUp(w);
    if (significand == 0) [[unlikely]] {
        return Make(sign | (exponent + 1), kIntegerBit);
    }
    return Make(sign | exponent, significand);
}

// The same for any exponent.
[[gnu::always_inline]] constexpr SoftwareReal Round(std::uint32_t sign, std::int32_t exponent, Wide w) {
    if (IsNormal(static_cast<std::uint32_t>(exponent))) [[likely]] {
        return RoundNormal(sign, static_cast<std::uint32_t>(exponent), w);
    }
    return RoundOutOfRange(sign, exponent, w);
}

// The NaN result of an operation with a NaN operand.
[[gnu::noinline]] constexpr SoftwareReal PropagateNaN(SoftwareReal x, SoftwareReal y) {
    SoftwareReal chosen = x;
    if (!IsNaN(x)) {
        chosen = y;
    } else if (IsNaN(y)) {
        if (y.significand > x.significand) chosen = y;
        if (y.significand == x.significand) chosen = Make(x.signAndExponent & y.signAndExponent, x.significand);
    }
    return Make(chosen.signAndExponent, chosen.significand | kQuietBit);
}

// |x| < |y| for values that are not NaNs.
constexpr bool MagnitudeLess(SoftwareReal x, SoftwareReal y) {
    return ExponentOf(x) < ExponentOf(y) || (ExponentOf(x) == ExponentOf(y) && x.significand < y.significand);
}

// x + y for finite nonzero operands, normal ones only unless `denormals`.
template <bool denormals>
constexpr SoftwareReal AddFinite(SoftwareReal x, SoftwareReal y) {
    if (MagnitudeLess(x, y)) {
        const SoftwareReal larger = y;
        y = x;
        x = larger;
    }
    const std::uint32_t sign = SignOf(x);
    auto exponent = static_cast<std::int32_t>(ExponentOf(x)), yExponent = static_cast<std::int32_t>(ExponentOf(y));
    if constexpr (denormals) {  // of the scale of exponent 1
        exponent += exponent == 0;
        yExponent += yExponent == 0;
    }
    const Wide aligned = ShiftRightJam({y.significand, 0}, exponent - yExponent);

    if (SignOf(y) == sign) {
        const std::uint64_t high = x.significand + aligned.high;
        if (high < x.significand) {  // carried out: one bit to the right, jammed
            return Round(sign, exponent + 1,
                         {kIntegerBit | (high >> 1), (high << 63) | (aligned.low >> 1) | (aligned.low & 1)});
        }
        if constexpr (denormals) {
            if ((high & kIntegerBit) == 0) return Make(sign, high);  // two denormals, still one
        }
        return Round(sign, exponent, {high, aligned.low});
    }

    const Wide difference{x.significand - aligned.high - (aligned.low != 0), 0 - aligned.low};
    if (difference.high == 0 && difference.low == 0) return Zero(0);
    const std::int32_t leadingZeros = CountLeadingZeros(difference);
    if (leadingZeros >= exponent) return Make(sign, ShiftLeft(difference, exponent - 1).high);  // exact
    return Round(sign, exponent - leadingZeros, ShiftLeft(difference, leadingZeros));
}

// x + y when either is not normal; `flip` is the sign bit for a subtraction
// (a NaN keeps its sign).
[[gnu::noinline]] constexpr SoftwareReal AddSpecial(SoftwareReal x, SoftwareReal y, std::uint32_t flip) {
    if (IsNaN(x) || IsNaN(y)) return PropagateNaN(x, y);
    y.signAndExponent = static_cast<std::uint16_t>(y.signAndExponent ^ flip);
    if (IsInfinity(x)) return IsInfinity(y) && SignOf(x) != SignOf(y) ? DefaultNaN() : x;
    if (IsInfinity(y)) return y;
    if (IsZero(x)) return IsZero(y) ? Zero(SignOf(x) & SignOf(y)) : y;  // -0 only from -0 + -0
    if (IsZero(y)) return x;
    return AddFinite<true>(x, y);
}

[[gnu::noinline]] constexpr SoftwareReal AddNormalOther(SoftwareReal x, SoftwareReal y) {
    return AddFinite<false>(x, y);
}

// x + y for normal operands: inline for exponents less than 64 apart and a
// result of the larger one's exponent or one more, the march's case.
[[gnu::always_inline]] constexpr SoftwareReal AddNormal(SoftwareReal x, SoftwareReal y) {
    if (MagnitudeLess(x, y)) {
        const SoftwareReal larger = y;
        y = x;
        x = larger;
    }
    const std::uint32_t exponent = ExponentOf(x), shift = exponent - ExponentOf(y), sign = SignOf(x);
    if (shift >= 64) [[unlikely]] {
        return AddNormalOther(x, y);
    }
    const std::uint64_t high = y.significand >> shift, low = (y.significand << 1) << (63 - shift);
    if (SignOf(y) == sign) {
        const std::uint64_t sum = x.significand + high;
        if (sum < x.significand) {  // carried out: one bit to the right, jammed
            return Round(sign, static_cast<std::int32_t>(exponent + 1),
                         {kIntegerBit | (sum >> 1), (sum << 63) | (low >> 1) | (low & 1)});
        }
        return RoundNormal(sign, exponent, {sum, low});
    }
    const Wide difference{x.significand - high - (low != 0), 0 - low};
    if ((difference.high & kIntegerBit) == 0) [[unlikely]] {
        return AddNormalOther(x, y);  // to normalize
    }
    return RoundNormal(sign, exponent, difference);
}

[[gnu::always_inline]] constexpr SoftwareReal Add(SoftwareReal x, SoftwareReal y, std::uint32_t flip) {
    if (IsNormal(ExponentOf(x)) && IsNormal(ExponentOf(y))) [[likely]] {
        y.signAndExponent = static_cast<std::uint16_t>(y.signAndExponent ^ flip);
        return AddNormal(x, y);
    }
    return AddSpecial(x, y, flip);
}

// A finite nonzero operand with its significand's top bit set; a denormal's
// exponent goes below 1 for it.
struct Normalized {
    std::int32_t exponent;
    std::uint64_t significand;
};

constexpr Normalized Normalize(SoftwareReal v) {
    if (ExponentOf(v) != 0) return {static_cast<std::int32_t>(ExponentOf(v)), v.significand};
    const int shift = std::countl_zero(v.significand);
    return {1 - shift, v.significand << shift};
}

// The product of normalized significands a and b, scaled by `exponent` (the
// sum of the operands' exponents less the bias).
[[gnu::always_inline]] constexpr SoftwareReal MultiplyNormalized(std::uint32_t sign, std::int32_t exponent,
                                                                 std::uint64_t a, std::uint64_t b) {
    const Wide product = MultiplyWide(a, b);
    if ((product.high & kIntegerBit) != 0) return Round(sign, exponent + 1, product);
    return Round(sign, exponent, {(product.high << 1) | (product.low >> 63), product.low << 1});
}

[[gnu::noinline]] constexpr SoftwareReal MultiplySpecial(SoftwareReal x, SoftwareReal y) {
    if (IsNaN(x) || IsNaN(y)) return PropagateNaN(x, y);
    const std::uint32_t sign = SignOf(x) ^ SignOf(y);
    if (IsInfinity(x) || IsInfinity(y)) return IsZero(x) || IsZero(y) ? DefaultNaN() : Infinity(sign);
    if (IsZero(x) || IsZero(y)) return Zero(sign);
    const Normalized a = Normalize(x), b = Normalize(y);
    return MultiplyNormalized(sign, a.exponent + b.exponent - kBias, a.significand, b.significand);
}

// The quotient of normalized significands a and b, scaled by `exponent` (the
// difference of the operands' exponents plus the bias).
[[gnu::always_inline]] constexpr SoftwareReal DivideNormalized(std::uint32_t sign, std::int32_t exponent,
                                                               std::uint64_t a, std::uint64_t b) {
    Wide numerator{a >> 1, a << 63};  // a * 2^63
    if (a < b) {
        numerator = {a, 0};  // a * 2^64
        exponent -= 1;
    }
    const Wide division = DivideWide(numerator.high, numerator.low, b);
    // The fraction beyond the quotient, as much of it as the rounding reads.
    const std::uint64_t remainder = division.low;
    const std::uint64_t fraction = remainder == 0 ? 0 : remainder < b - remainder ? 1 : kIntegerBit | 1;
    return Round(sign, exponent, {division.high, fraction});
}

[[gnu::noinline]] constexpr SoftwareReal DivideSpecial(SoftwareReal x, SoftwareReal y) {
    if (IsNaN(x) || IsNaN(y)) return PropagateNaN(x, y);
    const std::uint32_t sign = SignOf(x) ^ SignOf(y);
    if (IsInfinity(x)) return IsInfinity(y) ? DefaultNaN() : Infinity(sign);
    if (IsInfinity(y)) return Zero(sign);
    if (IsZero(y)) return IsZero(x) ? DefaultNaN() : Infinity(sign);
    if (IsZero(x)) return Zero(sign);
    const Normalized a = Normalize(x), b = Normalize(y);
    return DivideNormalized(sign, a.exponent - b.exponent + kBias, a.significand, b.significand);
}

}  // namespace software_real_detail

[[gnu::always_inline]] constexpr SoftwareReal operator+(SoftwareReal x, SoftwareReal y) {
    return software_real_detail::Add(x, y, 0);
}

[[gnu::always_inline]] constexpr SoftwareReal operator-(SoftwareReal x, SoftwareReal y) {
    return software_real_detail::Add(x, y, software_real_detail::kSignBit);
}

[[gnu::always_inline]] constexpr SoftwareReal operator*(SoftwareReal x, SoftwareReal y) {
    using namespace software_real_detail;
    const std::uint32_t ex = ExponentOf(x), ey = ExponentOf(y);
    if (IsNormal(ex) && IsNormal(ey)) [[likely]] {
        return MultiplyNormalized(SignOf(x) ^ SignOf(y), static_cast<std::int32_t>(ex + ey) - kBias, x.significand,
                                  y.significand);
    }
    return MultiplySpecial(x, y);
}

[[gnu::always_inline]] constexpr SoftwareReal operator/(SoftwareReal x, SoftwareReal y) {
    using namespace software_real_detail;
    const std::uint32_t ex = ExponentOf(x), ey = ExponentOf(y);
    if (IsNormal(ex) && IsNormal(ey)) [[likely]] {
        const std::uint32_t sign = SignOf(x) ^ SignOf(y);
        const std::int32_t exponent = static_cast<std::int32_t>(ex) - static_cast<std::int32_t>(ey) + kBias;
        if (y.significand == kIntegerBit && IsNormal(static_cast<std::uint32_t>(exponent))) {
            return Make(sign | static_cast<std::uint32_t>(exponent), x.significand);  // by a power of two: exact
        }
        return DivideNormalized(sign, exponent, x.significand, y.significand);
    }
    return DivideSpecial(x, y);
}

constexpr SoftwareReal operator-(SoftwareReal x) {
    return SoftwareReal::FromBits(static_cast<std::uint16_t>(x.signAndExponent ^ software_real_detail::kSignBit),
                                  x.significand);
}

constexpr SoftwareReal Abs(SoftwareReal x) {
    return SoftwareReal::FromBits(static_cast<std::uint16_t>(x.signAndExponent & software_real_detail::kExponentMask),
                                  x.significand);
}

// IEEE 754 comparisons: a NaN is unordered with everything, itself
// included, and the two zeros are equal.  Otherwise the order is the sign's,
// then, for one sign, the magnitude's: the exponent's, then the
// significand's.
constexpr bool operator==(SoftwareReal x, SoftwareReal y) {
    using namespace software_real_detail;
    if (IsNaN(x) || IsNaN(y)) return false;
    return (x.significand == y.significand && x.signAndExponent == y.signAndExponent) ||
           (x.significand | y.significand) == 0;  // zeros of either sign
}

constexpr bool operator!=(SoftwareReal x, SoftwareReal y) { return !(x == y); }

constexpr bool operator<(SoftwareReal x, SoftwareReal y) {
    using namespace software_real_detail;
    if (IsNaN(x) || IsNaN(y)) return false;
    if (SignOf(x) != SignOf(y)) return SignOf(x) != 0 && (x.significand | y.significand) != 0;
    return SignOf(x) != 0 ? MagnitudeLess(y, x) : MagnitudeLess(x, y);
}

constexpr bool operator<=(SoftwareReal x, SoftwareReal y) {
    using namespace software_real_detail;
    if (IsNaN(x) || IsNaN(y)) return false;
    if (SignOf(x) != SignOf(y)) return SignOf(x) != 0 || (x.significand | y.significand) == 0;
    return SignOf(x) != 0 ? !MagnitudeLess(x, y) : !MagnitudeLess(y, x);
}

constexpr bool operator>(SoftwareReal x, SoftwareReal y) { return y < x; }
constexpr bool operator>=(SoftwareReal x, SoftwareReal y) { return y <= x; }
