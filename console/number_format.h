#pragma once

#include <cstddef>

#include "console/real.h"

// Room for any text FormatReal makes within its limits below: `out` must
// have this much room, whatever the length of the text.
constexpr std::size_t kFormattedRealCapacity = 128;
constexpr int kMaxFieldWidth = 64;
constexpr int kMaxDecimals = 40;

// Writes `value` with `decimals` decimals (fixed-point below 2^120, otherwise
// scientific), right-aligned in `width` characters and never cut, and
// returns its length.  0 <= width <= kMaxFieldWidth, 0 <= decimals <= kMaxDecimals.
std::size_t FormatReal(Real value, int width, int decimals, char* out);
