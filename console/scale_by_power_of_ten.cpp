#include "console/scale_by_power_of_ten.h"

#include "console/powers_of_ten.h"

Real ScaleByPowerOfTen(Real v, std::int64_t n) {
    if (v == 0) return v;  // 0e5120 is 0, not infinity
    const std::uint64_t magnitude = n < 0 ? 0 - static_cast<std::uint64_t>(n) : static_cast<std::uint64_t>(n);
    if (magnitude >= 5120) return n > 0 ? kInfinity : Real(0);

    const Real small = kPowersOfTenSmall[magnitude % 32];
    const unsigned medium = (magnitude / 32) % 16;
    const unsigned large = magnitude / 512;
    // Plain operations: a finite value times or over factors of 1 or more
    // can only overflow, to an infinity that no later factor undoes.
    if (n >= 0) {
        v = v * small;
        if (medium != 0) v = v * kPowersOfTenMedium[medium];
        if (large != 0) v = v * kPowersOfTenLarge[large];
    } else {
        v = v / small;
        if (medium != 0) v = v / kPowersOfTenMedium[medium];
        if (large != 0) v = v / kPowersOfTenLarge[large];
    }
    return v;
}
