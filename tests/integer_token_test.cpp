// ParseIntegerToken: decimal in the 32-bit signed range, or up to eight
// significant hexadecimal digits after "$", "x", "X", "0x", "0X", taken as a
// two's-complement pattern, a sign before the prefix negating it.
#include "console/integer_token.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

namespace {

IntegerToken Parse(const std::string& token) {
    return ParseIntegerToken(reinterpret_cast<const unsigned char*>(token.data()), token.size());
}

struct ValidCase {
    const char* token;
    std::int32_t expected;
};

TEST(IntegerTokenTest, DecimalTokens) {
    const ValidCase cases[] = {
        {"0", 0},
        {"-0", 0},
        {"+7", 7},
        {"10", 10},
        {"-10", -10},
        {"0010", 10},
        {"2147483647", 2147483647},
        {"+2147483647", 2147483647},
        {"-2147483648", -2147483647 - 1},
        {"-2147483647", -2147483647},
        {"00000000000000000000000000000001", 1},  // 32 bytes, leading zeros
    };
    for (const ValidCase& c : cases) {
        const IntegerToken result = Parse(c.token);
        EXPECT_TRUE(result.valid) << c.token;
        EXPECT_EQ(result.value, c.expected) << c.token;
    }
}

TEST(IntegerTokenTest, HexadecimalTokens) {
    const ValidCase cases[] = {
        {"$10", 16},
        {"x10", 16},
        {"X10", 16},
        {"0x10", 16},
        {"0X10", 16},
        {"-$10", -16},
        {"+$10", 16},
        {"-0x10", -16},
        {"$ff", 255},
        {"$aBcD", 0xABCD},
        {"$0", 0},
        {"$7FFFFFFF", 2147483647},
        {"$80000000", -2147483647 - 1},  // a pattern, no range check
        {"$FFFFFFFF", -1},
        {"-$FFFFFFFF", 1},
        {"-$80000000", -2147483647 - 1},
        {"$000000001", 1},             // leading zeros do not count
        {"$00000000FFFFFFFF", -1},
        {"0x00000000000000000000000000012", 0x12},
    };
    for (const ValidCase& c : cases) {
        const IntegerToken result = Parse(c.token);
        EXPECT_TRUE(result.valid) << c.token;
        EXPECT_EQ(result.value, c.expected) << c.token;
    }
}

TEST(IntegerTokenTest, InvalidTokens) {
    const char* const cases[] = {
        "2147483648",            // one beyond the range
        "-2147483649",
        "4294967296",            // 2^32: no wrap-around to 0
        "4294967297",
        "18446744073709551617",  // 2^64 + 1
        "99999999999999999999999999999999",
        "$100000000",            // 9 significant digits
        "$FFFFFFFFF",
        "$", "x", "X", "0x", "0X", "-$", "+0x",  // a prefix with no digit
        "+", "-", "2.5", "1a", "1e2", "1,5", "abc", "--1", "+-1", "$-1", "$$1", "0x0x1", "$1G", "x1.0", "1 ",
        "00x10",
    };
    for (const char* token : cases) EXPECT_FALSE(Parse(token).valid) << token;
}

// A token is read into a buffer that goes on after it with the bytes of
// earlier answers: only its own `length` bytes count, the empty token's
// none.
TEST(IntegerTokenTest, TheBytesAfterTheTokenPlayNoPart) {
    const char* const tokens[] = {"", "-", "+", "1", "0", "-0", "$", "x", "$F", "12"};
    const char* const tails[] = {"-", "+", "5", "x", "0x1", "F", " "};
    for (const char* token : tokens) {
        const IntegerToken alone = Parse(token);
        for (const char* tail : tails) {
            const std::string buffer = std::string(token) + tail;
            const IntegerToken result =
                ParseIntegerToken(reinterpret_cast<const unsigned char*>(buffer.data()), std::string(token).size());
            EXPECT_EQ(result.valid, alone.valid) << '"' << token << "\" before \"" << tail << '"';
            EXPECT_EQ(result.value, alone.value) << '"' << token << "\" before \"" << tail << '"';
        }
    }
}

}  // namespace
