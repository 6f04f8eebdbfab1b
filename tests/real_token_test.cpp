// ParseRealToken: the grammar of a real answer and its value, built as
// v = v * 10 + digit (each step rounded), then scaled by 10^(exponent -
// fraction digits), the sign applied last.
//
// The expected bit patterns were worked out apart from this code in exact
// rational arithmetic (Python's fractions), rounding every operation to a
// 64-bit significand, ties to even.
#include "console/real_token.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <limits>
#include <string>

#include "tests/support/real_bits.h"

#if __has_include(<sys/mman.h>)
#include <sys/mman.h>
#include <unistd.h>
#define HAVE_GUARD_PAGE 1
#endif

namespace {

RealToken Parse(const std::string& token) {
    return ParseRealToken(reinterpret_cast<const unsigned char*>(token.data()), token.size());
}

const Real kInf = kInfinity;

struct ValidCase {
    const char* token;
    Real expected;
};

TEST(RealTokenTest, ValidTokensAndTheirBits) {
    const ValidCase cases[] = {
        {"0", 0.0_r},
        {"1.5", 1.5_r},                        // 15 / 10, exact
        {"0.1", 0xCCCCCCCCCCCCCCCDp-67_r},     // 1 / 10 rounded up
        {"-0.1", -0xCCCCCCCCCCCCCCCDp-67_r},
        {"+2.5e-3", 0xA3D70A3D70A3D70Ap-72_r},  // 25 / 10^4
        {"1e2", 100.0_r},
        {"1E2", 100.0_r},
        {"1e+2", 100.0_r},
        {"100e-2", 1.0_r},
        {"1.", 1.0_r},
        {"1.e2", 100.0_r},
        {".5", 0.5_r},
        {"007", 7.0_r},
        // The mantissa digits may be missing: 0, with the token's sign.
        {".", 0.0_r},
        {".e3", 0.0_r},
        {"e5", 0.0_r},
        {"-.", -0.0_r},
        {"-e5", -0.0_r},
        {"-0", -0.0_r},
        {"-0e6000", -0.0_r},
        {"0e5120", 0.0_r},  // a zero stays zero
        // Each digit step rounded: 25 digits, one ulp above the correctly
        // rounded 0xFB8B89878B47E3C2p-64.
        {"0.98259791907483378876232", 0xFB8B89878B47E3C3p-64_r},
        // 64 nines: the steps end on ...D6, above 10^64's ...D5.
        {"9999999999999999999999999999999999999999999999999999999999999999", 0xC2781F49FFCFA6D6p+149_r},
        // n = -4940: quietly denormal; n = -4951: quietly 0.
        {"1e-4940", 0x0000000663278E62p-16445_r},
        {"1e-4951", 0.0_r},
        {"1e4932", 0xD72CB2A95C7EF6CDp+16320_r},
        // n = exponent - fraction digits decides the 5120 rules.
        {"1e5120", kInf},  // no report
        {"-1e5120", -kInf},
        {"0.001e5123", kInf},  // n = 5120
        {"1e-5120", 0.0_r},
        {"-1e-5120", -0.0_r},
        {"10e-5120", 0.0_r},    // n = -5120, although the value would be 10^-5119
        {"1000e-5122", 0.0_r},
        // Exponents beyond the 32- and 64-bit ranges saturate: no wrap-around
        // back into the finite range.
        {"1e2147483647", kInf},
        {"1e2147483648", kInf},
        {"1e4294967296", kInf},            // 2^32
        {"1e4294967297", kInf},            // 2^32 + 1
        {"1e18446744073709551617", kInf},  // 2^64 + 1
        {"1e99999999999999999999999999999", kInf},
        {"-1e99999999999999999999999999999", -kInf},
        {"1e-2147483648", 0.0_r},
        {"1e-4294967297", 0.0_r},
        {"0.5e-2147483648", 0.0_r},
        {"-1e-99999999999999999999999999999", -0.0_r},
        {"0e99999999999999999999999999999", 0.0_r},
    };
    for (const ValidCase& c : cases) {
        const RealToken result = Parse(c.token);
        EXPECT_TRUE(result.valid) << c.token;
        EXPECT_FALSE(result.overflow) << c.token;  // an infinity by the rule for n >= 5120 is none
        EXPECT_EQ(BitsOf(result.value), BitsOf(c.expected)) << c.token;
    }
}

TEST(RealTokenTest, InvalidTokens) {
    const char* const cases[] = {
        "+", "-", "1e", "1e+", "1e-", "E", "e", "-e", "1,5", "abc", "1.5.5", "1e5.5", "++1", "+-1", "1e--5",
        "1e+-5", "1..", "1.5x", "1 5", "0x10", "$10", "1d5", "inf", "nan", "\xC0",
    };
    for (const char* token : cases) EXPECT_FALSE(Parse(token).valid) << token;
}

// A value beyond the range is an overflow, an infinity of the token's sign
// (the read statement reports it).
TEST(RealTokenTest, ValueBeyondTheRangeIsAnOverflow) {
    const ValidCase cases[] = {
        {"1e4933", kInf},
        {"-1e4933", -kInf},
        {"1.0e5120", kInf},    // n = 5119: not the infinity rule
        {"0.001e5122", kInf},  // n = 5119
        {"2e4932", kInf},
    };
    for (const ValidCase& c : cases) {
        const RealToken result = Parse(c.token);
        EXPECT_TRUE(result.valid) << c.token;
        EXPECT_TRUE(result.overflow) << c.token;
        EXPECT_EQ(BitsOf(result.value), BitsOf(c.expected)) << c.token;
    }
}

// A token is read into a buffer that goes on after it with the bytes of
// earlier answers: only its own `length` bytes count, the empty token's
// none.
TEST(RealTokenTest, TheBytesAfterTheTokenPlayNoPart) {
    const char* const tokens[] = {"", "-", "+", "1", "1.", "1e", "1e-", ".", "-0", "12"};
    const char* const tails[] = {"-", "+", "5", ".5", "e5", "x", " "};
    for (const char* token : tokens) {
        const RealToken alone = Parse(token);
        for (const char* tail : tails) {
            const std::string buffer = std::string(token) + tail;
            const RealToken result =
                ParseRealToken(reinterpret_cast<const unsigned char*>(buffer.data()), std::strlen(token));
            EXPECT_EQ(result.valid, alone.valid) << '"' << token << "\" before \"" << tail << '"';
            EXPECT_EQ(result.overflow, alone.overflow) << '"' << token << "\" before \"" << tail << '"';
            EXPECT_EQ(BitsOf(result.value), BitsOf(alone.value)) << '"' << token << "\" before \"" << tail << '"';
        }
    }
}

#ifdef HAVE_GUARD_PAGE
// The token may end where readable memory ends (a token that fills its
// buffer): the parser looks at no byte beyond `length`.  Each token is put
// at the end of a page whose next page cannot be read, so a look beyond it
// ends the test.
TEST(RealTokenTest, NoByteBeyondTheTokenIsRead) {
    const long pageSize = sysconf(_SC_PAGESIZE);
    ASSERT_GT(pageSize, 0);
    const std::size_t page = static_cast<std::size_t>(pageSize);
    void* const pages = mmap(nullptr, 2 * page, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    ASSERT_NE(pages, MAP_FAILED);
    unsigned char* const guard = static_cast<unsigned char*>(pages) + page;
    ASSERT_EQ(mprotect(guard, page, PROT_NONE), 0);
    const char* const tokens[] = {"", "-", "+", "1", "1.", ".", "1e", "1E", "1e-", "1e+", "1e5", "-.5e-3", "abc"};
    for (const char* token : tokens) {
        const std::size_t length = std::strlen(token);
        unsigned char* const begin = guard - length;
        std::memcpy(begin, token, length);
        const RealToken atTheEdge = ParseRealToken(begin, length);
        const RealToken alone = Parse(token);
        EXPECT_EQ(atTheEdge.valid, alone.valid) << '"' << token << '"';
        EXPECT_EQ(BitsOf(atTheEdge.value), BitsOf(alone.value)) << '"' << token << '"';
    }
    munmap(pages, 2 * page);
}
#endif

}  // namespace
