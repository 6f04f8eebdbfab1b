// 80-bit extended reals with trapped faults.
//
// Every real of the program is a `long double` holding the x87
// double-extended format.  The arithmetic the program performs goes through
// the four functions below: each is one rounded operation, checked at once.
// A fault is detected from the operands and the result alone, which is exact
// and needs no access to the FPU's status word:
//   - a NaN result is an invalid operation (inf - inf, 0 * inf, 0/0, inf/inf),
//     since no NaN ever enters the program;
//   - a finite non-zero dividend over zero is a division by zero (an infinite
//     one over zero is an exact infinity, as IEEE 754 has it);
//   - an infinite result of finite operands is an overflow.
// Underflow, denormal operands and inexact results are never faults.  The
// check costs one comparison on the common path; the slow path names the
// statement that faulted by its return address.
#pragma once

#include <cfloat>

using Real = long double;

static_assert(LDBL_MANT_DIG == 64, "reals must be x87 80-bit extended (64-bit significand)");
static_assert(LDBL_MAX_EXP == 16384, "reals must be x87 80-bit extended (15-bit exponent)");

enum class FloatFault { InvalidOp, ZeroDivide, Overflow };

// Ends the process with the run-time error of the fault; the statement is
// taken from the caller's return address.
[[noreturn]] [[gnu::noinline]] [[gnu::cold]] void RaiseFloatFault(FloatFault fault);

namespace real_detail {

[[gnu::always_inline]] inline bool IsFinite(Real v) {
    return __builtin_fabsl(v) <= LDBL_MAX;  // false for infinities and NaNs
}

// The result is not finite: decide whether that is a fault.
[[gnu::always_inline]] inline void CheckNonFinite(Real result, Real x, Real y) {
    if (result != result) RaiseFloatFault(FloatFault::InvalidOp);
    if (IsFinite(x) && IsFinite(y)) RaiseFloatFault(FloatFault::Overflow);
}

}  // namespace real_detail

[[gnu::always_inline]] inline Real Add(Real x, Real y) {
    Real r = x + y;
    if (__builtin_expect(!real_detail::IsFinite(r), 0)) real_detail::CheckNonFinite(r, x, y);
    return r;
}

[[gnu::always_inline]] inline Real Subtract(Real x, Real y) {
    Real r = x - y;
    if (__builtin_expect(!real_detail::IsFinite(r), 0)) real_detail::CheckNonFinite(r, x, y);
    return r;
}

[[gnu::always_inline]] inline Real Multiply(Real x, Real y) {
    Real r = x * y;
    if (__builtin_expect(!real_detail::IsFinite(r), 0)) real_detail::CheckNonFinite(r, x, y);
    return r;
}

[[gnu::always_inline]] inline Real Divide(Real x, Real y) {
    Real r = x / y;
    if (__builtin_expect(!real_detail::IsFinite(r), 0)) {
        if (r != r) RaiseFloatFault(FloatFault::InvalidOp);
        if (y == 0 && real_detail::IsFinite(x)) RaiseFloatFault(FloatFault::ZeroDivide);
        if (real_detail::IsFinite(x) && real_detail::IsFinite(y)) RaiseFloatFault(FloatFault::Overflow);
    }
    return r;
}
