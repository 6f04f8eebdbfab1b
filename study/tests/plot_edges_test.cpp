// The pictures' scripts at the edges of their data: a solution that is zero
// everywhere, values beyond what gnuplot's doubles hold, the smallest error
// a double holds, errors all shown or none, and the style of each series.
#include <cfloat>
#include <cmath>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "study/plots.h"
#include "study/report.h"
#include "study/tests/plot_scripts.h"
#include "study/tests/run_study.h"

namespace {

using study_test::ScriptOf;
using study_test::StudyOf;

// The rows of a data block "$name << EOD ... EOD", each split at its blanks.
std::vector<std::vector<std::string>> Rows(const std::string& script, const std::string& name) {
    std::vector<std::vector<std::string>> rows;
    const std::string start = name + " << EOD\n";
    const std::size_t begin = script.find(start);
    if (begin == std::string::npos) return rows;
    std::istringstream lines(script.substr(begin + start.size(), script.find("EOD\n", begin + start.size()) - begin - start.size()));
    for (std::string line; std::getline(lines, line);) {
        std::istringstream words(line);
        std::vector<std::string> row;
        for (std::string word; words >> word;) row.push_back(word);
        rows.push_back(row);
    }
    return rows;
}

// The ends of every "set AXISrange [low:high]", in order: the solution's, then the errors'.
std::vector<std::pair<std::string, std::string>> RangeTexts(const std::string& script, const std::string& axis) {
    std::vector<std::pair<std::string, std::string>> ranges;
    const std::regex range("set " + axis + "range \\[([^:\\]]*):([^\\]]*)\\]");
    for (auto match = std::sregex_iterator(script.begin(), script.end(), range); match != std::sregex_iterator(); ++match) {
        ranges.emplace_back((*match)[1], (*match)[2]);
    }
    return ranges;
}

bool IsNumber(const std::string& text) { return text != "NaN" && std::isfinite(std::stold(text)); }

// With y0 = 0 every value is 0 and every error 0, which a log axis cannot
// show: the solution's axis reaches one either side of 0; the errors are
// gaps (no point, hollow or not), and the errors' axis is around the
// table's limit alone, on the positive side.
TEST(PlotEdges, ASolutionThatIsZeroEverywhere) {
    study::StudyRequest request;
    const study::StudyResult result = StudyOf({"0", "2", "0", "8", "16"}, request);
    for (const study::PictureKind kind : {study::PictureKind::Png, study::PictureKind::Text}) {
        const std::string script = ScriptOf(request, result, kind);
        const auto y = RangeTexts(script, "y");
        ASSERT_EQ(y.size(), 2u) << script;
        EXPECT_EQ(std::stold(y[0].first), -1);
        EXPECT_EQ(std::stold(y[0].second), 1);
        ASSERT_TRUE(IsNumber(y[1].first) && IsNumber(y[1].second)) << y[1].first << ":" << y[1].second;
        EXPECT_GT(std::stold(y[1].first), 0);
        EXPECT_LT(std::stold(y[1].first), 5e-5L);
        EXPECT_GT(std::stold(y[1].second), 5e-5L);
        const auto errors = Rows(script, "$errors");
        ASSERT_EQ(errors.size(), 2u);
        for (const auto& row : errors) {
            ASSERT_EQ(row.size(), 8u);
            for (std::size_t column = 1; column < 7; ++column) EXPECT_EQ(row[column], "NaN") << column;
            EXPECT_NEAR(static_cast<double>(std::stold(row[7])), 5e-5, 1e-18);
        }
        EXPECT_EQ(script.find("below the limit"), std::string::npos);
    }
}

// An error is drawn once: filled where the table shows it, hollow (in text
// lower case) where it is below the table's limit, never both; and the key
// names the hollow points only where there are some.
TEST(PlotEdges, AnErrorIsEitherShownOrBelowTheLimit) {
    const struct {
        std::vector<std::string> words;
        bool anyBelow;
    } cases[] = {
        {{"0", "2", "1", "8", "16", "32", "64"}, true},
        {{"0", "2", "1e6", "8", "16"}, false},
    };
    for (const auto& [words, anyBelow] : cases) {
        SCOPED_TRACE(words[2]);
        study::StudyRequest request;
        const study::StudyResult result = StudyOf(words, request);
        bool below = false;
        for (const study::Refinement& refinement : result.refinements) {
            for (const study::MethodError& error : refinement.errors) below = below || error.belowTable;
        }
        ASSERT_EQ(below, anyBelow);
        for (const study::PictureKind kind : {study::PictureKind::Png, study::PictureKind::Svg, study::PictureKind::Text}) {
            const std::string script = ScriptOf(request, result, kind);
            const auto errors = Rows(script, "$errors");
            ASSERT_EQ(errors.size(), result.refinements.size());
            for (std::size_t level = 0; level < errors.size(); ++level) {
                ASSERT_EQ(errors[level].size(), 8u);
                for (int method = 0; method < study::kMethodCount; ++method) {
                    const std::string& shown = errors[level][static_cast<std::size_t>(1 + method)];
                    const std::string& hollow = errors[level][static_cast<std::size_t>(4 + method)];
                    const bool isBelow = result.refinements[level].errors[method].belowTable;
                    EXPECT_EQ(shown != "NaN", !isBelow) << level << " " << method;
                    EXPECT_EQ(hollow != "NaN", isBelow) << level << " " << method;
                }
            }
            EXPECT_EQ(script.find("below the limit") != std::string::npos, anyBelow);
            EXPECT_EQ(std::regex_search(script, std::regex("\\$errors using [^ ]+:5 ")), anyBelow);
        }
    }
}

// Where the values grow beyond what a double holds (y(40) = e^800), the
// solution's axis still has two numbers for ends, and it reaches the
// largest value that a double holds among the exact solution's samples.
TEST(PlotEdges, ValuesBeyondDoublesLeaveTheSolutionsAxisFinite) {
    study::StudyRequest request;
    const study::StudyResult result = StudyOf({"0", "40", "1", "8"}, request);
    const std::string script = ScriptOf(request, result, study::PictureKind::Png);
    const auto y = RangeTexts(script, "y");
    ASSERT_FALSE(y.empty());
    ASSERT_TRUE(IsNumber(y[0].first) && IsNumber(y[0].second)) << y[0].first << ":" << y[0].second;
    // The samples are 0.1 apart: the last below the largest double is at x = 37.6.
    EXPECT_GT(std::stold(y[0].second), std::exp(37.6L * 37.6L / 2));
    EXPECT_LT(std::stold(y[0].second), static_cast<long double>(DBL_MAX));
    // A value beyond the largest double is a gap in the data, not a number
    // that gnuplot cannot hold: y(b) on the exact solution's curve is one.
    for (const char* block : {"$solution", "$exact"}) {
        const auto rows = Rows(script, block);
        ASSERT_FALSE(rows.empty()) << block;
        if (std::string(block) == "$exact") {
            EXPECT_EQ(rows.back().back(), "NaN");
        }
        for (const auto& row : rows) {
            for (const std::string& field : row) {
                EXPECT_TRUE(field == "NaN" || std::fabs(std::stold(field)) <= static_cast<long double>(DBL_MAX))
                    << block << " " << field;
            }
        }
    }
}

// The solution's axis holds every value of the table, also one below the
// exact solution's least: Euler's first step from a = -2 with h = 1 gives
// 1 + (-2)(1) = -1.
TEST(PlotEdges, TheSolutionsAxisHoldsEveryValueOfTheTable) {
    study::StudyRequest request;
    const study::StudyResult result = StudyOf({"-2", "2", "1", "4"}, request);
    const std::string script = ScriptOf(request, result, study::PictureKind::Png);
    const auto y = RangeTexts(script, "y");
    ASSERT_FALSE(y.empty());
    const long double low = std::stold(y[0].first), high = std::stold(y[0].second);
    const auto rows = Rows(script, "$solution");
    ASSERT_EQ(rows.size(), 5u);
    EXPECT_EQ(std::stold(rows[1][1]), -1);
    for (const auto& row : rows) {
        for (std::size_t column = 1; column < row.size(); ++column) {
            EXPECT_LT(low, std::stold(row[column])) << row[column];
            EXPECT_GT(high, std::stold(row[column])) << row[column];
        }
    }
}

// The smallest normal double is an error that a log axis can show.
TEST(PlotEdges, TheSmallestNormalDoubleIsStillDrawn) {
    study::StudyRequest request;
    const study::StudyResult result = study_test::MadeUpStudy({"0", "2", "1", "1", "2"}, request, [](int m, study::MethodError& error) {
        error.measured = true;
        error.error = m == 1 ? 1 : DBL_MIN;
        error.threshold = 5e-5L;
        error.belowTable = error.error < error.threshold;
    });
    const auto errors = Rows(ScriptOf(request, result, study::PictureKind::Png), "$errors");
    ASSERT_EQ(errors.size(), 2u);
    ASSERT_EQ(errors[1].size(), 8u);
    for (std::size_t column = 4; column < 7; ++column) {
        ASSERT_NE(errors[1][column], "NaN") << column;
        EXPECT_NEAR(static_cast<double>(std::stold(errors[1][column]) / DBL_MIN), 1, 1e-11) << column;
    }
}

// An error that was not measured is no point, whatever its value says.
TEST(PlotEdges, AnErrorNotMeasuredIsNotDrawn) {
    study::StudyRequest request;
    const study::StudyResult result = study_test::MadeUpStudy({"0", "2", "1", "1", "2"}, request, [](int m, study::MethodError& error) {
        error.measured = m == 1;
        error.error = m == 1 ? 0.5L : 1e-3L;
        error.threshold = 5e-5L;
    });
    const std::string script = ScriptOf(request, result, study::PictureKind::Png);
    const auto errors = Rows(script, "$errors");
    ASSERT_EQ(errors.size(), 2u);
    for (std::size_t column = 1; column < 8; ++column) {
        ASSERT_EQ(errors[1].size(), 8u);
        EXPECT_EQ(errors[1][column], "NaN") << column;
    }
    EXPECT_EQ(errors[0][1], "0.5");
    // Nor does a step with nothing measured reach the errors' axis, which
    // spans the error 0.5 and the table's limit 5e-5 alone.
    const auto ranges = RangeTexts(script, "y");
    ASSERT_EQ(ranges.size(), 2u) << script;
    ASSERT_TRUE(IsNumber(ranges[1].first) && IsNumber(ranges[1].second)) << ranges[1].first << ":" << ranges[1].second;
    EXPECT_GT(std::stold(ranges[1].first), 5e-7L);
    EXPECT_LT(std::stold(ranges[1].first), 5e-5L);
    EXPECT_GT(std::stold(ranges[1].second), 0.5L);
    EXPECT_LT(std::stold(ranges[1].second), 50.0L);
}

// The exact solution is the black, wider line in the PNG and the SVG, a
// colour that no method has; in text it is the line of gnuplot's first
// line type, "*".
TEST(PlotEdges, TheExactSolutionsLine) {
    study::StudyRequest request;
    const study::StudyResult result = StudyOf({"0", "2", "1", "8"}, request);
    const std::regex exact("plot \\$exact using 1:2 with lines ([^\n]*) title ");
    for (const study::PictureKind kind : {study::PictureKind::Png, study::PictureKind::Svg, study::PictureKind::Text}) {
        const std::string script = ScriptOf(request, result, kind);
        std::smatch found;
        ASSERT_TRUE(std::regex_search(script, found, exact)) << script;
        EXPECT_EQ(found[1], kind == study::PictureKind::Text ? "lt 1" : "lw 3 lc rgb '#000000'");
        const std::size_t black = script.find("'#000000'");
        EXPECT_EQ(black != std::string::npos, kind != study::PictureKind::Text);
        if (black != std::string::npos) {
            EXPECT_EQ(script.find("'#000000'", black + 1), std::string::npos);
        }
    }
}

}  // namespace
