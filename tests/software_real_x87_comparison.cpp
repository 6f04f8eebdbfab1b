// The software real against the x87, operation by operation.
//
//   software_real_x87_comparison [pairs [seed [threads]]]
//
// Draws `pairs` operand pairs (default 10^7, seed 1, threads 0 = one per
// processor) and for each pair compares, bit for bit, the software real's
// x + y, x - y, x * y and x / y with the x87's (control word 0x037F: every
// exception masked, 64-bit precision, round to nearest), and the fault that
// the program's rules give from the software result (a NaN result is an
// invalid operation, a finite dividend over zero a division by zero, an
// infinity from finite operands an overflow) with the x87's own exception
// flags after the operation (IE, ZE, OE).  With each pair also ==, !=, <,
// <=, >, >=, negation and Abs of x, and the conversion of a 32-bit integer.
// A NaN operand (which the program never meets) is compared by its bits
// only: the x87 flags an invalid operation for a signaling NaN alone.
//
// The pairs are drawn by strategies that reach every class of operands and
// results: all exponents, denormal and near-denormal results, results at and
// just past the overflow threshold, exact ties of sums and products built on
// purpose, quotients built within a few units of a tie (which no quotient
// can be on), total cancellation, zeros of both signs, infinities and NaNs.
// The same count and seed give the same pairs whatever the thread count, so
// a mismatch (reported with its pair number) is repeated by running again.
// The report counts the classes reached, the exact halfway cases among them
// (told independently, with the x87: the error of a sum or product is exact
// in the format; a scaling by a power of two drops exactly a half) and the
// faults.
//
// Exit status: 0 when everything agrees, 1 on a mismatch (the first ones are
// printed), 2 on bad arguments.  CTest runs 10^7 pairs; the long check, for a
// change to the software real, is 10^9 pairs with a thread per processor
// (under a minute each on 15 processors):
//
//   build/tests/software_real_x87_comparison 1000000000 1 0
//   build/tests/software_real_x87_comparison_portable 1000000000 1 0
//
// (the second checks the software real's standard C++ wide arithmetic).
#include <algorithm>
#include <atomic>
#include <bit>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <limits>
#include <string>
#include <thread>
#include <vector>

#include "console/software_real.h"

static_assert(std::numeric_limits<long double>::digits == 64, "needs the x87's long double");

namespace {

// ---- Values ----------------------------------------------------------------

constexpr std::uint64_t kIntegerBit = std::uint64_t{1} << 63;
constexpr std::uint32_t kBias = 16383;
constexpr std::uint32_t kTopExponent = 0x7FFE;  // of the largest finite values

// The x87's memory image: the significand's 8 bytes, then sign and exponent,
// least significant byte first, whatever order the integers have here.
long double ToLongDouble(SoftwareReal v) {
    unsigned char image[sizeof(long double)] = {};
    for (int i = 0; i < 8; ++i) image[i] = static_cast<unsigned char>(v.significand >> (8 * i));
    image[8] = static_cast<unsigned char>(v.signAndExponent);
    image[9] = static_cast<unsigned char>(v.signAndExponent >> 8);
    long double result;
    std::memcpy(&result, image, sizeof result);
    return result;
}

SoftwareReal FromLongDouble(long double v) {
    unsigned char image[sizeof(long double)];
    std::memcpy(image, &v, sizeof image);
    std::uint64_t significand = 0;
    for (int i = 7; i >= 0; --i) significand = significand << 8 | image[i];
    return SoftwareReal::FromBits(static_cast<std::uint16_t>(image[8] | image[9] << 8), significand);
}

bool SameBits(SoftwareReal a, SoftwareReal b) {
    return a.significand == b.significand && a.signAndExponent == b.signAndExponent;
}

std::uint32_t ExponentOf(SoftwareReal v) { return v.signAndExponent & 0x7FFFu; }
bool IsNaN(SoftwareReal v) { return ExponentOf(v) == 0x7FFF && v.significand != kIntegerBit; }
bool IsInfinite(SoftwareReal v) { return ExponentOf(v) == 0x7FFF && v.significand == kIntegerBit; }
bool IsFinite(SoftwareReal v) { return ExponentOf(v) != 0x7FFF; }
bool IsZero(SoftwareReal v) { return IsFinite(v) && v.significand == 0; }

// A finite value in the canonical encoding: the integer bit set exactly
// when the exponent is not 0.
SoftwareReal Finite(bool negative, std::uint32_t exponent, std::uint64_t significand) {
    exponent = std::min(exponent, kTopExponent);
    significand = exponent == 0 ? significand & ~kIntegerBit : significand | kIntegerBit;
    return SoftwareReal::FromBits(static_cast<std::uint16_t>((negative ? 0x8000u : 0u) | exponent), significand);
}

SoftwareReal Negated(SoftwareReal v) {
    return SoftwareReal::FromBits(static_cast<std::uint16_t>(v.signAndExponent ^ 0x8000u), v.significand);
}

std::string Hex(SoftwareReal v) {
    char text[32];
    std::snprintf(text, sizeof text, "%04X:%016llX", v.signAndExponent, static_cast<unsigned long long>(v.significand));
    return text;
}

// ---- Drawing operands ---------------------------------------------------------

// splitmix64: small, fast, and every seed is a good one.
struct Random {
    std::uint64_t state;
    std::uint64_t Next() {
        std::uint64_t z = (state += 0x9E3779B97F4A7C15ULL);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
        return z ^ (z >> 31);
    }
    std::uint32_t Below(std::uint32_t n) { return static_cast<std::uint32_t>(Next() % n); }
    bool Coin() { return (Next() & 1) != 0; }
    // Uniform in [low, high].
    std::int64_t Between(std::int64_t low, std::int64_t high) {
        return low + static_cast<std::int64_t>(Next() % static_cast<std::uint64_t>(high - low + 1));
    }
};

// Significands with the patterns that carries and ties need, besides
// uniform ones; the integer bit is set.
std::uint64_t DrawSignificand(Random& random) {
    switch (random.Below(6)) {
        case 0:
        case 1: return random.Next() | kIntegerBit;                             // uniform
        case 2: return kIntegerBit | (random.Next() >> random.Between(1, 63));  // just above 2^63
        case 3: return ~(random.Next() >> random.Between(1, 63));               // just below 2^64
        case 4: {                                                               // a few bits
            std::uint64_t s = kIntegerBit;
            for (std::uint32_t n = random.Below(3); n-- > 0;) s |= std::uint64_t{1} << random.Below(64);
            return s;
        }
        default: {  // trailing zeros: a short exact value
            const std::uint32_t zeros = random.Below(64);
            return (random.Next() | kIntegerBit) & ~((std::uint64_t{1} << zeros) - 1);
        }
    }
}

std::uint32_t DrawExponent(Random& random) {
    switch (random.Below(5)) {
        case 0: return static_cast<std::uint32_t>(random.Between(0, kTopExponent));
        case 1: return static_cast<std::uint32_t>(random.Between(0, 80));  // denormals and near
        case 2: return static_cast<std::uint32_t>(random.Between(kTopExponent - 80, kTopExponent));
        default: return static_cast<std::uint32_t>(random.Between(kBias - 80, kBias + 80));  // ordinary sizes
    }
}

SoftwareReal DrawFinite(Random& random) { return Finite(random.Coin(), DrawExponent(random), DrawSignificand(random)); }

SoftwareReal DrawNaN(Random& random) {
    std::uint64_t significand = kIntegerBit | (random.Next() >> random.Between(1, 63));
    if (random.Coin()) significand |= std::uint64_t{1} << 62;  // quiet
    if (significand == kIntegerBit) significand |= 1;          // not an infinity
    return SoftwareReal::FromBits(static_cast<std::uint16_t>(random.Coin() ? 0xFFFF : 0x7FFF), significand);
}

SoftwareReal DrawSpecial(Random& random) {
    const bool negative = random.Coin();
    switch (random.Below(12)) {
        case 0: return Finite(negative, 0, 0);                             // zero
        case 1: return Finite(negative, 0, 1);                             // the least denormal
        case 2: return Finite(negative, 0, ~kIntegerBit);                  // the largest denormal
        case 3: return Finite(negative, 1, kIntegerBit);                   // the least normal
        case 4: return Finite(negative, kTopExponent, ~std::uint64_t{0});  // the largest finite
        case 5: return SoftwareReal::FromBits(static_cast<std::uint16_t>(negative ? 0xFFFF : 0x7FFF), kIntegerBit);
        case 6: return Finite(negative, DrawExponent(random), kIntegerBit);  // a power of two
        case 7: return SoftwareReal(static_cast<std::int32_t>(random.Between(-1000, 1000)));
        case 8: {
            static constexpr std::int32_t kConstants[] = {1, 2, 6, 10, -1, -2};
            return SoftwareReal(kConstants[random.Below(6)]);
        }
        case 9: return random.Below(8) == 0 ? DrawNaN(random) : Finite(negative, 0, 0);
        case 10: return Finite(negative, 0, random.Next());  // any denormal
        default: return Finite(negative, kTopExponent, DrawSignificand(random));
    }
}

SoftwareReal DrawAny(Random& random) { return random.Below(8) == 0 ? DrawSpecial(random) : DrawFinite(random); }

struct Pair {
    SoftwareReal x, y;
    bool nearTie = false;  // a quotient built near a tie (NearTieQuotient)
};

// A normal exponent for x such that x's exponent + y's - the bias (a
// product) or x's - y's + the bias (a quotient) is `target`, with both in
// the normal range.
Pair Targeted(Random& random, bool product, std::int64_t target, std::uint64_t xSignificand,
              std::uint64_t ySignificand) {
    const std::int64_t top = kTopExponent, bias = kBias;
    // product: ey = target + bias - ex; quotient: ey = ex - target + bias.
    const std::int64_t low =
        product ? std::max<std::int64_t>(1, target + bias - top) : std::max<std::int64_t>(1, target - bias + 1);
    const std::int64_t high =
        product ? std::min<std::int64_t>(top, target + bias - 1) : std::min<std::int64_t>(top, target - bias + top);
    const std::int64_t ex = low <= high ? random.Between(low, high) : 1;
    const std::int64_t ey = product ? target + bias - ex : ex - target + bias;
    const auto clamp = [&](std::int64_t e) { return static_cast<std::uint32_t>(std::clamp<std::int64_t>(e, 1, top)); };
    return {Finite(random.Coin(), clamp(ex), xSignificand), Finite(random.Coin(), clamp(ey), ySignificand)};
}

// The biased exponent a product or quotient is aimed at: near the bottom
// of the normal range (denormal results), near the top (overflow), or
// anywhere.
std::int64_t DrawTargetExponent(Random& random) {
    switch (random.Below(3)) {
        case 0: return random.Between(-70, 3);
        case 1: return random.Between(kTopExponent - 2, kTopExponent + 1);
        default: return random.Between(1, kTopExponent);
    }
}

// An odd number of exactly `width` bits, placed at the top of a significand.
std::uint64_t OddSignificand(Random& random, std::uint32_t width) {
    const std::uint64_t odd = (random.Next() >> (64 - width)) | (std::uint64_t{1} << (width - 1)) | 1;
    return odd << (64 - width);
}

// q b + addend as a 128-bit integer, on 32-bit halves.
struct Wide {
    std::uint64_t high, low;
};

Wide MultiplyAdd(std::uint64_t q, std::uint64_t b, std::uint64_t addend) {
    const std::uint64_t qLow = q & 0xFFFFFFFF, qHigh = q >> 32, bLow = b & 0xFFFFFFFF, bHigh = b >> 32;
    const std::uint64_t lowLow = qLow * bLow, lowHigh = qLow * bHigh, highLow = qHigh * bLow;
    const std::uint64_t middle = (lowLow >> 32) + (lowHigh & 0xFFFFFFFF) + (highLow & 0xFFFFFFFF);
    Wide w{qHigh * bHigh + (lowHigh >> 32) + (highLow >> 32) + (middle >> 32), (middle << 32) | (lowLow & 0xFFFFFFFF)};
    w.low += addend;
    w.high += w.low < addend;
    return w;
}

// The inverse of an odd number modulo 2^64: Newton's iteration doubles the
// bits that are right, from the 3 of odd * odd = 1 modulo 8.
std::uint64_t InverseOfOdd(std::uint64_t odd) {
    std::uint64_t inverse = odd;
    for (int i = 0; i < 5; ++i) inverse *= 2 - odd * inverse;
    return inverse;
}

std::uint64_t LowBits(std::uint32_t count) { return count >= 64 ? ~std::uint64_t{0} : (std::uint64_t{1} << count) - 1; }

// A quotient x / y near a tie of its rounding: with a and b the significands
// of x and y and q the quotient a 2^K / b rounded down to its n bits (n = 64,
// or fewer for a denormal result), a 2^(K+1) - (2q + 1) b = d for a d of
// +-m 2^t, m = 1, 3, 5 or 7: the exact quotient lies d / (2b) of a unit of
// its last place off the tie q + 1/2, within a few units of one when t is
// small.  (It can never be on it: a 2^(K+1) = (2q + 1) b would need 2^(K+1)
// to divide b.)  Built backwards: b = 2^t b' with b' odd, the remainder r =
// (b + d) / 2 = 2^t r', and a = (q b + r) / 2^K is an integer exactly when
// q b' + r' = 0 modulo 2^(K-t), which fixes q's lowest K - t bits to
// -r' / b'.  Fails (returns false) when the a that comes out is not a
// significand that gives that K.
bool NearTieQuotient(Random& random, Pair& pair) {
    const std::uint32_t n = random.Below(4) != 0 ? 64 : 1 + random.Below(63);
    const bool smallerDividend = random.Coin();  // a < b: q of a 2^64 / b, otherwise of a 2^63 / b
    const std::uint32_t k = (smallerDividend ? 64 : 63) - (64 - n);
    const std::uint32_t t = random.Below(4) == 0 ? random.Below(63) : random.Below(4);
    const std::uint64_t m = 1 + 2 * random.Below(4);
    const bool above = random.Coin();  // d > 0: the exact quotient above the tie
    const std::uint64_t bOdd = ((random.Next() | kIntegerBit) >> t) | 1;
    if (m >= bOdd) return false;  // |d| < b, so that 0 <= r < b
    const std::uint64_t b = bOdd << t;
    const std::uint64_t rOdd = above ? (bOdd >> 1) + (m >> 1) + 1 : (bOdd >> 1) - (m >> 1);  // (b' +- m) / 2
    const std::uint32_t fixedBits = k > t ? k - t : 0;
    const std::uint64_t fixed = (0 - rOdd * InverseOfOdd(bOdd)) & LowBits(fixedBits);
    const std::uint64_t top = std::uint64_t{1} << (n - 1);
    std::uint64_t q = fixed;
    if (fixedBits < n) q = (((random.Next() << fixedBits) | fixed) & LowBits(n)) | top;
    if (q < top) return false;
    const Wide w = MultiplyAdd(q, b, rOdd << t);
    if ((k == 64 ? w.low : w.low & LowBits(k)) != 0) return false;  // not reached: a is an integer
    if (k < 64 && (w.high >> k) != 0) return false;                  // a beyond 64 bits
    const std::uint64_t a = k == 64 ? w.high : k == 0 ? w.low : (w.high << (64 - k)) | (w.low >> k);
    if (a < kIntegerBit || smallerDividend != (a < b)) return false;
    // The result's exponent: a denormal's when n < 64, so that the rounding
    // drops 64 - n bits; the division lowers it by one when a < b.
    const std::int64_t exponent = n < 64 ? static_cast<std::int64_t>(n) - 63 : random.Between(1, kTopExponent);
    pair = Targeted(random, false, exponent + (smallerDividend ? 1 : 0), a, b);
    pair.nearTie = true;
    return true;
}

Pair DrawPair(Random& random) {
    switch (random.Below(12)) {
        case 0:  // anything with anything
            return {DrawAny(random), DrawAny(random)};
        case 1: {  // exponents close enough that a sum is rounded
            const SoftwareReal x = DrawFinite(random);
            const auto ey = std::clamp<std::int64_t>(ExponentOf(x) + random.Between(-70, 70), 0, kTopExponent);
            return {x, Finite(random.Coin(), static_cast<std::uint32_t>(ey), DrawSignificand(random))};
        }
        case 2: {  // a sum exactly half an ulp of x off, or aligned so that a carry makes it one
            const auto ex = static_cast<std::uint32_t>(random.Coin() ? random.Between(67, kTopExponent)
                                                                     : random.Between(kTopExponent - 70, kTopExponent));
            const auto shift = static_cast<std::uint32_t>(random.Between(1, 64));
            std::uint64_t ys = DrawSignificand(random);
            const std::uint64_t below = shift == 64 ? ~std::uint64_t{0} : (std::uint64_t{1} << shift) - 1;
            ys = (ys & ~below) | (random.Coin() ? std::uint64_t{1} << (shift - 1) : 0);
            if (shift == 64) ys = kIntegerBit;
            return {Finite(random.Coin(), ex, DrawSignificand(random)), Finite(random.Coin(), ex - shift, ys)};
        }
        case 3: {  // a product of odd significands of 65 bits in all, often an exact tie
            const auto width = static_cast<std::uint32_t>(random.Between(1, 64));
            const std::uint32_t otherWidth = std::clamp<std::uint32_t>(65 + random.Below(2) - width, 1, 64);
            return Targeted(random, true, DrawTargetExponent(random), OddSignificand(random, width),
                            OddSignificand(random, otherWidth));
        }
        case 4: {  // products and quotients at the ends of the range
            const bool product = random.Coin();
            return Targeted(random, product, DrawTargetExponent(random), DrawSignificand(random),
                            DrawSignificand(random));
        }
        case 5: {  // scaled by a power of two into the denormals, the dropped bits often exactly a half
            const bool product = random.Coin();
            const std::int64_t target = random.Between(-65, 0);
            const auto dropped = static_cast<std::uint32_t>(1 - target);  // shifted out on denormalizing
            std::uint64_t xs = DrawSignificand(random);
            if (random.Coin() && dropped < 64) {
                xs = (xs & ~((std::uint64_t{1} << dropped) - 1)) | (std::uint64_t{1} << (dropped - 1));
            }
            if (random.Below(4) == 0) {  // just below the least normal, or a tie there
                return Targeted(random, product, 0, ~std::uint64_t{0} - random.Below(4), kIntegerBit);
            }
            return Targeted(random, product, target, xs, kIntegerBit);
        }
        case 6: {  // cancellation, total or nearly
            const SoftwareReal x = DrawFinite(random);
            switch (random.Below(4)) {
                case 0: return {x, x};
                case 1: return {x, Negated(x)};
                case 2: {
                    const std::uint64_t delta = random.Next() >> random.Between(40, 63);
                    const std::uint64_t ys = random.Coin() ? x.significand + delta : x.significand - delta;
                    return {x, Finite(random.Coin(), ExponentOf(x), ys)};
                }
                default: {  // the integer bits cancel too: 2^63 + a against 2^64 - b one exponent lower
                    const std::uint32_t ex = std::max<std::uint32_t>(ExponentOf(x), 2);
                    const std::uint64_t xs = kIntegerBit | (random.Next() >> random.Between(20, 63));
                    const std::uint64_t ys = ~(random.Next() >> random.Between(20, 63));
                    return {Finite(random.Coin(), ex, xs), Finite(random.Coin(), ex - 1, ys)};
                }
            }
        }
        case 7: {                         // a special operand on either side
            if (random.Below(32) == 0) {  // two NaNs of one significand
                const SoftwareReal nan = DrawNaN(random);
                return {nan, random.Coin() ? nan : Negated(nan)};
            }
            const SoftwareReal special = DrawSpecial(random), other = DrawAny(random);
            return random.Coin() ? Pair{special, other} : Pair{other, special};
        }
        case 8: {  // denormal and near-denormal operands
            const auto ex = static_cast<std::uint32_t>(random.Between(0, 3));
            const auto ey = static_cast<std::uint32_t>(random.Between(0, 3));
            const std::uint64_t xs = random.Coin() ? random.Next() : DrawSignificand(random) >> random.Below(64);
            return {Finite(random.Coin(), ex, xs), Finite(random.Coin(), ey, DrawSignificand(random))};
        }
        case 9: {  // sums at the overflow threshold
            const bool negative = random.Coin();
            const std::uint64_t xs =
                random.Coin() ? ~(random.Next() >> random.Between(1, 63)) : DrawSignificand(random);
            const auto ey = static_cast<std::uint32_t>(random.Between(kTopExponent - 66, kTopExponent));
            return {Finite(negative, kTopExponent, xs),
                    Finite(random.Below(4) == 0 ? !negative : negative, ey, DrawSignificand(random))};
        }
        case 11: {  // a quotient near a tie
            Pair pair;
            for (int attempt = 0; attempt < 8; ++attempt) {
                if (NearTieQuotient(random, pair)) return pair;
            }
            return {DrawFinite(random), DrawFinite(random)};
        }
        default: {  // the march's kind of numbers: ordinates of 0.5 to 4, steps near 2e-6, the constants
            const auto ordinate = [&] {
                return Finite(random.Below(8) == 0, static_cast<std::uint32_t>(random.Between(kBias - 1, kBias + 1)),
                              random.Next());
            };
            const SoftwareReal x = ordinate();
            switch (random.Below(4)) {
                case 0: return {x, ordinate()};
                case 1:
                    return {x, Finite(random.Coin(), static_cast<std::uint32_t>(random.Between(kBias - 20, kBias - 18)),
                                      random.Next())};
                case 2: return {x, SoftwareReal(random.Coin() ? 2 : 6)};
                default: return {SoftwareReal(2), x};
            }
        }
    }
}

std::int32_t DrawInteger(Random& random) {
    switch (random.Below(4)) {
        case 0: return static_cast<std::int32_t>(random.Between(-1000, 1000));
        case 1: {
            static constexpr std::int32_t kEdges[] = {0, 1, -1, INT32_MAX, INT32_MIN, INT32_MIN + 1, INT32_MAX - 1};
            return kEdges[random.Below(7)];
        }
        default: return static_cast<std::int32_t>(static_cast<std::uint32_t>(random.Next() >> random.Below(32)));
    }
}

// ---- The x87 -------------------------------------------------------------------

constexpr std::uint16_t kInvalidFlag = 1 << 0, kZeroDivideFlag = 1 << 2, kOverflowFlag = 1 << 3;
constexpr std::uint16_t kUnderflowFlag = 1 << 4, kInexactFlag = 1 << 5, kStackFaultFlag = 1 << 6;

void SetControlWord() {
    const std::uint16_t controlWord = 0x037F;
    __asm__ volatile("fldcw %0" : : "m"(controlWord));
}

// One x87 operation, x below y on the register stack, with the exception
// flags cleared before it and read after it.  In AT&T syntax fsubrp and
// fdivrp compute x - y and x / y here.
long double X87Operation(char operation, long double x, long double y, std::uint16_t& status) {
    long double result;
    switch (operation) {
        case '+':
            __asm__ volatile("fnclex\n\tfldt %2\n\tfldt %3\n\tfaddp\n\tfnstsw %1\n\tfstpt %0"
                             : "=m"(result), "=m"(status)
                             : "m"(x), "m"(y));
            break;
        case '-':
            __asm__ volatile("fnclex\n\tfldt %2\n\tfldt %3\n\tfsubrp\n\tfnstsw %1\n\tfstpt %0"
                             : "=m"(result), "=m"(status)
                             : "m"(x), "m"(y));
            break;
        case '*':
            __asm__ volatile("fnclex\n\tfldt %2\n\tfldt %3\n\tfmulp\n\tfnstsw %1\n\tfstpt %0"
                             : "=m"(result), "=m"(status)
                             : "m"(x), "m"(y));
            break;
        default:
            __asm__ volatile("fnclex\n\tfldt %2\n\tfldt %3\n\tfdivrp\n\tfnstsw %1\n\tfstpt %0"
                             : "=m"(result), "=m"(status)
                             : "m"(x), "m"(y));
            break;
    }
    return result;
}

// ---- Faults --------------------------------------------------------------------

// The fault the program reports for x op y with this result, by its rules;
// as the flags the x87 raises for it.
std::uint16_t ProgramFault(char operation, SoftwareReal x, SoftwareReal y, SoftwareReal result) {
    if (IsNaN(result)) return kInvalidFlag;
    if (!IsInfinite(result)) return 0;
    if (operation == '/' && IsZero(y) && IsFinite(x)) return kZeroDivideFlag;
    if (IsFinite(x) && IsFinite(y)) return kOverflowFlag;
    return 0;
}

// ---- Halfway cases, told by the x87 --------------------------------------------

// The exact error of r = x + y (Knuth's TwoSum, exact at any precision when
// rounding to nearest without overflow).
long double SumError(long double x, long double y, long double r) {
    const long double yPart = r - x;
    const long double xPart = r - yPart;
    return (x - xPart) + (y - yPart);
}

// The exact error of r = x * y (Dekker's product with Veltkamp's split into
// 32-bit halves), for operands and results well inside the normal range.
long double ProductError(long double x, long double y, long double r) {
    constexpr long double kSplitter = 4294967297.0L;  // 2^32 + 1
    const auto split = [&](long double v, long double& high, long double& low) {
        const long double t = kSplitter * v;
        high = t - (t - v);
        low = v - high;
    };
    long double xHigh, xLow, yHigh, yLow;
    split(x, xHigh, xLow);
    split(y, yHigh, yLow);
    return ((xHigh * yHigh - r) + xHigh * yLow + xLow * yHigh) + xLow * yLow;
}

// Whether the exact value r + error lies halfway between r and its
// neighbour towards it, for a finite normal r.
bool IsHalfway(SoftwareReal r, long double error) {
    const SoftwareReal e = FromLongDouble(error);
    if (IsZero(e) || std::popcount(e.significand) != 1) return false;  // not a power of two
    // The exponent field of e written as a normal, below 1 for a denormal.
    const std::int32_t exponent =
        ExponentOf(e) != 0 ? static_cast<std::int32_t>(ExponentOf(e)) : 1 - std::countl_zero(e.significand);
    const bool towardsZero = (e.signAndExponent ^ r.signAndExponent) & 0x8000;
    // The neighbour is an ulp away, or half of one below a power of two.
    const bool narrower = towardsZero && r.significand == kIntegerBit && ExponentOf(r) > 1;
    return exponent == static_cast<std::int32_t>(ExponentOf(r)) - 64 - (narrower ? 1 : 0);
}

// Whether x scaled by a power of two into the denormals drops exactly a
// half of the last place (exponent: the exact result's).
bool IsHalfwayScaling(SoftwareReal x, std::int64_t exponent) {
    if (exponent >= 1) return false;
    const std::int64_t dropped = 1 - exponent;
    if (dropped >= 64) return dropped == 64 && x.significand == kIntegerBit;
    const std::uint64_t half = std::uint64_t{1} << (dropped - 1);
    return (x.significand & ((half << 1) - 1)) == half;
}

bool IsPowerOfTwo(SoftwareReal v) { return ExponentOf(v) != 0 && IsFinite(v) && v.significand == kIntegerBit; }

bool InsideForErrors(SoftwareReal v) { return ExponentOf(v) > 200 && ExponentOf(v) < kTopExponent - 200; }

// ---- The comparison -------------------------------------------------------------

constexpr char kOperations[4] = {'+', '-', '*', '/'};

struct OperationCounts {
    std::uint64_t results = 0, nans = 0, infinities = 0, zeros = 0, denormals = 0, normals = 0;
    std::uint64_t inexact = 0, halfway = 0, roundedToLeastNormal = 0, largestFinite = 0;
    std::uint64_t invalid = 0, zeroDivide = 0, overflow = 0;
};

struct Mismatch {
    std::uint64_t pair;
    std::string text;
};

// One thread's counts (a cache line of its own).
struct alignas(64) Tally {
    OperationCounts operations[4];
    std::uint64_t comparisons = 0, signChanges = 0, integers = 0, mismatches = 0, nearTies = 0;
    std::vector<Mismatch> first;  // the earliest, by pair number

    void Add(std::uint64_t pair, std::string text) {
        ++mismatches;
        Keep({pair, std::move(text)});
    }
    void Keep(Mismatch mismatch) {
        first.push_back(std::move(mismatch));
        std::sort(first.begin(), first.end(), [](const Mismatch& a, const Mismatch& b) { return a.pair < b.pair; });
        if (first.size() > kShown) first.pop_back();
    }
    static constexpr std::size_t kShown = 10;
};

std::string FlagsText(std::uint16_t flags) {
    std::string text;
    if (flags & kInvalidFlag) text += " IE";
    if (flags & kZeroDivideFlag) text += " ZE";
    if (flags & kOverflowFlag) text += " OE";
    if (flags & kStackFaultFlag) text += " SF";
    return text.empty() ? " none" : text;
}

SoftwareReal Software(char operation, SoftwareReal x, SoftwareReal y) {
    switch (operation) {
        case '+': return x + y;
        case '-': return x - y;
        case '*': return x * y;
        default: return x / y;
    }
}

void CheckOperation(std::uint64_t pair, int index, SoftwareReal x, SoftwareReal y, Tally& tally) {
    const char operation = kOperations[index];
    const SoftwareReal software = Software(operation, x, y);
    std::uint16_t status = 0;
    const long double hardwareValue = X87Operation(operation, ToLongDouble(x), ToLongDouble(y), status);
    const SoftwareReal hardware = FromLongDouble(hardwareValue);

    const bool nanOperand = IsNaN(x) || IsNaN(y);
    const std::uint16_t expected = nanOperand ? 0 : ProgramFault(operation, x, y, software);
    const std::uint16_t observed =
        nanOperand ? 0 : status & (kInvalidFlag | kZeroDivideFlag | kOverflowFlag | kStackFaultFlag);
    if (!SameBits(software, hardware) || expected != observed) {
        tally.Add(pair, Hex(x) + " " + operation + " " + Hex(y) + ": software " + Hex(software) + " (fault" +
                            FlagsText(expected) + "), x87 " + Hex(hardware) + " (flags" + FlagsText(observed) + ")");
    }

    OperationCounts& counts = tally.operations[index];
    ++counts.results;
    if (IsNaN(software)) {
        ++counts.nans;
    } else if (IsInfinite(software)) {
        ++counts.infinities;
    } else if (IsZero(software)) {
        ++counts.zeros;
    } else if (ExponentOf(software) == 0) {
        ++counts.denormals;
    } else {
        ++counts.normals;
        if (ExponentOf(software) == 1 && software.significand == kIntegerBit && (status & kUnderflowFlag)) {
            ++counts.roundedToLeastNormal;  // tiny before rounding, the least normal after it
        }
        if (ExponentOf(software) == kTopExponent && software.significand == ~std::uint64_t{0}) ++counts.largestFinite;
    }
    if (status & kInexactFlag) ++counts.inexact;
    if (expected & kInvalidFlag) ++counts.invalid;
    if (expected & kZeroDivideFlag) ++counts.zeroDivide;
    if (expected & kOverflowFlag) ++counts.overflow;

    if ((status & kInexactFlag) && IsFinite(software) && ExponentOf(software) != 0 && !nanOperand) {
        const long double lx = ToLongDouble(x), ly = ToLongDouble(y);
        if (operation == '+' || operation == '-') {
            if (ExponentOf(software) < kTopExponent - 1) {
                if (IsHalfway(software, SumError(lx, operation == '+' ? ly : -ly, hardwareValue))) ++counts.halfway;
            }
        } else if (operation == '*' && InsideForErrors(x) && InsideForErrors(y) && InsideForErrors(software)) {
            if (IsHalfway(software, ProductError(lx, ly, hardwareValue))) ++counts.halfway;
        }
    }
    // Scalings by a power of two into the denormals (the only place where
    // a quotient can be a tie).
    const std::int64_t ex = ExponentOf(x), ey = ExponentOf(y), bias = kBias;
    if (!nanOperand && ex != 0 && ey != 0 && IsFinite(x) && IsFinite(y)) {
        bool halfway = false;
        if (operation == '*' && IsPowerOfTwo(y)) halfway = IsHalfwayScaling(x, ex + ey - bias);
        if (operation == '*' && IsPowerOfTwo(x)) halfway = halfway || IsHalfwayScaling(y, ex + ey - bias);
        if (operation == '/' && IsPowerOfTwo(y)) halfway = IsHalfwayScaling(x, ex - ey + bias);
        if (halfway) ++counts.halfway;
    }
}

void CheckPair(std::uint64_t pair, SoftwareReal x, SoftwareReal y, std::int32_t integer, Tally& tally) {
    for (int index = 0; index < 4; ++index) CheckOperation(pair, index, x, y, tally);

    const long double lx = ToLongDouble(x), ly = ToLongDouble(y);
    const bool software[6] = {x == y, x != y, x<y, x <= y, x> y, x >= y};
    const bool hardware[6] = {lx == ly, lx != ly, lx<ly, lx <= ly, lx> ly, lx >= ly};
    static const char* const kNames[6] = {"==", "!=", "<", "<=", ">", ">="};
    for (int i = 0; i < 6; ++i) {
        ++tally.comparisons;
        if (software[i] != hardware[i]) {
            tally.Add(pair, Hex(x) + " " + kNames[i] + " " + Hex(y) + ": software " + (software[i] ? "true" : "false") +
                                ", x87 " + (hardware[i] ? "true" : "false"));
        }
    }

    tally.signChanges += 2;
    const SoftwareReal negated = FromLongDouble(-lx), absolute = FromLongDouble(__builtin_fabsl(lx));
    if (!SameBits(-x, negated)) tally.Add(pair, Hex(x) + " negated: software " + Hex(-x) + ", x87 " + Hex(negated));
    if (!SameBits(Abs(x), absolute)) {
        tally.Add(pair, Hex(x) + " absolute: software " + Hex(Abs(x)) + ", x87 " + Hex(absolute));
    }

    ++tally.integers;
    const SoftwareReal converted = integer;
    const SoftwareReal expected = FromLongDouble(static_cast<long double>(integer));
    if (!SameBits(converted, expected)) {
        tally.Add(pair, std::to_string(integer) + " converted: software " + Hex(converted) + ", x87 " + Hex(expected));
    }
}

constexpr std::uint64_t kBlock = 4096;  // pairs drawn from one seed

void Run(std::uint64_t pairs, std::uint64_t seed, std::atomic<std::uint64_t>& nextBlock, Tally& tally) {
    SetControlWord();
    for (;;) {
        const std::uint64_t block = nextBlock.fetch_add(1);
        const std::uint64_t begin = block * kBlock;
        if (begin >= pairs) return;
        Random random{seed * 0xD1342543DE82EF95ULL + block};
        random.Next();
        const std::uint64_t end = std::min(pairs, begin + kBlock);
        for (std::uint64_t pair = begin; pair < end; ++pair) {
            const Pair p = DrawPair(random);
            tally.nearTies += p.nearTie;
            CheckPair(pair, p.x, p.y, DrawInteger(random), tally);
        }
    }
}

bool ParseCount(const char* text, std::uint64_t& value) {
    char* end = nullptr;
    errno = 0;
    const unsigned long long parsed = std::strtoull(text, &end, 10);
    if (errno != 0 || end == text || *end != '\0' || text[0] == '-') return false;
    value = parsed;
    return true;
}

std::string WithCommas(std::uint64_t n) {
    std::string digits = std::to_string(n), text;
    for (std::size_t i = 0; i < digits.size(); ++i) {
        if (i != 0 && (digits.size() - i) % 3 == 0) text += ',';
        text += digits[i];
    }
    return text;
}

}  // namespace

int main(int argc, char** argv) {
    std::uint64_t pairs = 10000000, seed = 1, threads = 0;
    if (argc > 4 || (argc > 1 && !ParseCount(argv[1], pairs)) || (argc > 2 && !ParseCount(argv[2], seed)) ||
        (argc > 3 && !ParseCount(argv[3], threads))) {
        std::fprintf(stderr, "usage: %s [pairs [seed [threads (0: one per processor)]]]\n", argv[0]);
        return 2;
    }
    if (threads == 0) threads = std::max(1u, std::thread::hardware_concurrency());

    const auto start = std::chrono::steady_clock::now();
    std::atomic<std::uint64_t> nextBlock{0};
    std::vector<Tally> tallies(threads);
    std::vector<std::thread> workers;
    for (std::uint64_t t = 0; t < threads; ++t) {
        workers.emplace_back(Run, pairs, seed, std::ref(nextBlock), std::ref(tallies[t]));
    }
    for (std::thread& worker : workers) worker.join();
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();

    Tally total;
    for (const Tally& t : tallies) {
        for (int i = 0; i < 4; ++i) {
            OperationCounts& a = total.operations[i];
            const OperationCounts& b = t.operations[i];
            a.results += b.results, a.nans += b.nans, a.infinities += b.infinities, a.zeros += b.zeros;
            a.denormals += b.denormals, a.normals += b.normals, a.inexact += b.inexact, a.halfway += b.halfway;
            a.roundedToLeastNormal += b.roundedToLeastNormal, a.largestFinite += b.largestFinite;
            a.invalid += b.invalid, a.zeroDivide += b.zeroDivide, a.overflow += b.overflow;
        }
        total.comparisons += t.comparisons, total.signChanges += t.signChanges, total.integers += t.integers;
        total.mismatches += t.mismatches, total.nearTies += t.nearTies;
        for (const Mismatch& m : t.first) total.Keep(m);
    }

    const char* form = software_real_detail::kWideArithmeticOnInt128 ? "the compiler's 128-bit integer"
                                                                      : "standard C++ on 32-bit halves";
    std::printf("The software real (wide arithmetic: %s) against the x87:\n", form);
    std::printf("%s operand pairs, seed %llu, %llu threads, %.1f s\n", WithCommas(pairs).c_str(),
                static_cast<unsigned long long>(seed), static_cast<unsigned long long>(threads), seconds);
    static const char* const kLabels[4] = {"x + y", "x - y", "x * y", "x / y"};
    for (int i = 0; i < 4; ++i) {
        const OperationCounts& c = total.operations[i];
        std::printf("  %s: %s results: %s normal, %s denormal, %s zero, %s infinite, %s NaN\n", kLabels[i],
                    WithCommas(c.results).c_str(), WithCommas(c.normals).c_str(), WithCommas(c.denormals).c_str(),
                    WithCommas(c.zeros).c_str(), WithCommas(c.infinities).c_str(), WithCommas(c.nans).c_str());
        std::printf("         %s inexact, %s exact halfway cases, %s rounded up to the least normal,\n",
                    WithCommas(c.inexact).c_str(), WithCommas(c.halfway).c_str(),
                    WithCommas(c.roundedToLeastNormal).c_str());
        std::printf("         %s the largest finite; faults: %s invalid, %s division by zero, %s overflow\n",
                    WithCommas(c.largestFinite).c_str(), WithCommas(c.invalid).c_str(),
                    WithCommas(c.zeroDivide).c_str(), WithCommas(c.overflow).c_str());
    }
    std::printf("  %s pairs with a quotient built near a tie of its rounding\n", WithCommas(total.nearTies).c_str());
    std::printf("  %s comparisons, %s negations and absolute values, %s integer conversions\n",
                WithCommas(total.comparisons).c_str(), WithCommas(total.signChanges).c_str(),
                WithCommas(total.integers).c_str());
    if (total.mismatches == 0) {
        std::printf("No mismatch.\n");
        return 0;
    }
    std::printf("%s mismatches; the first:\n", WithCommas(total.mismatches).c_str());
    for (const Mismatch& m : total.first) {
        std::printf("  pair %llu: %s\n", static_cast<unsigned long long>(m.pair), m.text.c_str());
    }
    return 1;
}
