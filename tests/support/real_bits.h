// The bit pattern of an 80-bit real, for comparing values exactly (a
// negative zero differs from zero, every rounding shows), real constants
// written as C++ literals with the suffix _r, and the host's long double as
// a real.
#pragma once

#include <cstdint>
#include <ostream>

#include "console/real.h"

struct Bits {
    std::uint64_t significand;
    std::uint16_t signAndExponent;
    bool operator==(const Bits&) const = default;
};

inline Bits BitsOf(Real value) { return {SignificandOf(value), SignAndExponentOf(value)}; }

inline std::ostream& operator<<(std::ostream& out, const Bits& bits) {
    return out << std::hex << bits.signAndExponent << ':' << bits.significand << std::dec;
}

// A literal's own digits, decimal or hexadecimal (1.5_r, 1e-4000_r,
// 0xCCCCCCCCCCCCCCCDp-67_r), as the nearest 80-bit real, ties to even,
// denormals included, beyond the range an infinity.  Worked out in exact
// integer arithmetic: the host's long double (the x87's, a double, a pair of
// doubles or IEEE binary128) plays no part.  A sign is applied to the real:
// -0.0_r is the negative zero.
Real operator""_r(const char* literal);

// The host's long double (the x87 format, or a wider one such as IEEE
// binary128) rounded to the nearest 80-bit real, ties to even, denormals
// included: for values computed on the host, such as the benchmarks'
// operands.  Where long double is narrower (a double, a pair of doubles) it
// holds fewer digits than a real, so expected values are _r literals.
Real RealFromHost(long double value);

// The largest finite 80-bit real.
inline const Real kLargestFinite = RealFromBits(0x7FFE, ~std::uint64_t{0});
