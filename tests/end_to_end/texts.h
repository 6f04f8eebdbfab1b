// The program's texts as a user sees them (UTF-8), for building expected
// transcripts.
#pragma once

#include <string>

namespace end_to_end {

inline const std::string kFirstLines = "Введите граничные точки:\r\na = ";
inline const std::string kAllPrompts = kFirstLines + "b = " + "Введите начальное значение функции:\r\n" +
                                       "y0 = y(a) = " + "Введите число значений функции на промежутке [a,b]:\r\n" +
                                       "m = ";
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

}  // namespace end_to_end
