#pragma once

#include <cstddef>

#include "console/real.h"

struct RealToken {
    bool valid;
    Real value;     // 0 when not valid
    bool overflow;  // beyond the 80-bit range: value is an infinity of its sign
};

// Converts one real token: [+|-] digits [. digits] [(E|e) [+|-] digit...].
// The mantissa digits may be missing altogether (".", "e5" are 0); a sign
// alone is not a number.  The value is built in 80-bit arithmetic,
// v = v * 10 + digit for every mantissa digit, then scaled by 10^(exponent -
// fraction digits), the sign applied last.  A value beyond the range is an
// overflow, which the read statement reports (console/text_input.h); from
// 10^5120 on, the value is an infinity by rule and no overflow.
RealToken ParseRealToken(const unsigned char* token, std::size_t length);
