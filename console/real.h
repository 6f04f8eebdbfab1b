// 80-bit extended reals with trapped faults.
//
// Every real of the program is a `Real` in the IEEE 754 double-extended
// format: sign, 15-bit exponent, 64-bit significand with its integer bit.
// Which type holds it is chosen when the build is configured, here and
// nowhere else: the x87 `long double` where the compiler has it, otherwise
// the software real of console/software_real.h, which gives the same bits.
// The rest of the program sees only what this header declares: the
// operators and comparisons of `Real`, construction from a 32-bit integer,
// the bit pattern, and the checked operations below.
//
// The arithmetic the program performs goes through the four checked
// functions: each is one rounded operation, checked at once.  A fault is
// detected from the operands and the result alone, which is exact and needs
// no access to the FPU's status word:
//   - a NaN result is an invalid operation (inf - inf, 0 * inf, 0/0, inf/inf),
//     since no NaN ever enters the program;
//   - a finite non-zero dividend over zero is a division by zero (an infinite
//     one over zero is an exact infinity, as IEEE 754 has it);
//   - an infinite result of finite operands is an overflow.
// Underflow, denormal operands and inexact results are never faults.  The
// check costs one comparison on the common path; the slow path names the
// statement that faulted by its return address.
#pragma once

#include <cstdint>
#include <cstring>

#if ODECOMPARE_SOFTWARE_REAL

#include "console/software_real.h"

using Real = SoftwareReal;

[[gnu::always_inline]] inline constexpr Real RealFromBits(std::uint16_t signAndExponent, std::uint64_t significand) {
    return SoftwareReal::FromBits(signAndExponent, significand);
}

[[gnu::always_inline]] inline std::uint64_t SignificandOf(Real v) { return v.significand; }
[[gnu::always_inline]] inline std::uint16_t SignAndExponentOf(Real v) { return v.signAndExponent; }

[[gnu::always_inline]] inline bool IsFinite(Real v) { return (v.signAndExponent & 0x7FFF) != 0x7FFF; }

// Nothing to prepare: the software real has no modes.
inline void StartRealArithmetic() {}

#else

#include <bit>
#include <cfloat>

using Real = long double;

static_assert(LDBL_MANT_DIG == 64, "reals must be x87 80-bit extended (64-bit significand)");
static_assert(LDBL_MAX_EXP == 16384, "reals must be x87 80-bit extended (15-bit exponent)");

namespace real_detail {
// The memory image of an x87 long double: the significand's 8 bytes, then
// sign and exponent, little-endian, then padding up to the type's size.
struct X87Image {
    unsigned char bytes[sizeof(long double)];
};
}  // namespace real_detail

[[gnu::always_inline]] inline constexpr Real RealFromBits(std::uint16_t signAndExponent, std::uint64_t significand) {
    real_detail::X87Image image{};
    for (int i = 0; i < 8; ++i) image.bytes[i] = static_cast<unsigned char>(significand >> (8 * i));
    image.bytes[8] = static_cast<unsigned char>(signAndExponent);
    image.bytes[9] = static_cast<unsigned char>(signAndExponent >> 8);
    return std::bit_cast<long double>(image);
}

[[gnu::always_inline]] inline std::uint64_t SignificandOf(Real v) {
    std::uint64_t significand;
    std::memcpy(&significand, &v, sizeof significand);
    return significand;
}

[[gnu::always_inline]] inline std::uint16_t SignAndExponentOf(Real v) {
    std::uint16_t signAndExponent;
    std::memcpy(&signAndExponent, reinterpret_cast<const unsigned char*>(&v) + 8, sizeof signAndExponent);
    return signAndExponent;
}

[[gnu::always_inline]] inline bool IsFinite(Real v) {
    return __builtin_fabsl(v) <= LDBL_MAX;  // false for infinities and NaNs
}

[[gnu::always_inline]] inline Real Abs(Real v) { return __builtin_fabsl(v); }

// x87 control word 0x037F: every exception masked (faults are detected from
// values, above), 64-bit significand, round to nearest.  Windows starts a
// process with a 53-bit significand, so this is set explicitly everywhere.
inline void StartRealArithmetic() {
    const unsigned short controlWord = 0x037F;
    __asm__ volatile("fldcw %0" : : "m"(controlWord));
}

#endif

constexpr Real kInfinity = RealFromBits(0x7FFF, std::uint64_t{1} << 63);

enum class FloatFault { InvalidOp, ZeroDivide, Overflow };

// Ends the process with the run-time error of the fault; the statement is
// taken from the caller's return address.
[[noreturn]] [[gnu::noinline]] [[gnu::cold]] void RaiseFloatFault(FloatFault fault);

namespace real_detail {

// The result is not finite: decide whether that is a fault.
[[gnu::always_inline]] inline void CheckNonFinite(Real result, Real x, Real y) {
    if (result != result) RaiseFloatFault(FloatFault::InvalidOp);
    if (IsFinite(x) && IsFinite(y)) RaiseFloatFault(FloatFault::Overflow);
}

}  // namespace real_detail

[[gnu::always_inline]] inline Real Add(Real x, Real y) {
    Real r = x + y;
    if (__builtin_expect(!IsFinite(r), 0)) real_detail::CheckNonFinite(r, x, y);
    return r;
}

[[gnu::always_inline]] inline Real Subtract(Real x, Real y) {
    Real r = x - y;
    if (__builtin_expect(!IsFinite(r), 0)) real_detail::CheckNonFinite(r, x, y);
    return r;
}

[[gnu::always_inline]] inline Real Multiply(Real x, Real y) {
    Real r = x * y;
    if (__builtin_expect(!IsFinite(r), 0)) real_detail::CheckNonFinite(r, x, y);
    return r;
}

[[gnu::always_inline]] inline Real Divide(Real x, Real y) {
    Real r = x / y;
    if (__builtin_expect(!IsFinite(r), 0)) {
        if (r != r) RaiseFloatFault(FloatFault::InvalidOp);
        if (y == 0 && IsFinite(x)) RaiseFloatFault(FloatFault::ZeroDivide);
        if (IsFinite(x) && IsFinite(y)) RaiseFloatFault(FloatFault::Overflow);
    }
    return r;
}
