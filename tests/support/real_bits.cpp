#include "tests/support/real_bits.h"

#include <cmath>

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

long double HostFromReal(Real value) {
    const std::uint16_t signAndExponent = SignAndExponentOf(value);
    const std::uint64_t significand = SignificandOf(value);
    const int biased = signAndExponent & 0x7FFF;
    long double magnitude;
    if (biased == 0x7FFF) {
        magnitude = significand << 1 ? NAN : INFINITY;
    } else {
        const int exponent = (biased == 0 ? 1 : biased) - 16383 - 63;
        magnitude = std::ldexp(static_cast<long double>(significand), exponent);
    }
    return signAndExponent & 0x8000 ? -magnitude : magnitude;
}
