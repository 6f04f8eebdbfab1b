/*
 * Tells the form of a cell by scanning it once from the left, and works out the half unit from the
 * digits that the scan counted; strtold then converts the whole text. `cell` is written only when
 * the text is accepted, so a false result leaves it as it was.
 */
#include "study/cells.h"

#include <cmath>
#include <cstdlib>
#include <limits>
#include <string>

namespace study {
namespace {

constexpr int kSignificantDigits = 18;

bool IsDigit(char byte) { return byte >= '0' && byte <= '9'; }

// Counts the digits from `at` on and moves past them.
int TakeDigits(std::string_view text, std::size_t& at) {
    const std::size_t start = at;
    while (at < text.size() && IsDigit(text[at])) ++at;
    return static_cast<int>(at - start);
}

}  // namespace

bool ReadCell(std::string_view text, CellValue& cell) {
    if (text == "+Inf" || text == "-Inf") {
        const long double infinity = std::numeric_limits<long double>::infinity();
        cell.value = text[0] == '-' ? -infinity : infinity;
        cell.halfUnit = infinity;
        return true;
    }
    std::size_t at = 0;
    if (at < text.size() && text[at] == '-') ++at;
    const std::size_t integerStart = at;
    const int integerDigits = TakeDigits(text, at);
    // Blanks are not skipped, so the text must come without any around it.
    if (integerDigits == 0 || at == text.size() || text[at] != '.') return false;
    ++at;
    const int decimals = TakeDigits(text, at);
    if (decimals == 0) return false;
    long double halfUnit = 0;
    if (at == text.size()) {
        // Fixed point: integer digits after leading zeros are significant.
        std::size_t firstSignificant = integerStart;
        // Stops at the last integer digit, so the "0" of "0.25" is still looked at below and
        // counts as no significant digit.
        while (firstSignificant < integerStart + static_cast<std::size_t>(integerDigits) - 1 &&
               text[firstSignificant] == '0') {
            ++firstSignificant;
        }
        const int significantInteger =
            text[firstSignificant] == '0' ? 0 : static_cast<int>(integerStart + integerDigits - firstSignificant);
        // The power of ten of the last digit that counts. "-1.500000" gives -6, a half unit of
        // 5e-7; 15 integer digits and 6 decimals make 21, more than 18, so it is 15 - 18 = -3 and
        // the half unit is 0.0005.
        const int lastShown = significantInteger + decimals > kSignificantDigits
                                  ? significantInteger - kSignificantDigits
                                  : -decimals;
        halfUnit = 0.5L * std::pow(10.0L, static_cast<long double>(lastShown));
    } else {
        // Scientific: one digit, the point, decimals, E, a signed four-digit exponent.
        if (integerDigits != 1 || text[at] != 'E') return false;
        ++at;
        if (at == text.size() || (text[at] != '+' && text[at] != '-')) return false;
        const bool negativeExponent = text[at] == '-';
        ++at;
        const std::size_t exponentStart = at;
        if (TakeDigits(text, at) != 4 || at != text.size()) return false;
        const int exponent = std::atoi(std::string(text.substr(exponentStart)).c_str());
        // For "2.839E+0036" the last digit stands at 36 - 3 = 33, so the half unit is 5e32.
        halfUnit = 0.5L * std::pow(10.0L, static_cast<long double>((negativeExponent ? -exponent : exponent) - decimals));
    }
    cell.value = std::strtold(std::string(text).c_str(), nullptr);
    cell.halfUnit = halfUnit;
    return true;
}

}  // namespace study
