/*
 * Converts a token in one pass: an optional sign, an optional hexadecimal prefix, then digits up
 * to the token's end, so a blank or other stray character makes it invalid. Both branches compute
 * in unsigned arithmetic and cast to signed last, so negation cannot overflow.
 */
#include "console/integer_token.h"

namespace {

int HexDigitValue(unsigned char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

}  // namespace

IntegerToken ParseIntegerToken(const unsigned char* token, std::size_t length) {
    constexpr IntegerToken kInvalid{false, 0};
    std::size_t i = 0;
    bool negative = false;
    if (i < length && (token[i] == '+' || token[i] == '-')) {
        negative = token[i] == '-';
        ++i;
    }
    if (i == length) return kInvalid;

    bool hexadecimal = false;
    if (token[i] == '$' || token[i] == 'x' || token[i] == 'X') {
        hexadecimal = true;
        i += 1;
    } else if (token[i] == '0' && i + 1 < length && (token[i + 1] == 'x' || token[i + 1] == 'X')) {
        hexadecimal = true;
        i += 2;
    }
    if (i == length) return kInvalid;  // no digit

    if (hexadecimal) {
        std::uint32_t pattern = 0;
        int significantDigits = 0;
        for (; i < length; ++i) {
            const int digit = HexDigitValue(token[i]);
            if (digit < 0) return kInvalid;
            // Leading zeros are not counted: $0000000FF is valid with two significant digits.
            if (significantDigits > 0 || digit != 0) ++significantDigits;
            if (significantDigits > 8) return kInvalid;
            pattern = pattern << 4 | static_cast<std::uint32_t>(digit);
        }
        // Negation wraps modulo 2^32: -$1 gives -1 and -$FFFFFFFF gives 1.
        if (negative) pattern = 0 - pattern;
        return {true, static_cast<std::int32_t>(pattern)};
    }

    std::uint64_t magnitude = 0;
    constexpr std::uint64_t kBeyondRange = std::uint64_t{1} << 32;  // saturates here
    for (; i < length; ++i) {
        if (token[i] < '0' || token[i] > '9') return kInvalid;
        magnitude = magnitude * 10 + (token[i] - '0');
        // However long the token, the next product stays far below 2^64, and a clamped value still
        // exceeds either limit.
        if (magnitude > kBeyondRange) magnitude = kBeyondRange;
    }
    // The negative side reaches one further: -2147483648 is valid, 2147483648 is not.
    const std::uint64_t limit = negative ? std::uint64_t{1} << 31 : (std::uint64_t{1} << 31) - 1;
    if (magnitude > limit) return kInvalid;
    const std::uint32_t pattern = static_cast<std::uint32_t>(negative ? 0 - magnitude : magnitude);
    return {true, static_cast<std::int32_t>(pattern)};
}
