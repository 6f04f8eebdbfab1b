// Reads odecompare's comparison tables out of its standard output.
//
// The table's format is odecompare's own, declared in solution/table.h; this
// reader follows it.
//
// The output is the dialogue's prompts, then for every problem a table: five
// header lines, then rows, each followed by a separator line, then the
// repeat question.  Every line ends with CR LF.  The prompts and the fourth
// header line (the method titles) are in the charset of odecompare's locale,
// so nothing here looks at their bytes: the header is known by the ASCII
// border lines around the titles line, which is taken by its position and
// its outer bars only.  The first border line follows the prompt "m = " on
// the same line, so it is recognised at the end of a line.
//
// A row is "| x |" and three cells, each ended by four blanks and a bar; a
// cell is right-aligned in twelve characters but a wider number pushes the
// rest of the row to the right, so the cells are found by the bars, never by
// columns.  A table ends at the first line after a separator that is not a
// row (the repeat question); output that stops right after a separator is a
// table cut short (odecompare failed in the middle of it).
//
// The reader takes the output in pieces as they arrive, so that a long table
// is never held in memory.  A line is never held longer than kLongestLine
// either: odecompare's lines are all under 200 bytes, so a longer one is not
// its output, and the reader stops there.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace study {

constexpr std::size_t kLongestLine = 4096;

// The four cells of a row as printed, without the blanks around them.
struct TableRow {
    std::string x;
    std::string euler;
    std::string eulerCauchy;
    std::string rungeKutta;
};

class TableReader {
public:
    // Called for every row: the table's number and the row's, both from 0.
    using RowHandler = std::function<void(int table, long row, const TableRow& cells)>;

    explicit TableReader(RowHandler onRow);

    void Feed(std::string_view bytes);
    // The end of the output: a last line without a line end is read too.
    void Finish();

    // Tables whose header has been read.
    int TablesStarted() const { return static_cast<int>(ended_.size()); }
    // Whether a table ended with text after it (the repeat question) rather
    // than with the end of the output or a line out of place.
    bool TableEnded(int table) const { return ended_[static_cast<std::size_t>(table)]; }
    // A line inside a table that is neither a row nor the separator after one.
    bool Malformed() const { return malformed_; }
    // A line longer than kLongestLine came: nothing after it is read.
    bool Overlong() const { return overlong_; }
    // The first bytes of that line.
    const std::string& OverlongStart() const { return pending_; }

private:
    enum class Expect { TopBorder, YLine, XLine, TitlesLine, HeaderSeparator, RowOrEnd, RowSeparator };

    void ReadLine(std::string_view line);

    RowHandler onRow_;
    std::string pending_;  // the part of a line that has come so far
    Expect expect_ = Expect::TopBorder;
    std::vector<bool> ended_;  // one for every table started
    long rowsInTable_ = 0;
    bool malformed_ = false;
    bool overlong_ = false;
};

// A whole table as the reader gives it back.
struct Table {
    std::vector<TableRow> rows;
    bool ended = false;  // false: cut short by the end of the output
};

// Every table of a complete output.
std::vector<Table> ReadTables(std::string_view output);

// Splits a row line into its cells; false when the line is not a row.
bool SplitRow(std::string_view line, TableRow& cells);

}  // namespace study
