// The bit pattern of an 80-bit real, for comparing values exactly (a
// negative zero differs from zero, every rounding shows), and real constants
// written as the host's long double literals.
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

// The host's long double (the x87 format, or a wider one such as IEEE
// binary128) rounded to the nearest 80-bit real, ties to even, denormals
// included.  For the x87 format, and for literals of at most 64 significant
// bits in a wider one, that is exact.
Real RealFromHost(long double value);

// The 80-bit real as the host's long double, exactly where that is at least
// as wide (for messages and for arithmetic in tests).
long double HostFromReal(Real value);

// The largest finite 80-bit real, as the host's long double (LDBL_MAX where
// that is the x87 format; a wider format's own largest value is beyond it).
inline const long double kLargestFinite = HostFromReal(RealFromBits(0x7FFE, ~std::uint64_t{0}));
