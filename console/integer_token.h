#pragma once

#include <cstddef>
#include <cstdint>

struct IntegerToken {
    bool valid;
    std::int32_t value;  // 0 when not valid
};

// Converts one integer token: [+|-] then decimal digits in the 32-bit signed
// range, or up to 8 significant hexadecimal digits after "$", "x", "X", "0x"
// or "0X", taken as a two's-complement pattern (a sign negates it).
IntegerToken ParseIntegerToken(const unsigned char* token, std::size_t length);
