// The bit pattern of an 80-bit real, for comparing values exactly (a
// negative zero differs from zero, every rounding shows).
#pragma once

#include <cstdint>
#include <cstring>
#include <ostream>

#include "console/real.h"

struct Bits {
    std::uint64_t significand;
    std::uint16_t signAndExponent;
    bool operator==(const Bits&) const = default;
};

inline Bits BitsOf(Real value) {
    Bits bits;
    std::memcpy(&bits.significand, &value, 8);
    std::memcpy(&bits.signAndExponent, reinterpret_cast<const unsigned char*>(&value) + 8, 2);
    return bits;
}

inline std::ostream& operator<<(std::ostream& out, const Bits& bits) {
    return out << std::hex << bits.signAndExponent << ':' << bits.significand << std::dec;
}
