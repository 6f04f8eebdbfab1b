// The reader takes a line ended by LF alone as it takes one ended by CR LF,
// and a titles line must hold something between its outer bars.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "study/table_reader.h"

namespace {

const std::vector<std::string> kHeader = {
    "m = |-------|--------------------------------------------------|",
    "|       |                         Y                        |",
    "|   X   |----------------|----------------|----------------|",
    "|       | Euler          | Euler-Cauchy   | Runge-Kutta    |",
    "|-------|----------------|----------------|----------------|",
};
const std::string kSeparator = "|-------|----------------|----------------|----------------|";
const std::vector<std::string> kRows = {
    "| 0.000 |    1.000000    |    1.000000    |    1.000000    |",
    "| 0.500 |    1.000000    |    1.125000    |    1.133138    |",
};

std::string Output(const std::vector<std::string>& header, const std::string& lineEnd) {
    std::string output = "a = b = y0 = ";
    for (const std::string& line : header) output += line + lineEnd;
    for (const std::string& row : kRows) output += row + lineEnd + kSeparator + lineEnd;
    return output + "(Y/N) ";
}

TEST(HeaderAndLineEnds, LinesEndedByLfAloneOrByCrLf) {
    for (const char* lineEnd : {"\r\n", "\n"}) {
        SCOPED_TRACE(lineEnd[0] == '\r' ? "CR LF" : "LF");
        const std::vector<study::Table> tables = study::ReadTables(Output(kHeader, lineEnd));
        ASSERT_EQ(tables.size(), 1u);
        EXPECT_TRUE(tables[0].ended);
        ASSERT_EQ(tables[0].rows.size(), 2u);
        EXPECT_EQ(tables[0].rows[1].x, "0.500");
        EXPECT_EQ(tables[0].rows[1].rungeKutta, "1.133138");
    }
    // Empty lines between tables, in either form, are no row and no header.
    const std::vector<study::Table> tables = study::ReadTables("\n\r\n" + Output(kHeader, "\n") + "\n\n");
    ASSERT_EQ(tables.size(), 1u);
    EXPECT_EQ(tables[0].rows.size(), 2u);
}

TEST(HeaderAndLineEnds, ATitlesLineWithNothingBetweenItsBarsStartsNoTable) {
    std::vector<std::string> header = kHeader;
    header[3] = "|       |";
    EXPECT_TRUE(study::ReadTables(Output(header, "\r\n")).empty());
    header[3] = "|       | |";
    EXPECT_EQ(study::ReadTables(Output(header, "\r\n")).size(), 1u);
}

}  // namespace
