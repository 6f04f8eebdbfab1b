#pragma once

#include <cstdint>

#include "console/real.h"

// One problem: y' = x y, y(a) = y0, from a to b in m steps.
struct Problem {
    Real a;
    Real b;
    Real y0;
    std::int32_t m;
};

// One grid node: the abscissa and the three methods' approximations.
struct Node {
    Real x;
    Real yEuler;
    Real yEulerCauchy;
    Real yRungeKutta;
};
