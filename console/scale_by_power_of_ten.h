#pragma once

#include <cstdint>

#include "console/real.h"

// v * 10^n (n > 0) or v / 10^(-n) (n < 0) as at most three rounded
// operations, by 10^(|n| mod 32), then 10^(32 ((|n| div 32) mod 16)), then
// 10^(512 (|n| div 512)), skipping the last two when their index is 0.
// For |n| >= 5120 the result is +infinity (n > 0) or 0 (n < 0), except that a
// zero stays zero.  An overflow gives an infinity of the value's sign and is
// no fault here: the reading of an answer reports it (console/real_token.h).
Real ScaleByPowerOfTen(Real v, std::int64_t n);
