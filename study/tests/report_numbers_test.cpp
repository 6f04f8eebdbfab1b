// The companion's own numbers, to the last digit it shows, against
// expected_report.py, which works them out without it: from the independent
// model's tables, in 60-digit decimals.  The report of the built program
// (y(b), every m, h, error, mark and order, the summaries) and the pictures'
// script (the title's h, the steps' labels, the last node of the solution's
// data, the table's limit in the errors' data) for a table of studies:
// b < a, tiny and huge y0 (cells of 14 and more digits, in scientific
// notation, beyond range), marked errors, orders not given, m that do not
// double, --doublings.
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "study/command_line.h"
#include "study/plots.h"
#include "study/study.h"
#include "study/tests/run_study.h"

namespace {

struct NumbersCase {
    const char* name;
    std::vector<std::string> problem;  // a, b, y0
    std::vector<int> steps;
    int doublings = -1;  // given with --doublings: steps holds the first m only
};

const NumbersCase kCases[] = {
    {"doublings_0_1_2", {"0", "1", "2"}, {2, 4, 8}},
    {"b_below_a", {"2", "0", "1000"}, {8, 16, 32}},
    {"tiny_y0_every_error_marked", {"0", "2", "1e-30"}, {4, 8}},
    {"small_y0_some_marked", {"0", "2", "1e-3"}, {8, 16, 32}},
    {"huge_y0_scientific_cells", {"0", "2", "1e40"}, {8, 16, 32}},
    // The cells show 1.190E+4932, beyond the largest real: no error.
    {"cells_beyond_range", {"0", "1e-200", "1.1896e4932"}, {1, 2}},
    {"y0_1e20_cells_of_21_digits", {"0", "2", "1e20"}, {8, 16, 32}},
    {"y0_7e12_cells_of_14_digits", {"0", "1", "7e12"}, {16, 32}},
    // Euler-Cauchy above 10^13, Runge-Kutta below: cells of 14 and 13 digits.
    {"cells_of_13_and_14_digits_side_by_side", {"2", "0", "7.388e13"}, {8, 16}},
    {"single_m_no_order", {"0", "1", "1"}, {4}},
    {"steps_that_do_not_double", {"0.5", "1.5", "2000"}, {10, 15, 25}},
    {"negative_a_and_y0", {"-1", "0.5", "-3"}, {5, 7, 20}},
    {"far_from_zero", {"10", "10.5", "1"}, {100, 200}},
    {"with_doublings", {"-0.25", "1.75", "7.5"}, {4}, 3},
    // Of a table this long the picture keeps every second row, and the last.
    {"last_node_off_the_stride", {"0", "1", "3"}, {1001}},
};

void PrintTo(const NumbersCase& study, std::ostream* out) { *out << study.name; }

std::vector<std::string> Fields(const std::string& line) {
    std::vector<std::string> fields;
    std::istringstream words(line);
    for (std::string word; words >> word;) fields.push_back(word);
    return fields;
}

std::string Joined(const std::vector<std::string>& words) {
    std::string joined;
    for (const std::string& word : words) joined += (joined.empty() ? "" : " ") + word;
    return joined;
}

bool StartsWith(const std::string& text, const std::string& start) { return text.rfind(start, 0) == 0; }

std::vector<int> AllSteps(const NumbersCase& study) {
    std::vector<int> steps = study.steps;
    for (int doubling = 0; doubling < study.doublings; ++doubling) steps.push_back(2 * steps.back());
    return steps;
}

std::vector<std::string> CompanionArguments(const NumbersCase& study) {
    std::vector<std::string> arguments;
    if (study.doublings >= 0) arguments = {"--doublings", std::to_string(study.doublings)};
    arguments.insert(arguments.end(), study.problem.begin(), study.problem.end());
    for (const int m : study.steps) arguments.push_back(std::to_string(m));
    return arguments;
}

// The expected lines of expected_report.py, with their keys.
std::vector<std::string> Expected(const NumbersCase& study) {
    std::vector<std::string> words = {PYTHON_PROGRAM, EXPECTED_REPORT_SCRIPT};
    words.insert(words.end(), study.problem.begin(), study.problem.end());
    for (const int m : AllSteps(study)) words.push_back(std::to_string(m));
    const study_test::StudyRun run = study_test::RunProcess(words);
    EXPECT_EQ(run.status, 0) << run.error;
    return study_test::Lines(run.output);
}

std::vector<std::string> WithKey(const std::vector<std::string>& lines, const std::string& key) {
    std::vector<std::string> found;
    for (const std::string& line : lines) {
        if (StartsWith(line, key + " ")) found.push_back(line.substr(key.size() + 1));
    }
    return found;
}

// The same lines read from the report as the user sees it.
std::vector<std::string> ReportLines(const std::string& report) {
    const std::vector<std::string> lines = study_test::Lines(report);
    std::vector<std::string> read;
    const std::string exactStart = "Exact solution y(x) = y0*exp((x^2 - a^2)/2); at x = b, y(b) = ";
    bool inTable = false, inSummary = false;
    std::string summary;
    const auto endSummary = [&] {
        if (!summary.empty()) read.push_back("summary " + summary);
        summary.clear();
    };
    bool note = false, linear = false;
    for (const std::string& line : lines) {
        const std::vector<std::string> fields = Fields(line);
        if (StartsWith(line, exactStart)) read.push_back("exact " + line.substr(exactStart.size()));
        if (StartsWith(line, "Order: log2(")) read.push_back("order-rule doubling");
        if (StartsWith(line, "Order: log(e1/e2)")) read.push_back("order-rule ratio");
        if (StartsWith(line, "* below what the table can show")) note = true;
        if (StartsWith(line, "The problem is linear")) {
            linear = true;
            inSummary = false;
            endSummary();
        }
        if (inTable && fields.empty()) inTable = false;
        if (inTable) read.push_back("row " + Joined(fields));
        if (Joined(fields) == "m h error order error order error order") inTable = true;
        if (inSummary) {
            if (StartsWith(line, "  ") && !StartsWith(line, "   ")) endSummary();
            if (!summary.empty()) summary += ' ';
            summary += Joined(fields);
        }
        if (StartsWith(line, "Last order the table shows")) {
            read.push_back(std::string("note ") + (note ? "yes" : "no"));
            inSummary = true;
        }
    }
    endSummary();
    read.push_back(std::string("linear ") + (linear ? "yes" : "no"));
    return read;
}

// gnuplot's single-quoted string from `at` on, unquoted.
std::string QuotedAt(const std::string& script, std::size_t at) {
    std::string text;
    for (++at; at < script.size(); ++at) {
        if (script[at] == '\'') {
            if (at + 1 < script.size() && script[at + 1] == '\'') {
                text += '\'';
                ++at;
                continue;
            }
            break;
        }
        text += script[at];
    }
    return text;
}

std::string FirstTitle(const std::string& script) {
    const std::size_t at = script.find("set title '");
    return at == std::string::npos ? "" : QuotedAt(script, at + 10);
}

// The labels of "set xtics ('0.25' 0.25, '0.125' 0.125)".
std::string StepLabels(const std::string& script) {
    const std::size_t start = script.find("set xtics (");
    if (start == std::string::npos) return "";
    const std::size_t end = script.find(")\n", start);
    std::vector<std::string> labels;
    for (std::size_t at = script.find('\'', start); at < end; at = script.find('\'', script.find('\'', at + 1) + 1)) {
        labels.push_back(QuotedAt(script, at));
    }
    return Joined(labels);
}

// The last line of the solution's data.
std::string LastNode(const std::string& script) {
    const std::size_t start = script.find("$solution << EOD\n");
    if (start == std::string::npos) return "";
    const std::size_t end = script.find("EOD\n", start + 17);
    const std::size_t last = script.rfind('\n', end - 2);
    return Joined(Fields(script.substr(last + 1, end - last - 1)));
}

// The last column of the errors' data, the table's limit, for every m.
std::string ErrorLimits(const std::string& script) {
    const std::size_t start = script.find("$errors << EOD\n");
    if (start == std::string::npos) return "";
    std::istringstream lines(script.substr(start + 15, script.find("EOD\n", start + 15) - start - 15));
    std::vector<std::string> limits;
    for (std::string line; std::getline(lines, line);) {
        const std::vector<std::string> fields = Fields(line);
        if (!fields.empty()) limits.push_back(fields.back());
    }
    return Joined(limits);
}

class ReportNumbers : public testing::TestWithParam<NumbersCase> {};

TEST_P(ReportNumbers, AgreeToTheLastDigitShown) {
    if (std::string(PYTHON_PROGRAM).empty()) {
        if (study_test::InContinuousIntegration()) FAIL() << "no Python in CI for the independent computation";
        GTEST_SKIP() << "no Python here for the independent computation";
    }
    const NumbersCase& study = GetParam();
    const std::vector<std::string> expected = Expected(study);
    ASSERT_FALSE(expected.empty());

    std::vector<std::string> arguments = {"--no-plot", "--program", study_test::OdecomparePath()};
    const std::vector<std::string> words = CompanionArguments(study);
    arguments.insert(arguments.end(), words.begin(), words.end());
    const study_test::StudyRun run = study_test::RunStudyProgram(arguments);
    ASSERT_EQ(run.status, 0) << run.error;
    const std::vector<std::string> read = ReportLines(run.output);
    std::vector<std::string> wanted;
    for (const std::string& line : expected) {
        if (!StartsWith(line, "title ") && !StartsWith(line, "tics ") && !StartsWith(line, "last ") &&
            !StartsWith(line, "limits ")) {
            wanted.push_back(line);
        }
    }
    EXPECT_EQ(read, wanted) << run.output;

    // The pictures of the same study.
    study::StudyRequest request;
    std::string problem;
    ASSERT_TRUE(study::ParseCommandLine(words, request, problem)) << problem;
    study::StudyResult result;
    ASSERT_TRUE(study::RunStudy(request, study_test::OdecomparePath(), result, problem)) << problem;
    const std::string script = study::GnuplotScript(request, result, study::PictureSetup{});
    const std::string title = WithKey(expected, "title").at(0);
    EXPECT_EQ(FirstTitle(script), title);
    // The same with room to say more in PNG and SVG.
    study::PictureSetup svg;
    svg.kind = study::PictureKind::Svg;
    const std::size_t step = title.rfind(", h = ");
    EXPECT_EQ(FirstTitle(study::GnuplotScript(request, result, svg)),
              title.substr(0, step) + " (h = " + title.substr(step + 6) + "): the three methods and the exact solution");
    const std::vector<std::string> tics = WithKey(expected, "tics");
    if (!tics.empty()) {
        EXPECT_EQ(StepLabels(script), tics[0]);
    }
    EXPECT_EQ(LastNode(script), WithKey(expected, "last").at(0)) << script.substr(0, script.find("$exact"));
    EXPECT_EQ(ErrorLimits(script), WithKey(expected, "limits").at(0)) << script;
}

INSTANTIATE_TEST_SUITE_P(Studies, ReportNumbers, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<NumbersCase>& info) { return std::string(info.param.name); });

}  // namespace
