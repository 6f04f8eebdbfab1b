// The number format of the table.
//
// Every text is made from a decimal digit string of the magnitude v:
//   1. A v of 10 or more is brought below 16 by repeated division with
//      ScaleByPowerOfTen by 10^s, s = floor(j * 19728 / 65536) where j is the
//      binary exponent of v, adding each s to the decimal exponent e.
//   2. t = v * 10^17 (one rounded multiplication), rounded to an integer, ties
//      to even.  Since v < 16, t < 1.6e18: its 18 digits, or 19 when t >= 1e18,
//      are the digit string, the first digit standing for 10^(e + count - 18).
//   3. e <= 35 (magnitude below 2^120): fixed-point, rounded half up on the
//      digit after the last decimal shown when the string goes on there, zeros
//      for positions beyond the string.  Otherwise scientific with
//      clamp(width - 8, 2, 18) significant digits and a four-digit exponent.
// Only 18 or 19 digits are ever significant, so large fixed-point values end
// in zeros; that is the format, not a loss.
//
// The digit string is kept as the integer t.  Keeping its first n of k
// digits rounded half up on the next one is t / 10^(k-n), plus one when
// t mod 10^(k-n) >= 5 * 10^(k-n-1), which is exactly "the next digit is 5 or
// more"; a carry out of the first digit shows as one more digit.
#include "console/number_format.h"

#include <cstdint>
#include <cstring>

#include "console/powers_of_ten.h"
#include "console/scale_by_power_of_ten.h"

namespace {

constexpr char kDigitPairs[] =
    "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
    "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
    "8081828384858687888990919293949596979899";

constexpr std::uint64_t kPowersOfTen[20] = {
    1ULL,
    10ULL,
    100ULL,
    1000ULL,
    10000ULL,
    100000ULL,
    1000000ULL,
    10000000ULL,
    100000000ULL,
    1000000000ULL,
    10000000000ULL,
    100000000000ULL,
    1000000000000ULL,
    10000000000000ULL,
    100000000000000ULL,
    1000000000000000ULL,
    10000000000000000ULL,
    100000000000000000ULL,
    1000000000000000000ULL,
    10000000000000000000ULL,
};

// The binary exponent j of a finite, normal, positive v: 2^j <= v < 2^(j+1).
int BinaryExponent(Real v) { return (SignAndExponentOf(v) & 0x7FFF) - 16383; }

constexpr std::uint64_t kTwoToThe63 = std::uint64_t{1} << 63;

// t rounded to an integer, ties to even, for 0 <= t < 2^63: t + 2^63 has no
// fraction bits left, and its 64-bit significand is 2^63 plus that integer.
std::uint64_t RoundToInteger(Real t) {
    constexpr Real kBias = RealFromBits(16383 + 63, kTwoToThe63);  // 2^63
    return SignificandOf(t + kBias) - kTwoToThe63;
}

// Writes the decimal digits of `value`, at least `minDigits` of them (leading
// zeros), so that they end just before `end`; returns where they begin.
char* WriteDigitsBackwards(std::uint64_t value, int minDigits, char* end) {
    char* position = end;
    while (value >= 100) {
        const unsigned pair = static_cast<unsigned>(value % 100);
        value /= 100;
        position -= 2;
        std::memcpy(position, kDigitPairs + 2 * pair, 2);
    }
    if (value >= 10) {
        position -= 2;
        std::memcpy(position, kDigitPairs + 2 * value, 2);
    } else {
        *--position = static_cast<char>('0' + value);
    }
    while (end - position < minDigits) *--position = '0';
    return position;
}

template <int dropped>
std::uint64_t KeepRounded(std::uint64_t digits) {
    constexpr std::uint64_t scale = kPowersOfTen[dropped];  // a constant: the division becomes a multiplication
    const std::uint64_t shown = digits / scale;
    return digits - shown * scale >= scale / 2 ? shown + 1 : shown;  // scale / 2 = 5 * 10^(dropped - 1)
}

// The leading `kept` digits of the `count`-digit string `digits`, rounded half
// up on the next digit when the string goes on there.
[[gnu::always_inline]] inline std::uint64_t KeepDigits(std::uint64_t digits, int count, int kept) {
    switch (count - kept) {
        case 1: return KeepRounded<1>(digits);
        case 2: return KeepRounded<2>(digits);
        case 3: return KeepRounded<3>(digits);
        case 4: return KeepRounded<4>(digits);
        case 5: return KeepRounded<5>(digits);
        case 6: return KeepRounded<6>(digits);
        case 7: return KeepRounded<7>(digits);
        case 8: return KeepRounded<8>(digits);
        case 9: return KeepRounded<9>(digits);
        case 10: return KeepRounded<10>(digits);
        case 11: return KeepRounded<11>(digits);
        case 12: return KeepRounded<12>(digits);
        case 13: return KeepRounded<13>(digits);
        case 14: return KeepRounded<14>(digits);
        case 15: return KeepRounded<15>(digits);
        case 16: return KeepRounded<16>(digits);
        case 17: return KeepRounded<17>(digits);
        case 18: return KeepRounded<18>(digits);
    }
    return digits;  // nothing dropped
}

std::size_t RightAlign(const char* text, std::size_t length, int width, char* out) {
    std::size_t padding = static_cast<std::size_t>(width) > length ? width - length : 0;
    std::memset(out, ' ', padding);
    std::memcpy(out + padding, text, length);
    return padding + length;
}

// Fields up to this width are cleared with one fixed-size store of blanks
// and written in place; `out` always has room for it.
constexpr std::size_t kShortField = 32;

// Writes value % 10^decimals as exactly `decimals` digits, a point, and
// value / 10^decimals, backwards ending at `end`; returns where they begin.
template <int decimals>
char* WriteSplitBackwards(std::uint64_t value, char* end) {
    constexpr std::uint64_t scale = kPowersOfTen[decimals];  // a constant: the divisions become multiplications
    char* begin = WriteDigitsBackwards(value % scale, decimals, end);
    *--begin = '.';
    return WriteDigitsBackwards(value / scale, 1, begin);
}

// The same for any count of decimals that a string of 19 digits can show
// (1 to 18: the integer part has a digit at least).
[[gnu::always_inline]] inline char* WriteSplitBackwards(std::uint64_t value, int decimals, char* end) {
    switch (decimals) {
        case 1: return WriteSplitBackwards<1>(value, end);
        case 2: return WriteSplitBackwards<2>(value, end);
        case 3: return WriteSplitBackwards<3>(value, end);
        case 4: return WriteSplitBackwards<4>(value, end);
        case 5: return WriteSplitBackwards<5>(value, end);
        case 6: return WriteSplitBackwards<6>(value, end);
        case 7: return WriteSplitBackwards<7>(value, end);
        case 8: return WriteSplitBackwards<8>(value, end);
        case 9: return WriteSplitBackwards<9>(value, end);
        case 10: return WriteSplitBackwards<10>(value, end);
        case 11: return WriteSplitBackwards<11>(value, end);
        case 12: return WriteSplitBackwards<12>(value, end);
        case 13: return WriteSplitBackwards<13>(value, end);
        case 14: return WriteSplitBackwards<14>(value, end);
        case 15: return WriteSplitBackwards<15>(value, end);
        case 16: return WriteSplitBackwards<16>(value, end);
        case 17: return WriteSplitBackwards<17>(value, end);
    }
    return WriteSplitBackwards<18>(value, end);
}

// Fixed-point in every case: shown positions beyond the string are zeros,
// no decimals means no point, and the field may be of any width.
std::size_t FormatFixedInGeneral(bool negative, std::uint64_t digits, int count, int firstPower, int decimals,
                                 int width, char* out) {
    char text[kFormattedRealCapacity];
    char* const end = text + sizeof text;
    const int shownCount = firstPower + 1 + decimals;
    char* digitsEnd = end;
    if (shownCount > count) {
        digitsEnd -= shownCount - count;
        std::memset(digitsEnd, '0', shownCount - count);
    }
    const std::uint64_t shown = KeepDigits(digits, count, shownCount);
    char* begin = WriteDigitsBackwards(shown, shownCount < count ? shownCount : count, digitsEnd);
    if (decimals > 0) {
        char* point = end - decimals - 1;
        std::memmove(begin - 1, begin, point - (begin - 1));
        *point = '.';
        --begin;
    }
    if (negative) *--begin = '-';
    return RightAlign(begin, static_cast<std::size_t>(end - begin), width, out);
}

}  // namespace

std::size_t FormatReal(Real value, int width, int decimals, char* out) {
    // Sign and exponent from the value's bit pattern: cheaper than the FPU's
    // classification, and exact.
    const std::uint16_t signAndExponent = SignAndExponentOf(value);
    const bool negative = (signAndExponent & 0x8000) != 0;
    if (__builtin_expect((signAndExponent & 0x7FFF) == 0x7FFF, 0)) {
        if (value != value) return RightAlign("Nan", 3, width, out);  // never reaches the table: NaNs trap
        return RightAlign(negative ? "-Inf" : "+Inf", 4, width, out);
    }
    Real v = Abs(value);

    int e = 0;
    if (v >= 10) {
        for (;;) {
            const int s = (BinaryExponent(v) * 19728) >> 16;
            if (s == 0) break;
            e += s;
            v = ScaleByPowerOfTen(v, -s);
        }
    }
    // v < 16, so t < 1.6e18: 18 digits, or 19 when t >= 1e18.
    const std::uint64_t digits = RoundToInteger(v * kPowersOfTenSmall[17]);
    const int count = digits >= kPowersOfTen[18] ? 19 : 18;
    const int firstPower = e + count - 18;  // the power of ten of the first digit

    if (e <= 35) {
        // Shown: the digits for 10^firstPower down to 10^-decimals; positions
        // beyond the string are zeros.  A carry may add a leading digit
        // (9.9995 becomes 10.000).
        const int shownCount = firstPower + 1 + decimals;
        if (shownCount <= count && decimals > 0) {
            // The common case, written straight into `out`: every shown digit
            // comes from the string, so it is one integer, rounded once.
            const std::uint64_t shown = KeepDigits(digits, count, shownCount);
            const int integerDigits = firstPower + 1 + (shown >= kPowersOfTen[shownCount] ? 1 : 0);
            const std::size_t length = negative + integerDigits + 1 + decimals;
            const std::size_t field = static_cast<std::size_t>(width) > length ? width : length;
            if (field <= kShortField) {
                std::memset(out, ' ', kShortField);
                char* const begin = WriteSplitBackwards(shown, decimals, out + field);
                if (negative) begin[-1] = '-';
                return field;
            }
        }
        return FormatFixedInGeneral(negative, digits, count, firstPower, decimals, width, out);
    }

    int significant = width - 8;
    if (significant < 2) significant = 2;
    if (significant > 18) significant = 18;
    int exponent = firstPower;
    std::uint64_t shown = KeepDigits(digits, count, significant);
    if (shown == kPowersOfTen[significant]) {  // 9.99..95 becomes 1.00..0 of the next power
        shown = kPowersOfTen[significant - 1];
        ++exponent;
    }
    // Sign position, d digits with the point after the first, E, the
    // exponent's sign and four digits: d + 8 characters.
    char text[kFormattedRealCapacity];
    char* const end = text + sizeof text;
    const unsigned magnitude = exponent < 0 ? -exponent : exponent;
    char* begin = WriteDigitsBackwards(magnitude, 4, end);
    *--begin = exponent < 0 ? '-' : '+';
    *--begin = 'E';
    begin = WriteDigitsBackwards(shown, significant, begin);
    begin[-1] = begin[0];  // the first digit, then the point
    begin[0] = '.';
    --begin;
    *--begin = negative ? '-' : ' ';
    return RightAlign(begin, static_cast<std::size_t>(end - begin), width, out);
}
