#pragma once

#include "console/real.h"

// The arithmetic of the march: every operation checked as it is made, or
// plain, for a step that is checked as a whole afterwards (solution/march.cpp).
struct CheckedArithmetic {
    [[gnu::always_inline]] static Real Add(Real x, Real y) { return ::Add(x, y); }
    [[gnu::always_inline]] static Real Multiply(Real x, Real y) { return ::Multiply(x, y); }
    [[gnu::always_inline]] static Real Divide(Real x, Real y) { return ::Divide(x, y); }
};

struct PlainArithmetic {
    [[gnu::always_inline]] static Real Add(Real x, Real y) { return x + y; }
    [[gnu::always_inline]] static Real Multiply(Real x, Real y) { return x * y; }
    [[gnu::always_inline]] static Real Divide(Real x, Real y) { return x / y; }
};

// f(x, y) = x y: one rounded multiplication.
template <typename Arithmetic = CheckedArithmetic>
[[gnu::always_inline]] inline Real RightHandSide(Real x, Real y) {
    return Arithmetic::Multiply(x, y);
}
