#include "console/real_token.h"

#include <cstdint>

#include "console/scale_by_power_of_ten.h"

namespace {

bool IsDigit(unsigned char c) { return c >= '0' && c <= '9'; }

}  // namespace

RealToken ParseRealToken(const unsigned char* token, std::size_t length) {
    constexpr RealToken kInvalid{false, 0, false};
    std::size_t i = 0;
    bool negative = false;
    if (i < length && (token[i] == '+' || token[i] == '-')) {
        negative = token[i] == '-';
        ++i;
        if (i == length) return kInvalid;  // a sign alone
    }

    Real v = 0;
    std::int64_t fractionDigits = 0;
    for (; i < length && IsDigit(token[i]); ++i) v = Add(Multiply(v, 10), token[i] - '0');
    if (i < length && token[i] == '.') {
        for (++i; i < length && IsDigit(token[i]); ++i) {
            v = Add(Multiply(v, 10), token[i] - '0');
            ++fractionDigits;
        }
    }

    std::int64_t exponent = 0;
    if (i < length && (token[i] == 'E' || token[i] == 'e')) {
        ++i;
        bool negativeExponent = false;
        if (i < length && (token[i] == '+' || token[i] == '-')) {
            negativeExponent = token[i] == '-';
            ++i;
        }
        if (i == length || !IsDigit(token[i])) return kInvalid;
        // Saturates at the 32-bit range; the scaling rules for |n| >= 5120
        // take over long before.
        constexpr std::int64_t kLimit = std::int64_t{1} << 31;
        for (; i < length && IsDigit(token[i]); ++i) {
            exponent = exponent * 10 + (token[i] - '0');
            if (exponent > kLimit) exponent = kLimit;
        }
        if (negativeExponent) exponent = -exponent;
        else if (exponent == kLimit) exponent = kLimit - 1;
    }
    if (i != length) return kInvalid;

    const std::int64_t n = exponent - fractionDigits;
    v = ScaleByPowerOfTen(v, n);
    // v is finite here (a fault of the digit loop would have ended the
    // process), so an infinity below n = 5120 is an overflow.
    const bool overflow = !IsFinite(v) && n < 5120;
    return {true, negative ? -v : v, overflow};
}
