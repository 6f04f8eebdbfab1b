// A literal's value d * base^e (d its digits as an integer, base 10 or 2) is
// the exact fraction n / q with integers of 32-bit limbs.  The exponent k of
// the result's last bit is chosen so that n / (q * 2^k) lies in [2^63, 2^64),
// or k = -16445 (the denormals' quantum) where that is below the normal
// range; the integer part of that quotient, found by long division bit by
// bit, is the significand before rounding, and twice the remainder against
// the divisor tells below, on or above the half.
#include "tests/support/real_bits.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

// A non-negative integer, least significant limb first, no leading zero limb.
using Natural = std::vector<std::uint32_t>;

void Trim(Natural& x) {
    while (!x.empty() && x.back() == 0) x.pop_back();
}

void MultiplyAdd(Natural& x, std::uint32_t factor, std::uint32_t addend) {
    std::uint64_t carry = addend;
    for (std::uint32_t& limb : x) {
        const std::uint64_t value = std::uint64_t{limb} * factor + carry;
        limb = static_cast<std::uint32_t>(value);
        carry = value >> 32;
    }
    if (carry != 0) x.push_back(static_cast<std::uint32_t>(carry));
}

Natural ShiftedLeft(const Natural& x, long bits) {
    if (x.empty()) return x;
    Natural result(static_cast<std::size_t>(bits / 32), 0);
    const int shift = static_cast<int>(bits % 32);
    std::uint32_t carry = 0;
    for (std::uint32_t limb : x) {
        result.push_back(shift == 0 ? limb : (limb << shift) | carry);
        carry = shift == 0 ? 0 : limb >> (32 - shift);
    }
    result.push_back(carry);
    Trim(result);
    return result;
}

long BitLength(const Natural& x) {
    if (x.empty()) return 0;
    long length = 32 * static_cast<long>(x.size() - 1);
    for (std::uint32_t top = x.back(); top != 0; top >>= 1) ++length;
    return length;
}

int Compare(const Natural& x, const Natural& y) {
    if (x.size() != y.size()) return x.size() < y.size() ? -1 : 1;
    for (std::size_t i = x.size(); i-- > 0;)
        if (x[i] != y[i]) return x[i] < y[i] ? -1 : 1;
    return 0;
}

// x -= y, for x >= y.
void Subtract(Natural& x, const Natural& y) {
    std::int64_t borrow = 0;
    for (std::size_t i = 0; i < x.size(); ++i) {
        std::int64_t value = std::int64_t{x[i]} - borrow - (i < y.size() ? std::int64_t{y[i]} : 0);
        borrow = value < 0;
        if (borrow) value += std::int64_t{1} << 32;
        x[i] = static_cast<std::uint32_t>(value);
    }
    Trim(x);
}

// The quotient of n / divisor, below 2^65; n keeps the remainder.
std::uint64_t DivideInto(Natural& n, const Natural& divisor, bool& above64) {
    std::uint64_t quotient = 0;
    above64 = false;
    for (int bit = 64; bit >= 0; --bit) {
        const Natural shifted = ShiftedLeft(divisor, bit);
        if (Compare(n, shifted) < 0) continue;
        Subtract(n, shifted);
        if (bit == 64) {
            above64 = true;
        } else {
            quotient |= std::uint64_t{1} << bit;
        }
    }
    return quotient;
}

constexpr long kLeastExponent = -16445;  // of the least denormal's bit
constexpr long kBiasOfLastBit = 16383 + 63;

// n / q, both positive, rounded to an 80-bit real.
Real Round(const Natural& n, const Natural& q) {
    // n / q > 2^(lengths' difference - 1), so n / (q 2^k) lies in (2^63, 2^65).
    long k = std::max(BitLength(n) - BitLength(q) - 64, kLeastExponent);
    for (;; ++k) {
        Natural remainder = k < 0 ? ShiftedLeft(n, -k) : n;
        const Natural divisor = k > 0 ? ShiftedLeft(q, k) : q;
        bool above64;
        std::uint64_t significand = DivideInto(remainder, divisor, above64);
        if (above64) continue;  // in [2^64, 2^65): one bit further
        const int half = Compare(ShiftedLeft(remainder, 1), divisor);
        if (half > 0 || (half == 0 && (significand & 1) != 0)) {
            if (++significand == 0) {  // carried out of 64 bits
                significand = std::uint64_t{1} << 63;
                ++k;
            }
        }
        // A denormal's integer bit is clear and its exponent field 0; one
        // rounded up to 2^63 is the least normal, k's field 1.
        const long biased = (significand >> 63) == 0 ? 0 : k + kBiasOfLastBit;
        if (biased >= 0x7FFF) return kInfinity;
        return RealFromBits(static_cast<std::uint16_t>(biased), significand);
    }
}

}  // namespace

Real operator""_r(const char* literal) {
    std::string text;
    for (const char* c = literal; *c != '\0'; ++c)
        if (*c != '\'') text += *c;  // digit separators
    const bool hexadecimal = text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X');
    const int base = hexadecimal ? 16 : 10;
    std::size_t at = hexadecimal ? 2 : 0;

    Natural digits;
    long fractionDigits = 0;
    bool inFraction = false;
    for (; at < text.size(); ++at) {
        const char c = text[at];
        if (c == '.') {
            inFraction = true;
            continue;
        }
        if (!std::isxdigit(static_cast<unsigned char>(c)) || (!hexadecimal && !std::isdigit(static_cast<unsigned char>(c))))
            break;
        MultiplyAdd(digits, static_cast<std::uint32_t>(base),
                    static_cast<std::uint32_t>(std::isdigit(static_cast<unsigned char>(c)) ? c - '0' : std::tolower(c) - 'a' + 10));
        Trim(digits);
        fractionDigits += inFraction;
    }
    long exponent = 0;
    if (at < text.size()) {
        const char marker = static_cast<char>(std::tolower(text[at]));
        if (marker != (hexadecimal ? 'p' : 'e')) throw std::invalid_argument("not a real literal: " + text);
        exponent = std::stol(text.substr(at + 1));
    }
    if (digits.empty()) return 0;

    // d * 10^(e - fraction digits), or d * 2^(e - 4 * fraction digits).
    Natural numerator = digits, denominator{1};
    if (hexadecimal) {
        const long power = exponent - 4 * fractionDigits;
        if (power >= 0) numerator = ShiftedLeft(numerator, power);
        else denominator = ShiftedLeft(denominator, -power);
    } else {
        const long power = exponent - fractionDigits;
        Natural& scaled = power >= 0 ? numerator : denominator;
        for (long i = 0; i < std::abs(power); ++i) MultiplyAdd(scaled, 10, 0);
    }
    return Round(numerator, denominator);
}

// frexp and ldexp are exact: the leading 64 bits (fewer for a denormal) are
// taken whole and rounded on the rest.
Real RealFromHost(long double value) {
    const std::uint16_t sign = std::signbit(value) ? 0x8000 : 0;
    if (std::isnan(value)) return RealFromBits(0xFFFF, 0xC000000000000000);
    if (std::isinf(value)) return RealFromBits(sign | 0x7FFF, std::uint64_t{1} << 63);
    if (value == 0) return RealFromBits(sign, 0);
    int exponent;
    const long double fraction = std::frexp(std::fabs(value), &exponent);  // value = fraction * 2^exponent
    // The 80-bit format keeps 64 bits from the leading one, and a denormal's
    // last bit stands for 2^-16445 whatever its leading one.
    int bits = 64;
    if (exponent - 1 < -16382) bits = exponent + 16445;
    if (bits < 0) return RealFromBits(sign, 0);
    const long double scaled = std::ldexp(fraction, bits);  // below 2^bits
    std::uint64_t significand = static_cast<std::uint64_t>(scaled);
    const long double rest = scaled - static_cast<long double>(significand);  // exact
    if (rest > 0.5L || (rest == 0.5L && (significand & 1))) ++significand;
    int biased = bits == 64 ? exponent - 1 + 16383 : 0;
    if (bits == 64 && significand == 0) {  // carried out of 64 bits
        significand = std::uint64_t{1} << 63;
        ++biased;
    } else if (bits < 64 && (significand >> 63)) {
        biased = 1;  // a denormal rounded up to the least normal
    }
    if (biased >= 0x7FFF) return RealFromBits(sign | 0x7FFF, std::uint64_t{1} << 63);
    return RealFromBits(static_cast<std::uint16_t>(sign | biased), significand);
}
