// The shortest fields a row may have: an abscissa of one character between
// its two blanks, and cells of one character before their four blanks.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "study/table_reader.h"

namespace {

struct ShortRow {
    const char* line;
    bool isRow;
    std::vector<std::string> cells;
};

TEST(ShortestRow, OneCharacterInEachField) {
    const ShortRow cases[] = {
        {"| 5 |1    |2    |3    |", true, {"5", "1", "2", "3"}},
        {"| 5 |    1.000000    |    1.031250    |    1.031743    |", true, {"5", "1.000000", "1.031250", "1.031743"}},
        {"| 0.250 |1    |    1.031250    |3    |", true, {"0.250", "1", "1.031250", "3"}},
        // Without the blank on one side, or with no character, it is no row.
        {"|5 |1    |2    |3    |", false, {}},
        {"| 5|1    |2    |3    |", false, {}},
        {"| 5 |1   |2    |3    |", false, {}},
        {"| 5 |    |2    |3    |", false, {}},
    };
    for (const ShortRow& row : cases) {
        study::TableRow cells;
        ASSERT_EQ(study::SplitRow(row.line, cells), row.isRow) << row.line;
        if (!row.isRow) continue;
        EXPECT_EQ((std::vector<std::string>{cells.x, cells.euler, cells.eulerCauchy, cells.rungeKutta}), row.cells);
    }
}

}  // namespace
