#pragma once

#include "console/real.h"

// f(x, y) = x y: one rounded multiplication.
[[gnu::always_inline]] inline Real RightHandSide(Real x, Real y) { return Multiply(x, y); }
