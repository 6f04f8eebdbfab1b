#include "solution/table.h"

#include "console/failure.h"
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

void WriteTableRow(const Node& node) {
    WriteText("| ");
    WriteReal(node.x, 0, 3);
    WriteText(" |");
    WriteReal(node.yEuler, 12, 6);
    WriteText("    |");
    WriteReal(node.yEulerCauchy, 12, 6);
    WriteText("    |");
    WriteReal(node.yRungeKutta, 12, 6);
    WriteText("    |");
    WriteLineEnd();
    EndWriteStatement();
    IOCheck();
    WriteLineStatement(kSeparatorLine);
}
