// The report's table of errors and orders keeps its columns apart for every
// m up to 2^31 - 1 and every h: each row is parsed back by whitespace, and
// its fields are the values it was given, to the digits shown.
#include <algorithm>
#include <optional>
#include <cmath>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "study/command_line.h"
#include "study/report.h"
#include "study/tests/run_study.h"

namespace {

// Splitting at runs of whitespace ignores the padding, so two columns that run together come out
// as one field too few, which the size check in the test notices.
std::vector<std::string> Fields(const std::string& line) {
    std::vector<std::string> fields;
    std::istringstream words(line);
    for (std::string word; words >> word;) fields.push_back(word);
    return fields;
}

// Where each field ends in the line.
std::vector<std::size_t> FieldEnds(const std::string& line) {
    // An end is the position just past a field's last character: "  8  0.25" gives 3 and 9. These
    // positions show alignment, which Fields throws away.
    std::vector<std::size_t> ends;
    for (std::size_t at = 0; at < line.size(); ++at) {
        if (line[at] != ' ' && (at + 1 == line.size() || line[at + 1] == ' ')) ends.push_back(at + 1);
    }
    return ends;
}

// The end points stay text because a request carries them both as typed and as numbers. The steps
// must increase: two equal neighbours would make the divisor of the order, log 1, zero.
struct TableCase {
    std::string name;
    std::string a, b;
    std::vector<int> steps;
};

// Errors like a method of order p, C h^p with C chosen for each method, the
// smallest below the table's limit and, for one m, one that is not measured.
std::vector<study::Refinement> Refinements(const TableCase& table, long double a, long double b) {
    std::vector<study::Refinement> refinements;
    const long double constants[study::kMethodCount] = {3.5L, 0.75L, 0.0125L};
    for (std::size_t level = 0; level < table.steps.size(); ++level) {
        study::Refinement refinement;
        refinement.m = table.steps[level];
        // The step is negative when b < a. The error therefore takes its absolute value, as an odd
        // power of a negative step would give a negative error and no usable logarithm.
        refinement.h = (b - a) / refinement.m;
        for (int method = 0; method < study::kMethodCount; ++method) {
            study::MethodError& error = refinement.errors[method];
            // The third row lacks this method's error, so neither that row nor the one after it
            // can have an order for it.
            error.measured = !(level == 2 && method == study::kEulerCauchy);
            error.error = constants[method] * std::pow(std::fabs(refinement.h), study::TheoreticalOrder(method));
            error.threshold = 5e-5L;
            error.belowTable = error.error < error.threshold;
            if (level == 0) continue;
            const study::MethodError& coarser = refinements.back().errors[method];
            // An order needs two measured errors that the table can show. Otherwise it stays
            // unset, and the report must print "-".
            if (!coarser.measured || !error.measured || coarser.belowTable || error.belowTable) continue;
            // As the errors are exactly C h^p, this gives back p: from m = 8 to 16 with p = 2 the
            // errors' ratio is 4, and log 4 / log 2 = 2. The cast keeps the fraction of ratios
            // such as 10 / 3.
            refinement.orders[method] = std::log(coarser.error / error.error) /
                                        std::log(static_cast<long double>(refinement.m) / refinements.back().m);
        }
        refinements.push_back(refinement);
    }
    return refinements;
}

// The tolerance is relative because the values span many powers of ten. A field that does not
// begin with a number makes stold throw, which fails the test.
void ExpectClose(const std::string& field, long double value, long double relative) {
    const long double read = std::stold(field);
    EXPECT_LE(std::fabs(read - value), relative * std::fabs(value)) << field << " for " << static_cast<double>(value);
}

TEST(ReportTable, ColumnsStayApartAndShowTheirValues) {
    std::vector<int> doublings;
    // The counter is wider than int because the last doubling goes from 2^30 to 2^31, which int
    // cannot hold.
    for (long long m = 8; m <= 2147483647; m *= 2) doublings.push_back(static_cast<int>(m));
    doublings.push_back(2147483647);
    const TableCase cases[] = {
        {"doublings of 8, then 2^31 - 1", "0", "2", doublings},
        {"the same for b < a: negative steps", "2", "0", doublings},
        {"steps that do not double", "-0.001", "1000", {1, 3, 10, 1000, 99999, 123456789, 2147483647}},
        {"steps of 1e30 and more", "0", "1e30", {1, 7, 2147483647}},
    };
    for (const TableCase& table : cases) {
        SCOPED_TRACE(table.name);
        study::StudyRequest request;
        request.a = table.a;
        request.b = table.b;
        request.y0 = "1";
        request.aValue = std::stold(table.a);
        request.bValue = std::stold(table.b);
        request.y0Value = 1;
        request.stepCounts = table.steps;
        const std::vector<study::Refinement> refinements = Refinements(table, request.aValue, request.bValue);
        const std::vector<std::string> lines = study_test::Lines(study::FormatReport(request, refinements));
        // The title line, then one row for each m.
        std::size_t first = 0;
        // The title is found by its words, whatever text precedes it. Without a match, first
        // reaches lines.size() and the assertion below stops the test before any row is indexed.
        while (first < lines.size() && Fields(lines[first]) != std::vector<std::string>{"m", "h", "error", "order", "error",
                                                                                        "order", "error", "order"}) {
            ++first;
        }
        ASSERT_LT(first + refinements.size(), lines.size());
        for (std::size_t level = 0; level < refinements.size(); ++level) {
            const study::Refinement& refinement = refinements[level];
            const std::string& line = lines[first + 1 + level];
            const std::vector<std::string> fields = Fields(line);
            SCOPED_TRACE(line);
            // The first row has m, h and three errors; later rows add an order after each error,
            // which makes 2 + 2 * 3 = 8.
            ASSERT_EQ(fields.size(), level == 0 ? 5u : 8u);
            EXPECT_EQ(fields[0], std::to_string(refinement.m));
            ExpectClose(fields[1], refinement.h, 5e-6L);
            for (int method = 0; method < study::kMethodCount; ++method) {
                const study::MethodError& error = refinement.errors[method];
                // Errors are fields 2, 3 and 4 in the first row, and 2, 4 and 6 in the others,
                // where the orders sit between them.
                const std::string& shown = fields[2 + (level == 0 ? method : 2 * method)];
                if (!error.measured) {
                    EXPECT_EQ(shown, "n/a");
                } else {
                    EXPECT_EQ(shown.ends_with('*'), error.belowTable) << shown;
                    // The star is no part of the number. Rounding to four digits, as in 1.391e-04,
                    // moves a value by at most 5e-4 of itself.
                    ExpectClose(shown.substr(0, shown.size() - (error.belowTable ? 1 : 0)), error.error, 5e-4L);
                }
                if (level == 0) continue;
                const std::string& order = fields[3 + 2 * method];
                if (refinement.orders[method]) ExpectClose(order, *refinement.orders[method], 2e-3L);
                else EXPECT_EQ(order, "-");
            }
            // Right-aligned m and h end in the same column in every row.
            const std::string& previous = lines[first + level];
            // The line before the first row is the title, whose fields need not end where the
            // numbers do.
            if (level > 0) {
                EXPECT_EQ(FieldEnds(line)[0], FieldEnds(previous)[0]);
                EXPECT_EQ(FieldEnds(line)[1], FieldEnds(previous)[1]);
            }
        }
    }
}

// The summary's long lists of m wrap greedily within 79 columns, each
// further line indented as far as the first line's text.
TEST(ReportSummary, LongListsWrapWithinEightyColumns) {
    study::StudyRequest request;
    std::string problem;
    ASSERT_TRUE(study::ParseCommandLine({"0", "1", "1e-30", "1"}, request, problem)) << problem;
    request.stepCounts.clear();
    std::vector<study::Refinement> refinements;
    for (int m = 1000000; m < 1000000 + 60 * 7; m += 7) {
        request.stepCounts.push_back(m);
        study::Refinement refinement;
        refinement.m = m;
        refinement.h = 1.0L / m;
        for (int method = 0; method < study::kMethodCount; ++method) {
            study::MethodError& error = refinement.errors[method];
            // Euler-Cauchy's cannot be measured, the others are below the table.
            error.measured = method != study::kEulerCauchy;
            error.error = 1e-30L;
            error.threshold = 5e-5L;
            error.belowTable = error.measured;
        }
        refinements.push_back(refinement);
    }
    const std::vector<std::string> lines = study_test::Lines(study::FormatReport(request, refinements));
    std::size_t first = 0;
    while (first < lines.size() && !lines[first].starts_with("  Euler:")) ++first;
    ASSERT_LT(first, lines.size());
    const std::size_t indent = lines[first].find_first_not_of(' ', 8);  // after "  Euler:"
    std::size_t continued = 0;
    for (std::size_t line = first; line + 1 < lines.size() && !lines[line + 1].starts_with("The problem"); ++line) {
        const std::string& next = lines[line + 1];
        SCOPED_TRACE(lines[line]);
        EXPECT_LE(lines[line].size(), 79u);
        if (next.starts_with("  ") && next[2] != ' ') continue;  // the next method's line
        ++continued;
        ASSERT_EQ(next.find_first_not_of(' '), indent) << next;
        // A clause begins a line of its own; within one, the next line's
        // first word would not have fitted on this line.
        const std::string_view rest = std::string_view(next).substr(indent);
        if (rest.starts_with("at m = ") || rest.starts_with("so the table")) continue;
        const std::size_t word = rest.find(' ') == std::string_view::npos ? rest.size() : rest.find(' ');
        EXPECT_GT(lines[line].size() + 1 + word, 79u) << next;
    }
    EXPECT_GT(continued, 12u);
}

// A field of a line: where it starts and where it ends.
struct Field {
    std::string text;
    std::size_t start = 0, end = 0;
};

std::vector<Field> FieldsAt(const std::string& line) {
    std::vector<Field> fields;
    for (std::size_t at = line.find_first_not_of(' '); at != std::string::npos; at = line.find_first_not_of(' ', at)) {
        const std::size_t end = std::min(line.find(' ', at), line.size());
        fields.push_back({line.substr(at, end - at), at, end});
        at = end;
    }
    return fields;
}

// Every column of the table lines up with its title, however narrow its
// values: m, h and the orders end where their titles end, each error starts
// where its title starts, under the method's name.  Also where a method's
// errors are all "n/a", narrower than its name.
TEST(ReportTable, EachColumnLinesUpWithItsTitle) {
    const struct {
        TableCase table;
        bool measured;
        long double order;  // every order shown, when not 0: wider than its title
    } cases[] = {
        {{"errors of every size", "0", "2", {8, 16, 1000, 2147483647}}, true, 0},
        {{"no error measured", "0", "2", {8, 16, 32}}, false, 0},
        {{"negative orders", "0", "2", {8, 16, 32}}, true, -12.345L},
        {{"orders of a hundred", "0", "2", {8, 16, 32}}, true, 123.456L},
    };
    for (const auto& [table, measured, order] : cases) {
        SCOPED_TRACE(table.name);
        study::StudyRequest request;
        request.a = table.a;
        request.b = table.b;
        request.y0 = "1";
        request.aValue = std::stold(table.a);
        request.bValue = std::stold(table.b);
        request.y0Value = 1;
        request.stepCounts = table.steps;
        std::vector<study::Refinement> refinements = Refinements(table, request.aValue, request.bValue);
        if (!measured) {
            for (study::Refinement& refinement : refinements) {
                for (int method = 0; method < study::kMethodCount; ++method) {
                    refinement.errors[method] = study::MethodError{};
                    refinement.orders[method].reset();
                }
            }
        }
        if (order != 0) {
            for (study::Refinement& refinement : refinements) {
                for (std::optional<long double>& shown : refinement.orders) {
                    if (shown) shown = order;
                }
            }
        }
        const std::vector<std::string> lines = study_test::Lines(study::FormatReport(request, refinements));
        std::size_t first = 0;
        while (first < lines.size() && Fields(lines[first]) != std::vector<std::string>{"m", "h", "error", "order", "error",
                                                                                        "order", "error", "order"}) {
            ++first;
        }
        ASSERT_LT(first + refinements.size(), lines.size());
        ASSERT_GT(first, 0u);
        const std::vector<Field> titles = FieldsAt(lines[first]);
        const std::vector<Field> names = FieldsAt(lines[first - 1]);
        ASSERT_EQ(names.size(), 3u) << lines[first - 1];
        for (int method = 0; method < study::kMethodCount; ++method) {
            EXPECT_EQ(names[method].text, study::MethodName(method));
            EXPECT_EQ(names[method].start, titles[2 + 2 * method].start) << names[method].text;
        }
        for (std::size_t level = 0; level < refinements.size(); ++level) {
            const std::string& line = lines[first + 1 + level];
            SCOPED_TRACE(line);
            const std::vector<Field> fields = FieldsAt(line);
            ASSERT_EQ(fields.size(), level == 0 ? 5u : 8u);
            EXPECT_EQ(fields[0].end, titles[0].end);
            EXPECT_EQ(fields[1].end, titles[1].end);
            for (int method = 0; method < study::kMethodCount; ++method) {
                const Field& error = fields[2 + (level == 0 ? method : 2 * method)];
                EXPECT_EQ(error.start, titles[2 + 2 * method].start) << error.text;
                if (!measured) {
                    EXPECT_EQ(error.text, "n/a");
                }
                if (level == 0) continue;
                EXPECT_EQ(fields[3 + 2 * method].end, titles[3 + 2 * method].end) << fields[3 + 2 * method].text;
            }
        }
    }
}

}  // namespace

namespace {

// The report says how an order is reckoned: log2 of the ratio where every m
// doubles the one before it, the general form where any does not, the
// first or the last pair alike.
TEST(ReportText, TheOrderIsExplainedAsTheStepsGo) {
    const struct {
        std::vector<int> steps;
        bool doubling;
    } cases[] = {
        {{8}, true},
        {{8, 16, 32}, true},
        {{3, 8, 16}, false},
        {{8, 16, 33}, false},
        {{8, 17}, false},
    };
    for (const auto& [steps, doubling] : cases) {
        SCOPED_TRACE(steps.front());
        SCOPED_TRACE(steps.back());
        study::StudyRequest request;
        std::string problem;
        std::vector<std::string> words = {"0", "1", "1"};
        for (const int m : steps) words.push_back(std::to_string(m));
        ASSERT_TRUE(study::ParseCommandLine(words, request, problem)) << problem;
        std::vector<study::Refinement> refinements;
        for (const int m : steps) {
            study::Refinement refinement;
            refinement.m = m;
            refinement.h = 1.0L / m;
            refinements.push_back(refinement);
        }
        const std::string report = study::FormatReport(request, refinements);
        EXPECT_EQ(report.find("Order: log2(error at the m above / error at this m), as m doubles.") != std::string::npos,
                  doubling)
            << report;
        EXPECT_EQ(report.find("m does not always double, so this stands for log2(e(m)/e(2m)).") != std::string::npos,
                  !doubling)
            << report;
    }
}

}  // namespace
