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
#include "console/number_format.h"

#include <cstdint>
#include <cstring>

#include "console/scale_by_power_of_ten.h"

namespace {

constexpr char kDigitPairs[] =
    "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
    "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
    "8081828384858687888990919293949596979899";

// The binary exponent j of a finite, normal, positive v: 2^j <= v < 2^(j+1).
int BinaryExponent(Real v) {
    unsigned char bytes[sizeof(Real)];
    std::memcpy(bytes, &v, sizeof bytes);
    const int biased = (bytes[8] | (bytes[9] << 8)) & 0x7FFF;
    return biased - 16383;
}

// Writes the 18 or 19 digits of t (< 2e18), zero-padded to 18; returns the count.
int DigitString(std::uint64_t t, char* digits) {
    const int count = t >= 1000000000000000000ULL ? 19 : 18;
    int position = count;
    while (position >= 2) {
        const unsigned pair = static_cast<unsigned>(t % 100);
        t /= 100;
        position -= 2;
        digits[position] = kDigitPairs[2 * pair];
        digits[position + 1] = kDigitPairs[2 * pair + 1];
    }
    if (position == 1) digits[0] = static_cast<char>('0' + t);
    return count;
}

// Adds one to the decimal number in digits[0..length); returns true when the
// carry runs out of the first digit (all digits are then '0').
bool IncrementDigits(char* digits, int length) {
    for (int i = length - 1; i >= 0; --i) {
        if (digits[i] != '9') {
            ++digits[i];
            return false;
        }
        digits[i] = '0';
    }
    return true;
}

std::size_t RightAlign(const char* text, std::size_t length, int width, char* out) {
    std::size_t padding = static_cast<std::size_t>(width) > length ? width - length : 0;
    std::memset(out, ' ', padding);
    std::memcpy(out + padding, text, length);
    return padding + length;
}

}  // namespace

std::size_t FormatReal(Real value, int width, int decimals, char* out) {
    const bool negative = __builtin_signbit(value);
    Real v = __builtin_fabsl(value);
    if (v != v) return RightAlign("Nan", 3, width, out);  // never reaches the table: NaNs trap
    if (v > LDBL_MAX) return RightAlign(negative ? "-Inf" : "+Inf", 4, width, out);

    int e = 0;
    if (v >= 10) {
        for (;;) {
            const int s = (BinaryExponent(v) * 19728) >> 16;
            if (s == 0) break;
            e += s;
            v = ScaleByPowerOfTen(v, -s);
        }
    }
    // v < 16, so t < 1.6e18 < 2^63: adding 2^63 leaves no fraction bits and
    // rounds t to an integer, ties to even, without touching the rounding mode.
    const Real t = v * 1e17L;
    const Real rounded = (t + 0x1p63L) - 0x1p63L;
    char digits[20];
    const int count = DigitString(static_cast<std::uint64_t>(static_cast<std::int64_t>(rounded)), digits);
    const int firstPower = e + count - 18;  // the power of ten of digits[0]

    char text[kFormattedRealCapacity];
    std::size_t length = 0;
    if (e <= 35) {
        // Shown digits: 10^firstPower down to 10^-decimals.
        char shown[kFormattedRealCapacity];
        const int shownCount = firstPower + 1 + decimals;
        for (int i = 0; i < shownCount; ++i) shown[i] = i < count ? digits[i] : '0';
        bool carry = shownCount < count && digits[shownCount] >= '5' && IncrementDigits(shown, shownCount);
        if (negative) text[length++] = '-';
        if (carry) text[length++] = '1';
        std::memcpy(text + length, shown, firstPower + 1);
        length += firstPower + 1;
        if (decimals > 0) {
            text[length++] = '.';
            std::memcpy(text + length, shown + firstPower + 1, decimals);
            length += decimals;
        }
    } else {
        int significant = width - 8;
        if (significant < 2) significant = 2;
        if (significant > 18) significant = 18;
        int exponent = firstPower;
        char shown[18];
        std::memcpy(shown, digits, significant);
        if (significant < count && digits[significant] >= '5' && IncrementDigits(shown, significant)) {
            shown[0] = '1';  // 9.99..95 becomes 1.00..0 of the next power
            ++exponent;
        }
        text[length++] = negative ? '-' : ' ';
        text[length++] = shown[0];
        text[length++] = '.';
        std::memcpy(text + length, shown + 1, significant - 1);
        length += significant - 1;
        text[length++] = 'E';
        text[length++] = exponent < 0 ? '-' : '+';
        unsigned magnitude = exponent < 0 ? -exponent : exponent;
        for (int place = 3; place >= 0; --place) {
            text[length + place] = static_cast<char>('0' + magnitude % 10);
            magnitude /= 10;
        }
        length += 4;
    }
    return RightAlign(text, length, width, out);
}
