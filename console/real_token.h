#pragma once

#include <cstddef>

#include "console/real.h"

struct RealToken {
    bool valid;
    Real value;  // 0 when not valid
};

// Converts one real token: [+|-] digits [. digits] [(E|e) [+|-] digit...].
// The mantissa digits may be missing altogether (".", "e5" are 0); a sign
// alone is not a number.  The value is built in 80-bit arithmetic,
// v = v * 10 + digit for every mantissa digit, then scaled by 10^(exponent -
// fraction digits), the sign applied last.  A value beyond the range raises
// EOverflow here.
RealToken ParseRealToken(const unsigned char* token, std::size_t length);
