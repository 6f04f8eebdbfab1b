// The program's texts as a user sees them (UTF-8), for building expected
// transcripts.
#pragma once

#include <cstdio>
#include <string>

namespace end_to_end {

inline const std::string kEndPointsLine = "Введите граничные точки:\r\n";
inline const std::string kInitialValueLine = "Введите начальное значение функции:\r\n";
inline const std::string kStepCountLine = "Введите число значений функции на промежутке [a,b]:\r\n";
inline const std::string kFirstLines = kEndPointsLine + "a = ";
inline const std::string kAllPrompts = kFirstLines + "b = " + kInitialValueLine + "y0 = y(a) = " + kStepCountLine + "m = ";
inline const std::string kHeader =
    "|-------|--------------------------------------------------|\r\n"
    "|       |                         Y                        |\r\n"
    "|   X   |----------------|----------------|----------------|\r\n"
    "|       |  Метод Эйлера  |  Метод Э.-Коши | Метод Р.-Кутта |\r\n"
    "|-------|----------------|----------------|----------------|\r\n";
inline const std::string kSeparator = "|-------|----------------|----------------|----------------|\r\n";
inline const std::string kRepeatQuestion = "Сделать еще проверку (Y/N) ";

// A table row and its separator; the cells are right-aligned in 12.
inline std::string Row(const std::string& x, const std::string& euler, const std::string& eulerCauchy,
                       const std::string& rungeKutta) {
    auto cell = [](const std::string& value) {
        return std::string(value.size() < 12 ? 12 - value.size() : 0, ' ') + value + "    |";
    };
    return "| " + x + " |" + cell(euler) + cell(eulerCauchy) + cell(rungeKutta) + "\r\n" + kSeparator;
}

// The header and rows of a = 0, b = 1, y0 = 0 and `m` steps: every
// approximation stays 0, and x runs through k/m (shown exactly for an m that
// divides 1000).
inline std::string ZeroTable(int m) {
    std::string table = kHeader;
    for (int k = 0; k <= m; ++k) {
        char x[16];
        std::snprintf(x, sizeof x, "%.3f", static_cast<double>(k) / m);
        table += Row(x, "0.000000", "0.000000", "0.000000");
    }
    return table;
}

}  // namespace end_to_end
