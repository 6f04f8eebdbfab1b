#include "solution/table.h"

#include <cstring>

#include "console/io_error.h"
#include "console/number_format.h"
#include "console/text_output.h"
#include "dialogue/cp1251.h"
#include "dialogue/text_to_oem.h"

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
    char line[4 * kFormattedRealCapacity + 32];
    char* end = line;
    const auto put = [&end](std::string_view piece) {
        std::memcpy(end, piece.data(), piece.size());
        end += piece.size();
    };
    put("| ");
    end += FormatReal(node.x, 0, 3, end);
    put(" |");
    end += FormatReal(node.yEuler, 12, 6, end);
    put("    |");
    end += FormatReal(node.yEulerCauchy, 12, 6, end);
    put("    |");
    end += FormatReal(node.yRungeKutta, 12, 6, end);
    put("    |\r\n");  // the line end, as WriteLineEnd would add it
    WriteText(std::string_view(line, static_cast<std::size_t>(end - line)));
    EndWriteStatement();
    IOCheck();
    WriteLineStatement(kSeparatorLine);
}
