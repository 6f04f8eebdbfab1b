// The table reader on every saved odecompare transcript, in UTF-8 and in code
// page 866: the rows come back with their cells as printed, table by table,
// and a table cut by a failure gives its rows and odecompare's report.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "study/failure_report.h"
#include "study/table_reader.h"
#include "study/tests/run_study.h"

namespace {

using study::ReadTables;
using study::Table;
using study::TableRow;

struct TranscriptCase {
    const char* name;
    std::vector<long> rowsPerTable;  // m + 1 rows for m > 0, one otherwise
    bool lastTableCut;               // odecompare failed inside it
    const char* failure;             // the report's kind, "" after a normal end
};

void PrintTo(const TranscriptCase& transcript, std::ostream* out) { *out << transcript.name; }

// Worked out from each transcript's answers: its m, and where it fails.
const TranscriptCase kTranscripts[] = {
    {"a_equals_b", {4}, false, ""},
    {"b_below_a", {5}, false, ""},
    {"blank_lines_before_answers", {5}, false, ""},
    {"control_bytes_as_blanks", {3}, false, ""},
    {"cr_inside_line", {5}, false, ""},
    {"crlf_line_ends", {5, 3}, false, ""},
    {"denormal_values", {4}, false, ""},
    {"end_of_input_after_b", {}, false, "EZeroDivide"},
    {"end_of_input_at_start", {}, false, "EInvalidOp"},
    {"eof_mark_at_repeat", {3}, false, ""},
    {"eof_mark_in_the_middle", {}, false, "EZeroDivide"},
    {"exponent_and_point_forms", {5}, false, ""},
    {"four_answers_on_one_line", {5}, false, ""},
    {"fraction_token_cut_at_64", {3}, false, ""},
    {"hex_0x", {17}, false, ""},
    {"hex_all_ones_is_minus_one", {1}, false, ""},
    {"hex_dollar", {17}, false, ""},
    {"hex_negative", {1}, false, ""},
    {"hex_x", {17}, false, ""},
    {"infinite_a", {1}, true, "EInvalidOp"},
    {"infinite_a_and_b", {}, false, "EInvalidOp"},
    {"infinite_b_m0", {1}, false, ""},
    {"input_without_final_line_end", {4}, false, ""},
    {"integer_token_cut_at_32", {}, false, "EZeroDivide"},
    {"invalid_a_abc", {}, false, "EInOutError"},
    {"invalid_a_comma", {}, false, "EInOutError"},
    {"invalid_a_minus_alone", {}, false, "EInOutError"},
    {"invalid_b_exponent_without_digits", {}, false, "EInOutError"},
    {"invalid_byte_in_token", {}, false, "EInOutError"},
    {"invalid_m_nine_hex_digits", {}, false, "EInOutError"},
    {"invalid_m_out_of_range", {}, false, "EInOutError"},
    {"invalid_m_real", {}, false, "EInOutError"},
    {"large_fixed_18_digits", {2}, false, ""},
    {"large_fixed_19_digits", {3}, false, ""},
    {"lone_point_and_negative_zero", {3}, false, ""},
    {"m0_equal_ends", {}, false, "EInvalidOp"},
    {"m0_zero_divide", {}, false, "EZeroDivide"},
    {"m1_single_step", {2}, false, ""},
    {"m4_table", {5}, false, ""},
    {"near_ten_to_36", {3}, false, ""},
    {"negative_infinite_a", {1}, true, "EInvalidOp"},
    {"negative_m", {1}, false, ""},
    {"negative_zero_a", {3}, false, ""},
    {"overflow_large_step", {1}, true, "EOverflow"},
    {"overflow_mid_table", {6}, true, "EOverflow"},
    {"overflow_while_reading", {}, false, "EOverflow"},
    {"real_token_cut_at_64", {3}, false, ""},
    {"repeat_blank_then_y", {3}, false, ""},
    {"repeat_cyrillic", {3}, false, ""},
    {"repeat_empty_line", {3}, false, ""},
    {"repeat_end_of_input", {3}, false, ""},
    {"repeat_lower_y", {3}, false, ""},
    {"repeat_yes", {2, 3}, false, ""},
    {"scientific_abscissa", {3}, false, ""},
    {"scientific_values", {5}, false, ""},
    {"symmetric_negative_zero_row", {11}, false, ""},
    {"tiny_negative_a", {3}, false, ""},
    {"two_problems", {3, 4}, false, ""},
    {"typical", {11}, false, ""},
    {"wide_cells", {3}, false, ""},
    {"y0_zero", {4}, false, ""},
    {"zero_with_huge_exponent", {2}, false, ""},
};

std::string Transcript(const std::string& name, const std::string& ending) {
    return study_test::ReadFile(std::string(TRANSCRIPTS) + "/" + name + ending);
}

std::string WithoutBlanks(const std::string& text) {
    std::string result;
    for (const char byte : text) {
        if (byte != ' ') result += byte;
    }
    return result;
}

// The row lines of an output, found without the reader: lines that begin
// with a bar and are none of the header's or separator's lines.
std::vector<std::string> RowLines(const std::string& output) {
    std::vector<std::string> rows;
    for (const std::string& line : study_test::Lines(output)) {
        if (line.empty() || line[0] != '|') continue;
        if (line.rfind("|-------|", 0) == 0 || line.rfind("|       |", 0) == 0 || line.rfind("|   X   |", 0) == 0) continue;
        rows.push_back(WithoutBlanks(line));
    }
    return rows;
}

class TranscriptTables : public testing::TestWithParam<TranscriptCase> {};

void ExpectTables(const TranscriptCase& expected, const std::string& output, const std::vector<Table>& tables) {
    ASSERT_EQ(tables.size(), expected.rowsPerTable.size());
    std::vector<std::string> readRows;
    for (std::size_t table = 0; table < tables.size(); ++table) {
        EXPECT_EQ(static_cast<long>(tables[table].rows.size()), expected.rowsPerTable[table]) << "table " << table;
        const bool cut = expected.lastTableCut && table + 1 == tables.size();
        EXPECT_EQ(tables[table].ended, !cut) << "table " << table;
        for (const TableRow& row : tables[table].rows) {
            // A cell as printed has no blank in it and loses only the blanks around it.
            for (const std::string* cell : {&row.x, &row.euler, &row.eulerCauchy, &row.rungeKutta}) {
                EXPECT_EQ(cell->find(' '), std::string::npos) << *cell;
            }
            readRows.push_back("|" + row.x + "|" + row.euler + "|" + row.eulerCauchy + "|" + row.rungeKutta + "|");
        }
    }
    EXPECT_EQ(readRows, RowLines(output));
}

TEST_P(TranscriptTables, Utf8) {
    const std::string output = Transcript(GetParam().name, ".utf8.out");
    ExpectTables(GetParam(), output, ReadTables(output));
}

TEST_P(TranscriptTables, CodePage866) {
    const std::string output = Transcript(GetParam().name, ".cp866.out");
    ExpectTables(GetParam(), output, ReadTables(output));
}

// Output arrives in pieces of any size: a byte at a time gives the same.
TEST_P(TranscriptTables, ByteByByte) {
    const std::string output = Transcript(GetParam().name, ".cp866.out");
    std::vector<Table> tables;
    study::TableReader reader([&tables](int table, long row, const TableRow& cells) {
        tables.resize(static_cast<std::size_t>(table) + 1);
        EXPECT_EQ(row, static_cast<long>(tables.back().rows.size()));
        tables.back().rows.push_back(cells);
    });
    for (const char byte : output) reader.Feed(std::string_view(&byte, 1));
    reader.Finish();
    tables.resize(static_cast<std::size_t>(reader.TablesStarted()));
    for (int table = 0; table < reader.TablesStarted(); ++table) tables[static_cast<std::size_t>(table)].ended = reader.TableEnded(table);
    ExpectTables(GetParam(), output, tables);
}

TEST_P(TranscriptTables, FailureReport) {
    const auto report = study::ReadFailureReport(Transcript(GetParam().name, ".err"));
    const std::string status = Transcript(GetParam().name, ".status");
    if (*GetParam().failure == '\0') {
        EXPECT_FALSE(report.has_value());
        EXPECT_EQ(status.substr(0, 1), "0");
        return;
    }
    ASSERT_TRUE(report.has_value());
    EXPECT_EQ(report->kind, GetParam().failure);
    EXPECT_EQ(status.substr(0, 1), "1");
}

INSTANTIATE_TEST_SUITE_P(Transcripts, TranscriptTables, testing::ValuesIn(kTranscripts),
                         [](const testing::TestParamInfo<TranscriptCase>& info) { return std::string(info.param.name); });

// The table of the method's own example, cell by cell.
TEST(TableReader, QuarterStepTable) {
    for (const char* ending : {".utf8.out", ".cp866.out"}) {
        const std::vector<Table> tables = ReadTables(Transcript("m4_table", ending));
        ASSERT_EQ(tables.size(), 1u);
        const std::vector<std::vector<std::string>> expected = {
            {"0.000", "1.000000", "1.000000", "1.000000"}, {"0.250", "1.000000", "1.031250", "1.031743"},
            {"0.500", "1.062500", "1.131958", "1.133148"}, {"0.750", "1.195313", "1.322092", "1.324782"},
            {"1.000", "1.419434", "1.642286", "1.648710"},
        };
        ASSERT_EQ(tables[0].rows.size(), expected.size());
        for (std::size_t row = 0; row < expected.size(); ++row) {
            const TableRow& cells = tables[0].rows[row];
            EXPECT_EQ((std::vector<std::string>{cells.x, cells.euler, cells.eulerCauchy, cells.rungeKutta}), expected[row]);
        }
    }
}

TEST(TableReader, TableCutByAFailure) {
    const std::vector<Table> tables = ReadTables(Transcript("overflow_mid_table", ".cp866.out"));
    ASSERT_EQ(tables.size(), 1u);
    EXPECT_FALSE(tables[0].ended);
    ASSERT_EQ(tables[0].rows.size(), 6u);
    EXPECT_EQ(tables[0].rows[5].x, "5.000");
    EXPECT_EQ(tables[0].rows[5].rungeKutta, "8.855E+4929");
    const auto report = study::ReadFailureReport(Transcript("overflow_mid_table", ".err"));
    ASSERT_TRUE(report.has_value());
    EXPECT_EQ(report->kind, "EOverflow");
    EXPECT_EQ(report->message, "Floating point overflow.");
}

// The reader on the output of the program itself, run now (the table's
// format is solution/table.h's): read in pieces as it comes.
struct ProgramCase {
    const char* name;
    const char* answers;
    long rows;
    bool ended;  // false: cut short by odecompare's failure
    const char* firstX;
    const char* lastX;
    const char* lastRungeKutta;
};

void PrintTo(const ProgramCase& run, std::ostream* out) { *out << run.name; }

class ProgramTables : public testing::TestWithParam<ProgramCase> {};

TEST_P(ProgramTables, RowsAsPrinted) {
    const ProgramCase& run = GetParam();
    const study_test::StudyRun program = study_test::RunProcess(
        {"/bin/sh", "-c", std::string("printf '") + run.answers + "' | exec \"$0\"", study_test::OdecomparePath()});
    long rows = 0;
    TableRow first, last;
    study::TableReader reader([&](int table, long row, const TableRow& cells) {
        EXPECT_EQ(table, 0);
        EXPECT_EQ(row, rows);
        if (rows++ == 0) first = cells;
        last = cells;
    });
    const std::string_view output = program.output;
    for (std::size_t at = 0; at < output.size(); at += 1000) reader.Feed(output.substr(at, 1000));
    reader.Finish();
    ASSERT_EQ(reader.TablesStarted(), 1);
    EXPECT_FALSE(reader.Malformed());
    EXPECT_EQ(reader.TableEnded(0), run.ended);
    EXPECT_EQ(program.status, run.ended ? 0 : 1);
    EXPECT_EQ(rows, run.rows);
    EXPECT_EQ(first.x, run.firstX);
    EXPECT_EQ(last.x, run.lastX);
    EXPECT_EQ(last.rungeKutta, run.lastRungeKutta);
}

// The Runge-Kutta values: the method's own example, the table cut where the
// values leave the 80-bit range (about 1.19e4932), and for the long tables
// y0 exp((b^2 - a^2) / 2) to six decimals, which h = 1/20000 leaves as it is.
// Downwards, the 20000 additions of h end a little below 0 (as the model in
// tests/model/ computes them), shown as -0.000.
const ProgramCase kProgramCases[] = {
    {"short", "0\\n1\\n1\\n4\\nN\\n", 5, true, "0.000", "1.000", "1.648710"},
    {"b_below_a", "1\\n0\\n1\\n4\\nN\\n", 5, true, "1.000", "0.000", "0.606532"},
    {"failing", "0\\n10\\n1e4925\\n10\\nN\\n", 6, false, "0.000", "5.000", "8.855E+4929"},
    {"long", "0\\n1\\n1\\n20000\\nN\\n", 20001, true, "0.000", "1.000", "1.648721"},
    {"long_b_below_a", "1\\n0\\n1\\n20000\\nN\\n", 20001, true, "1.000", "-0.000", "0.606531"},
};

INSTANTIATE_TEST_SUITE_P(Program, ProgramTables, testing::ValuesIn(kProgramCases),
                         [](const testing::TestParamInfo<ProgramCase>& info) { return std::string(info.param.name); });

struct RowCase {
    const char* line;
    bool isRow;
    const char* cells[4];
};

TEST(TableReader, RowShapes) {
    const RowCase cases[] = {
        {"| 0.250 |    1.000000    |    1.031250    |    1.031743    |", true, {"0.250", "1.000000", "1.031250", "1.031743"}},
        // Wide cells push the bars right; a scientific abscissa keeps its sign blank.
        {"| 11.250 |166664.250000    |1261362.882813    |22034963.031570    |", true,
         {"11.250", "166664.250000", "1261362.882813", "22034963.031570"}},
        {"|  2.0E+0036 |    0.000000    |    0.000000    |    0.000000    |", true,
         {"2.0E+0036", "0.000000", "0.000000", "0.000000"}},
        {"| +Inf |    1.000000    |    1.000000    |    1.000000    |", true, {"+Inf", "1.000000", "1.000000", "1.000000"}},
        // Header and separator lines, and rows broken off or with a bar too many.
        {"|-------|----------------|----------------|----------------|", false, {}},
        {"|       |                         Y                        |", false, {}},
        {"|       |  Metod Eilera  |  Metod E.-Koshi | Metod R.-Kutta |", false, {}},
        {"| 0.250 |    1.000000    |    1.031250    |    1.031743", false, {}},
        {"| 0.250 |    1.000000    |    1.031250    |    1.031743    |    1.0    |", false, {}},
        {"| 0.250 |    1.000000|    1.031250    |    1.031743    |", false, {}},
        // A row begins with its bar as well as ending with one.
        {"  0.250 |    1.000000    |    1.031250    |    1.031743    |", false, {}},
        {"|0.250|    1.000000    |    1.031250    |    1.031743    |", false, {}},
        {"|0.250 |    1.000000    |    1.031250    |    1.031743    |", false, {}},
        {"| 0.250|    1.000000    |    1.031250    |    1.031743    |", false, {}},
        // A value is printable ASCII without blanks: not a blank or a tab
        // inside it, a control byte or a byte beyond ASCII.
        {"| 0.250 |    1.0 0000    |    1.031250    |    1.031743    |", false, {}},
        {"| 0.250 |\t   1.000000    |    1.031250    |    1.031743    |", false, {}},
        {"| 0.250 |    1.000000    |    1.031250    |   1.03174\x7f    |", false, {}},
        // The ends of printable ASCII are still text of a value ('!' and '~').
        {"| !.250 |    1.000000    |    1.031250    |   1.03174~    |", true, {"!.250", "1.000000", "1.031250", "1.03174~"}},
        {"| 0.\x01\x35\x30 |    1.000000    |    1.031250    |    1.031743    |", false, {}},
        {"| 0.250 |    1.000000    |    \xd0\x9c.031250    |    1.031743    |", false, {}},
        // A field of blanks holds no value.
        {"|       |    1.000000    |    1.031250    |    1.031743    |", false, {}},
        {"| 0.250 |                |    1.031250    |    1.031743    |", false, {}},
    };
    for (const RowCase& row : cases) {
        TableRow cells;
        ASSERT_EQ(study::SplitRow(row.line, cells), row.isRow) << row.line;
        if (!row.isRow) continue;
        EXPECT_EQ((std::vector<std::string>{cells.x, cells.euler, cells.eulerCauchy, cells.rungeKutta}),
                  (std::vector<std::string>{row.cells[0], row.cells[1], row.cells[2], row.cells[3]}));
    }
}

// A header broken by a line in place of one of its lines, or by a line
// between two of them, starts no table, even where a separator and rows
// follow, and leaves the table before it as it was: here one cut short by a
// line out of place.  The reader goes on to the whole table after it.
TEST(TableReader, ABrokenHeaderStartsNoTable) {
    const std::vector<std::string> header = {
        "|-------|--------------------------------------------------|",
        "|       |                         Y                        |",
        "|   X   |----------------|----------------|----------------|",
        "|       |  Metod Eilera  |  Metod E.-Koshi | Metod R.-Kutta |",
        "|-------|----------------|----------------|----------------|",
    };
    const std::string& separator = header[4];
    const std::string row = "| 0.000 |    1.000000    |    1.000000    |    1.000000    |";
    const std::string question = "Repeat (Y/N) ";
    // The lines a header may be broken by: a row, and other text.
    const std::vector<std::string> breakers = {"| 0.500 |    1.062500    |    1.131958    |    1.133148    |",
                                               "a line of other text"};
    struct Broken {
        std::size_t at;  // the header line it breaks at
        bool inPlace;    // in place of that line, or before it
    };
    std::vector<Broken> cases;
    for (std::size_t at = 0; at < header.size(); ++at) cases.push_back({at, true});
    for (std::size_t at = 1; at < header.size(); ++at) cases.push_back({at, false});
    for (const std::string& breaker : breakers) {
        for (const Broken& broken : cases) {
            SCOPED_TRACE(breaker + (broken.inPlace ? " in place of header line " : " before header line ") +
                         std::to_string(broken.at));
            std::vector<std::string> lines = {"m = " + header[0]};
            lines.insert(lines.end(), header.begin() + 1, header.end());
            lines.insert(lines.end(), {row, separator, row, "a row's separator out of place"});
            std::vector<std::string> brokenHeader = header;
            if (broken.inPlace) brokenHeader[broken.at] = breaker;
            else brokenHeader.insert(brokenHeader.begin() + static_cast<long>(broken.at), breaker);
            brokenHeader.front() = "m = " + brokenHeader.front();
            lines.insert(lines.end(), brokenHeader.begin(), brokenHeader.end());
            lines.insert(lines.end(), {row, separator, question + "Y", "m = " + header[0]});
            lines.insert(lines.end(), header.begin() + 1, header.end());
            lines.insert(lines.end(), {row, separator, question});
            std::string output;
            for (const std::string& line : lines) output += line + "\r\n";

            const std::vector<Table> tables = ReadTables(output);
            ASSERT_EQ(tables.size(), 2u);
            EXPECT_EQ(tables[0].rows.size(), 2u);
            EXPECT_FALSE(tables[0].ended);
            EXPECT_EQ(tables[1].rows.size(), 1u);
            EXPECT_TRUE(tables[1].ended);
            study::TableReader reader([](int, long, const TableRow&) {});
            reader.Feed(output);
            reader.Finish();
            EXPECT_TRUE(reader.Malformed());
        }
    }
}

// A header's first line that ends a table, breaks off a header or takes a
// row's separator's place begins the next header all the same: no table is
// lost for want of a line between.
TEST(TableReader, AHeaderMayBeginOnTheLineThatEndsWhatCameBefore) {
    const std::string top = "|-------|--------------------------------------------------|";
    const std::string y = "|       |                         Y                        |";
    const std::string x = "|   X   |----------------|----------------|----------------|";
    const std::string titles = "|       |  Metod Eilera  |  Metod E.-Koshi | Metod R.-Kutta |";
    const std::string separator = "|-------|----------------|----------------|----------------|";
    const std::string row = "| 0.000 |    1.000000    |    1.000000    |    1.000000    |";
    const std::vector<std::string> table = {top, y, x, titles, separator, row, separator};
    const auto join = [](const std::vector<std::vector<std::string>>& parts) {
        std::string output;
        for (const auto& part : parts) {
            for (const std::string& line : part) output += line + "\r\n";
        }
        return output + "Repeat (Y/N) ";
    };
    const struct {
        const char* name;
        std::string output;
        std::vector<std::size_t> rows;
        std::vector<bool> ended;
    } cases[] = {
        {"a table right after a table", join({table, table}), {1, 1}, {true, true}},
        {"a header after the first line of another", join({{top}, table}), {1}, {true}},
        {"a header after two of another's lines", join({{top, y}, table}), {1}, {true}},
        {"a header after four of another's lines", join({{top, y, x, titles}, table}), {1}, {true}},
        {"a header in place of a row's separator", join({{top, y, x, titles, separator, row}, table}), {1, 1}, {false, true}},
    };
    for (const auto& reading : cases) {
        SCOPED_TRACE(reading.name);
        const std::vector<Table> tables = ReadTables(reading.output);
        ASSERT_EQ(tables.size(), reading.rows.size());
        for (std::size_t index = 0; index < tables.size(); ++index) {
            EXPECT_EQ(tables[index].rows.size(), reading.rows[index]) << index;
            EXPECT_EQ(tables[index].ended, reading.ended[index]) << index;
        }
    }
}

}  // namespace
