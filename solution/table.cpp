/*
 * Writes the table as text, with no state kept between calls. The heading goes out line by line,
 * and just the methods' titles need conversion from code page 1251. A row is assembled in a local
 * buffer through a moving end pointer, written as one statement and checked before its separator
 * follows.
 */
#include "solution/table.h"

#include <cstring>

#include "charset/cp1251.h"
#include "charset/text_to_oem.h"
#include "console/number_format.h"
#include "console/statements.h"
#include "solution/problem.h"

namespace {

constexpr std::string_view kTopLine = "|-------|--------------------------------------------------|";
constexpr std::string_view kHeadingLine = "|       |                         Y                        |";
constexpr std::string_view kColumnsLine = "|   X   |----------------|----------------|----------------|";
constexpr auto kMethodsLine = Cp1251(u8"|       |  Метод Эйлера  |  Метод Э.-Коши | Метод Р.-Кутта |");
constexpr std::string_view kSeparatorLine = "|-------|----------------|----------------|----------------|";

}  // namespace

void WriteTableHeader() {
    WriteLineStatement(kTopLine);
    WriteLineStatement(kHeadingLine);
    WriteLineStatement(kColumnsLine);
    WriteLineStatement(TextToOem(kMethodsLine.View()));
    WriteLineStatement(kSeparatorLine);
}

// The row is one write statement; it is made whole first, so that it
// reaches the output buffer in one piece.
void WriteTableRow(const Node& node) {
    // The fixed pieces take 2 + 2 + 3 * 5 + 2 = 21 bytes, within the 32 spare.
    char line[4 * kFormattedRealCapacity + 32];
    char* end = line;
    const auto put = [&end](std::string_view piece) {
        std::memcpy(end, piece.data(), piece.size());
        end += piece.size();
    };
    // Formats straight into the line and advances by the length returned, so a wide number moves
    // the bar; 1.0625 gives 4 blanks, 1.062500, 4 blanks and the bar.
    const auto putCell = [&end, &put](Real value) {
        end += FormatReal(value, kMethodCellWidth, kMethodDecimals, end);
        put("    |");
    };
    put("| ");
    end += FormatReal(node.x, kAbscissaWidth, kAbscissaDecimals, end);
    put(" |");
    putCell(node.yEuler);
    putCell(node.yEulerCauchy);
    putCell(node.yRungeKutta);
    put("\r\n");  // the line end, as WriteLineEnd would add it
    WriteText(std::string_view(line, static_cast<std::size_t>(end - line)));
    EndWriteStatement();
    IOCheck();
    WriteLineStatement(kSeparatorLine);
}
