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
// Underflow, denormal operands and inexact results are never faults.
//
// The check costs one test on the common path: is the result finite?  Only
// when it is not does the operation call its slow path, which tells a fault
// from an infinity carried along and reports the fault at the address the
// call returns to.  So that every operation names a statement of its own,
// the slow path is built as the I/O check's is (console/io_check.h): a call
// of a function that never returned would be merged with every other one,
// so it is declared as returning, and its result is consumed after the call.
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

// Ends the process with the run-time error of the fault, reported at
// `codeAddress`.  It and the slow paths below are in console/real.cpp.
[[noreturn]] void RaiseFloatFault(FloatFault fault, const void* codeAddress);

// The slow paths of the checks, for a result that is not finite: when it is a
// fault, they end the process with it, reported at the address the call
// returns to; otherwise they return 0.  One for sums, differences and
// products, one for quotients (which have the division by zero besides).
[[gnu::noinline]] [[gnu::cold]] int CheckNonFiniteResult(Real result, Real x, Real y);
[[gnu::noinline]] [[gnu::cold]] int CheckNonFiniteQuotient(Real result, Real x, Real y);

namespace real_detail {

// Keeps a slow path's call apart from every other one (above).
[[gnu::always_inline]] inline void Consume(int none) { __asm__ volatile("" : : "r"(none)); }

}  // namespace real_detail

[[gnu::always_inline]] inline Real Add(Real x, Real y) {
    const Real r = x + y;
    if (__builtin_expect(!IsFinite(r), 0)) real_detail::Consume(CheckNonFiniteResult(r, x, y));
    return r;
}

[[gnu::always_inline]] inline Real Subtract(Real x, Real y) {
    const Real r = x - y;
    if (__builtin_expect(!IsFinite(r), 0)) real_detail::Consume(CheckNonFiniteResult(r, x, y));
    return r;
}

[[gnu::always_inline]] inline Real Multiply(Real x, Real y) {
    const Real r = x * y;
    if (__builtin_expect(!IsFinite(r), 0)) real_detail::Consume(CheckNonFiniteResult(r, x, y));
    return r;
}

[[gnu::always_inline]] inline Real Divide(Real x, Real y) {
    const Real r = x / y;
    if (__builtin_expect(!IsFinite(r), 0)) real_detail::Consume(CheckNonFiniteQuotient(r, x, y));
    return r;
}
