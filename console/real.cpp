// The slow paths of the checked operations of console/real.h.
#include "console/real.h"

#include "console/failure.h"

void RaiseFloatFault(FloatFault fault, const void* codeAddress) {
    // Invalid operation is the default; a branch replaces kind and message together for the other
    // two faults.
    RunTimeErrorKind kind = RunTimeErrorKind::InvalidOp;
    const char* message = "Invalid floating point operation";
    if (fault == FloatFault::ZeroDivide) {
        kind = RunTimeErrorKind::ZeroDivide;
        message = "Floating point division by zero";
    } else if (fault == FloatFault::Overflow) {
        kind = RunTimeErrorKind::Overflow;
        message = "Floating point overflow";
    }
    RaiseRunTimeError(kind, message, codeAddress);
}

// No NaN ever enters the program, so a NaN result is an invalid operation.
int CheckNonFiniteResult(Real result, Real x, Real y) {
    // Level 0 is this call's own return address, inside the checked operation; inlined, it would
    // name an outer caller instead.
    if (result != result) RaiseFloatFault(FloatFault::InvalidOp, __builtin_return_address(0));
    if (IsFinite(x) && IsFinite(y)) RaiseFloatFault(FloatFault::Overflow, __builtin_return_address(0));
    return 0;
}

int CheckNonFiniteQuotient(Real result, Real x, Real y) {
    if (result != result) RaiseFloatFault(FloatFault::InvalidOp, __builtin_return_address(0));
    // Must precede the overflow test: 1/0 has two finite operands and would pass for an overflow.
    // 0/0 has already left as a NaN; inf/0 falls through to return 0.
    if (y == 0 && IsFinite(x)) RaiseFloatFault(FloatFault::ZeroDivide, __builtin_return_address(0));
    if (IsFinite(x) && IsFinite(y)) RaiseFloatFault(FloatFault::Overflow, __builtin_return_address(0));
    return 0;
}
