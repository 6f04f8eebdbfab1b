#include "console/scale_by_power_of_ten.h"

#include "console/powers_of_ten.h"

Real ScaleByPowerOfTen(Real v, std::int64_t n) {
    if (v == 0) return v;  // 0e5120 is 0, not infinity
    const std::uint64_t magnitude = n < 0 ? 0 - static_cast<std::uint64_t>(n) : static_cast<std::uint64_t>(n);
    if (magnitude >= 5120) return n > 0 ? kInfinity : Real(0);

    const Real small = kPowersOfTenSmall[magnitude % 32];
    const unsigned medium = (magnitude / 32) % 16;
    const unsigned large = magnitude / 512;
    if (n >= 0) {
        v = Multiply(v, small);
        if (medium != 0) v = Multiply(v, kPowersOfTenMedium[medium]);
        if (large != 0) v = Multiply(v, kPowersOfTenLarge[large]);
    } else {
        v = Divide(v, small);
        if (medium != 0) v = Divide(v, kPowersOfTenMedium[medium]);
        if (large != 0) v = Divide(v, kPowersOfTenLarge[large]);
    }
    return v;
}
