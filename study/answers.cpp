/*
 * Tests a typed answer in a fixed order: its shape by scanning the characters, then its length,
 * then its range. The shape comes first so that the conversion meets nothing but a plain decimal
 * number. The two checks share no state; they fill `problem` only when they return false, and the
 * caller must go by that result rather than by the value.
 */
#include "study/answers.h"

#include <cmath>
#include <cstdlib>

#include "study/messages.h"

namespace study {
namespace {

constexpr std::size_t kLongestReal = 64;
constexpr std::size_t kLongestInteger = 32;

bool IsDigit(char byte) { return byte >= '0' && byte <= '9'; }

std::size_t SkipDigits(std::string_view text, std::size_t at) {
    while (at < text.size() && IsDigit(text[at])) ++at;
    return at;
}

// Takes "5.", "-.5" and "1.5e-3"; refuses "", "+", "." and "1e". It also keeps out forms that
// strtold itself would take, such as leading blanks, "inf", "nan" and hexadecimal.
bool HasRealShape(std::string_view text) {
    std::size_t at = 0;
    if (at < text.size() && (text[at] == '+' || text[at] == '-')) ++at;
    const std::size_t integerStart = at;
    at = SkipDigits(text, at);
    bool digits = at > integerStart;
    if (at < text.size() && text[at] == '.') {
        const std::size_t fractionStart = ++at;
        at = SkipDigits(text, at);
        digits = digits || at > fractionStart;
    }
    if (!digits) return false;
    if (at < text.size() && (text[at] == 'e' || text[at] == 'E')) {
        ++at;
        if (at < text.size() && (text[at] == '+' || text[at] == '-')) ++at;
        const std::size_t exponentStart = at;
        at = SkipDigits(text, at);
        if (at == exponentStart) return false;
    }
    return at == text.size();
}

std::string Quoted(std::string_view text) {
    std::string quoted(1, '"');
    quoted.append(text);
    quoted += '"';
    return quoted;
}

}  // namespace

bool CheckRealAnswer(std::string_view text, long double& value, std::string& problem) {
    if (!HasRealShape(text)) {
        problem = Fill(Tr("%s is not a number (write it like 2, -0.5 or 1.5e-3, with \".\" as the decimal point)"),
                       Quoted(text).c_str());
        return false;
    }
    if (text.size() > kLongestReal) {
        problem = Fill(Tr("%s is longer than the %zu characters odecompare reads"), Quoted(text).c_str(), kLongestReal);
        return false;
    }
    // strtold needs a terminating zero, which a string_view does not promise.
    const std::string copy(text);
    value = std::strtold(copy.c_str(), nullptr);
    // `value` already holds the infinity when this fails.
    if (std::isinf(value)) {
        problem = Fill(Tr("%s is beyond the range of odecompare's reals (about 1.19e4932)"), Quoted(text).c_str());
        return false;
    }
    return true;
}

bool CheckStepCount(std::string_view text, int& m, std::string& problem) {
    std::size_t at = 0;
    if (!text.empty() && text[0] == '+') at = 1;
    const bool negative = !text.empty() && text[0] == '-';
    if (negative) at = 1;
    // An empty text or a lone sign leaves no digits. "-3" passes here, to be refused below with a
    // message about the least count instead.
    if (at == text.size() || SkipDigits(text, at) != text.size()) {
        problem = Fill(Tr("%s is not a whole number of steps (write it in decimal digits, such as 16)"),
                       Quoted(text).c_str());
        return false;
    }
    if (text.size() > kLongestInteger) {
        problem = Fill(Tr("%s is longer than the %zu characters odecompare reads"), Quoted(text).c_str(), kLongestInteger);
        return false;
    }
    long long value = 0;
    for (std::size_t digit = at; digit < text.size(); ++digit) {
        value = value * 10 + (text[digit] - '0');
        // Testing after each digit keeps `value` far from overflow: "2147483648" is 214748364
        // after nine digits and passes the limit on the tenth.
        if (value > 2147483647) {
            problem = Fill(Tr("%s is more steps than odecompare can count (at most 2147483647)"), Quoted(text).c_str());
            return false;
        }
    }
    if (negative || value == 0) {
        problem = Fill(Tr("the number of steps must be at least 1, not %s"), std::string(text).c_str());
        return false;
    }
    m = static_cast<int>(value);
    return true;
}

}  // namespace study
