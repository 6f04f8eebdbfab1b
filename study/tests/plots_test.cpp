// The gnuplot script of the pictures: the axes span the data with a margin
// (less than a decade on log axes), the reference lines run only across the
// steps of the data, log axes are marked as powers of ten, and the h axis
// says it shows |h|.
#include <cctype>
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

using study_test::StudyOf;

struct Range {
    long double low = 0, high = 0;
};

// The ranges set for `axis` in the order they come: the solution's, then the errors'.
std::vector<Range> RangesOf(const std::string& script, const std::string& axis) {
    std::vector<Range> ranges;
    const std::string command = "set " + axis + "range [";
    for (std::size_t at = script.find(command); at != std::string::npos; at = script.find(command, at + 1)) {
        const std::size_t colon = script.find(':', at);
        const std::size_t close = script.find(']', at);
        ranges.push_back({std::stold(script.substr(at + command.size(), colon - at - command.size())),
                          std::stold(script.substr(colon + 1, close - colon - 1))});
    }
    return ranges;
}

// The points of a data block "$name << EOD ... EOD".
std::vector<std::pair<long double, long double>> Block(const std::string& script, const std::string& name) {
    std::vector<std::pair<long double, long double>> points;
    const std::size_t start = script.find(name + " << EOD\n");
    if (start == std::string::npos) return points;
    std::istringstream lines(script.substr(start, script.find("EOD\n", start + name.size() + 8) - start));
    std::string line;
    std::getline(lines, line);
    while (std::getline(lines, line)) {
        std::istringstream fields(line);
        long double x = 0, y = 0;
        if (fields >> x >> y) points.emplace_back(x, y);
    }
    return points;
}

struct PlotCase {
    const char* name;
    const char* a;
    const char* b;
    int first;
    int doublings;
};

TEST(Plots, AxesSpanTheDataAndSlopesOnlyItsSteps) {
    const PlotCase cases[] = {
        {"doublings up to 2^20, as in --doublings 17 from 8", "0", "2", 8, 17},
        {"b < a", "2", "0", 8, 4},
        {"two steps, less than a decade", "0", "1", 10, 1},
    };
    for (const PlotCase& plot : cases) {
        SCOPED_TRACE(plot.name);
        study::StudyRequest request;
        std::string problem;
        ASSERT_TRUE(study::ParseCommandLine({"--doublings", std::to_string(plot.doublings), plot.a, plot.b, "1",
                                             std::to_string(plot.first)},
                                            request, problem))
            << problem;
        study::StudyResult result;
        long double smallestError = 1e300L, largestError = 0, smallestStep = 1e300L, largestStep = 0;
        for (int level = 0; level <= plot.doublings; ++level) {
            study::Refinement refinement;
            refinement.m = request.stepCounts[static_cast<std::size_t>(level)];
            refinement.h = (request.bValue - request.aValue) / refinement.m;
            const long double h = std::fabs(refinement.h);
            smallestStep = std::fmin(smallestStep, h);
            largestStep = std::fmax(largestStep, h);
            for (int method = 0; method < study::kMethodCount; ++method) {
                study::MethodError& error = refinement.errors[method];
                error.measured = true;
                // Down to the table's rounding, 1e-7, where it levels off.
                error.error = std::fmax(2 * std::pow(h, study::TheoreticalOrder(method)), 1e-7L);
                error.threshold = 5e-5L;
                error.belowTable = error.error < error.threshold;
                smallestError = std::fmin(smallestError, error.error);
                largestError = std::fmax(largestError, error.error);
            }
            result.refinements.push_back(refinement);
        }
        for (const study::PictureKind kind : {study::PictureKind::Png, study::PictureKind::Svg, study::PictureKind::Text}) {
            study::PictureSetup setup;
            setup.kind = kind;
            const std::string script = study::GnuplotScript(request, result, setup);
            const std::vector<Range> x = RangesOf(script, "x"), y = RangesOf(script, "y");
            ASSERT_EQ(x.size(), 2u);
            ASSERT_EQ(y.size(), 2u);
            // The solution's x axis holds [a, b] with a margin.
            EXPECT_LT(x[0].low, std::fmin(request.aValue, request.bValue));
            EXPECT_GT(x[0].high, std::fmax(request.aValue, request.bValue));
            // The errors' axes: the data inside, less than a decade beyond it.
            EXPECT_LT(x[1].low, smallestStep);
            EXPECT_GT(x[1].low, smallestStep / 10);
            EXPECT_GT(x[1].high, largestStep);
            EXPECT_LT(x[1].high, largestStep * 10);
            EXPECT_LT(y[1].low, smallestError);
            EXPECT_GT(y[1].low, smallestError / 10);
            EXPECT_GT(y[1].high, std::fmax(largestError, 5e-5L));
            EXPECT_LT(y[1].high, std::fmax(largestError, 5e-5L) * 10);
            for (const char* slope : {"$slope1", "$slope2", "$slope4"}) {
                const auto points = Block(script, slope);
                ASSERT_EQ(points.size(), 2u) << slope;
                EXPECT_NEAR(static_cast<double>(points[0].first / smallestStep), 1, 1e-9) << slope;
                EXPECT_NEAR(static_cast<double>(points[1].first / largestStep), 1, 1e-9) << slope;
            }
            EXPECT_NE(script.find("set xlabel 'step |h| = |b - a|/m'"), std::string::npos);
            // Powers of ten where the axis reaches one; the steps themselves
            // on the h axis when there are at most eight.
            const std::string powers = kind == study::PictureKind::Text ? "'10^%L'" : "'10^{%L}'";
            const bool decade = std::floor(std::log10(y[1].high)) >= std::ceil(std::log10(y[1].low));
            EXPECT_EQ(script.find("set format y " + powers) != std::string::npos, decade);
            EXPECT_EQ(script.find("set format x " + powers) != std::string::npos, plot.doublings >= 8);
        }
    }
}

// The first match of `pattern` in the script, its groups; empty when none.
std::vector<std::string> Match(const std::string& script, const std::string& pattern) {
    std::smatch found;
    if (!std::regex_search(script, found, std::regex(pattern))) return {};
    return std::vector<std::string>(found.begin() + 1, found.end());
}

// Each method keeps its colour and its point in both pictures and in the
// key, no two methods share one, and an error below the table's limit is
// the hollow form of its method's point (gnuplot's point type one less:
// 7, 5 and 9 are the filled circle, square and triangle) or in text its
// letter in lower case.
TEST(Plots, EachMethodKeepsItsMarkAndItsHollowFormBelowTheLimit) {
    study::StudyRequest request;
    std::string problem;
    ASSERT_TRUE(study::ParseCommandLine({"0", "2", "1", "8", "16", "32", "64"}, request, problem)) << problem;
    study::StudyResult result;
    ASSERT_TRUE(study::RunStudy(request, study_test::OdecomparePath(), result, problem)) << problem;
    ASSERT_TRUE(result.refinements.back().errors[study::kRungeKutta].belowTable);
    std::vector<std::string> colours, points, letters;
    for (const study::PictureKind kind : {study::PictureKind::Png, study::PictureKind::Svg}) {
        study::PictureSetup setup;
        setup.kind = kind;
        const std::string script = study::GnuplotScript(request, result, setup);
        for (int method = 0; method < study::kMethodCount; ++method) {
            SCOPED_TRACE(study::MethodName(method));
            const std::string column = std::to_string(method + 2), below = std::to_string(method + 5);
            const auto solution = Match(script, "\\$solution using 1:" + column + " with linespoints lc rgb '(#[0-9a-f]{6})' pt ([0-9]+) ");
            const auto shown = Match(script, "\\$errors using 1:" + column + " with linespoints lc rgb '(#[0-9a-f]{6})' pt ([0-9]+) ");
            const auto hollow = Match(script, "\\$errors using 1:" + below + " with points lc rgb '(#[0-9a-f]{6})' pt ([0-9]+) ");
            const auto key = Match(script, "keyentry with linespoints lc rgb '(#[0-9a-f]{6})' pt ([0-9]+) ps [0-9.]+ title '" +
                                               std::string(study::MethodName(method)) + "'");
            ASSERT_EQ(solution.size(), 2u) << script;
            ASSERT_EQ(shown, solution);
            ASSERT_EQ(key, solution);
            ASSERT_EQ(hollow.size(), 2u) << script;
            EXPECT_EQ(hollow[0], solution[0]);
            EXPECT_EQ(std::stoi(hollow[1]), std::stoi(solution[1]) - 1);
            EXPECT_TRUE(solution[1] == "5" || solution[1] == "7" || solution[1] == "9") << solution[1];
            if (kind == study::PictureKind::Png) {
                colours.push_back(solution[0]);
                points.push_back(solution[1]);
            } else {
                EXPECT_EQ(solution[0], colours[static_cast<std::size_t>(method)]);
                EXPECT_EQ(solution[1], points[static_cast<std::size_t>(method)]);
            }
        }
    }
    const std::string text = study::GnuplotScript(request, result, study::PictureSetup{});
    for (int method = 0; method < study::kMethodCount; ++method) {
        SCOPED_TRACE(study::MethodName(method));
        const std::string column = std::to_string(method + 2), below = std::to_string(method + 5);
        const auto solution = Match(text, "\\$solution using [^:]+:" + column + " every [0-9]+ with points pt '(.)'");
        const auto shown = Match(text, "\\$errors using [^:]+:" + column + " with points pt '(.)'");
        const auto hollow = Match(text, "\\$errors using [^:]+:" + below + " with points pt '(.)'");
        ASSERT_EQ(solution.size(), 1u) << text;
        EXPECT_EQ(shown, solution);
        ASSERT_EQ(hollow.size(), 1u) << text;
        EXPECT_EQ(hollow[0], std::string(1, static_cast<char>(std::tolower(static_cast<unsigned char>(solution[0][0])))));
        letters.push_back(solution[0]);
    }
    EXPECT_EQ(letters, (std::vector<std::string>{"E", "C", "R"}));
    // In text E stands left of C and R right of it: in the solution's
    // picture a column less and more, in the errors' a factor below and
    // above one.
    EXPECT_EQ(Match(text, "\\$solution using \\(\\$1([-+])[0-9.e+-]+\\):2 ").at(0), "-");
    EXPECT_EQ(Match(text, "\\$solution using \\(\\$1([-+])[0-9.e+-]+\\):4 ").at(0), "+");
    EXPECT_LT(std::stod(Match(text, "\\$errors using \\(\\$1\\*([0-9.e+-]+)\\):2 ").at(0)), 1);
    EXPECT_GT(std::stod(Match(text, "\\$errors using \\(\\$1\\*([0-9.e+-]+)\\):4 ").at(0)), 1);
    // The SVG terminal draws points larger than pngcairo: its are smaller.
    study::PictureSetup png, svg;
    png.kind = study::PictureKind::Png;
    svg.kind = study::PictureKind::Svg;
    const std::string pointSize = "\\$errors using 1:2 with linespoints lc rgb '#[0-9a-f]{6}' pt [0-9]+ ps ([0-9.]+) ";
    EXPECT_LT(std::stod(Match(study::GnuplotScript(request, result, svg), pointSize).at(0)),
              std::stod(Match(study::GnuplotScript(request, result, png), pointSize).at(0)));
    for (const std::vector<std::string>* marks : {&colours, &points}) {
        ASSERT_EQ(marks->size(), 3u);
        EXPECT_NE((*marks)[0], (*marks)[1]);
        EXPECT_NE((*marks)[1], (*marks)[2]);
        EXPECT_NE((*marks)[0], (*marks)[2]);
    }
}

// Each reference line runs through its method's coarsest error that the
// table shows, with the slope of the method's order on the log-log axes.
TEST(Plots, ReferenceLinesHaveTheMethodsSlopes) {
    study::StudyRequest request;
    std::string problem;
    ASSERT_TRUE(study::ParseCommandLine({"0", "2", "1", "8", "16", "32", "64"}, request, problem)) << problem;
    study::StudyResult result;
    ASSERT_TRUE(study::RunStudy(request, study_test::OdecomparePath(), result, problem)) << problem;
    const std::string script = study::GnuplotScript(request, result, study::PictureSetup{});
    for (int method = 0; method < study::kMethodCount; ++method) {
        const int order = study::TheoreticalOrder(method);
        SCOPED_TRACE(order);
        const auto points = Block(script, "$slope" + std::to_string(order));
        ASSERT_EQ(points.size(), 2u) << script;
        const double slope = std::log(static_cast<double>(points[1].second / points[0].second)) /
                             std::log(static_cast<double>(points[1].first / points[0].first));
        EXPECT_NEAR(slope, order, 1e-9);
        // Through the first error shown, at m = 8.
        const study::MethodError& error = result.refinements[0].errors[method];
        ASSERT_FALSE(error.belowTable);
        const long double h = std::fabs(result.refinements[0].h);
        const long double through = points[0].second * std::pow(h / points[0].first, static_cast<long double>(order));
        EXPECT_NEAR(static_cast<double>(through / error.error), 1, 1e-9);
    }
}

// The solution's axes reach a little past the data on each side, a few
// hundredths of its span: also where the values hardly change.
TEST(Plots, SolutionAxesHaveAMarginOfAFewHundredthsOfTheSpan) {
    for (const std::vector<std::string>& words :
         {std::vector<std::string>{"0", "2", "1", "8"}, std::vector<std::string>{"0", "0.1", "1000", "8"},
          // An interval away from 0: a share of the span, not of b.
          std::vector<std::string>{"1", "2", "1", "8"}}) {
        SCOPED_TRACE(words[1] + " " + words[2]);
        study::StudyRequest request;
        const study::StudyResult result = StudyOf(words, request);
        study::PictureSetup png;
        png.kind = study::PictureKind::Png;
        const std::string script = study::GnuplotScript(request, result, png);
        const std::vector<Range> x = RangesOf(script, "x"), y = RangesOf(script, "y");
        ASSERT_FALSE(x.empty());
        ASSERT_FALSE(y.empty());
        long double low = 1e300L, high = -1e300L;
        for (const char* block : {"$exact"}) {
            for (const auto& point : Block(script, block)) low = std::fmin(low, point.second), high = std::fmax(high, point.second);
        }
        for (const auto& [axis, data] : {std::pair{x[0], Range{request.aValue, request.bValue}}, std::pair{y[0], Range{low, high}}}) {
            const long double span = data.high - data.low;
            EXPECT_GT(data.low - axis.low, 0.02L * span) << static_cast<double>(axis.low);
            EXPECT_LT(data.low - axis.low, 0.1L * span) << static_cast<double>(axis.low);
            EXPECT_GT(axis.high - data.high, 0.02L * span) << static_cast<double>(axis.high);
            EXPECT_LT(axis.high - data.high, 0.1L * span) << static_cast<double>(axis.high);
        }
    }
}

// The key of the table's limit gives its value where every cell shows six
// decimals to the digit, and says what it is where some cell shows fewer
// (in gnuplot's quotes, where a quote is doubled).
TEST(Plots, KeyOfTheTablesLimit) {
    for (const auto& [y0, title] : {std::pair{"1", "table''s limit, 100 x 5e-7"},
                                    std::pair{"1e20", "table''s limit, 100 x half its last digit"}}) {
        study::StudyRequest request;
        const study::StudyResult result = StudyOf({"0", "2", y0, "8", "16"}, request);
        study::PictureSetup png;
        png.kind = study::PictureKind::Png;
        const std::string script = study::GnuplotScript(request, result, png);
        EXPECT_NE(script.find("title '" + std::string(title) + "'"), std::string::npos) << y0;
    }
}

// The script from the first "set logscale" on: the errors' picture.
std::string ErrorsPart(const std::string& script) {
    const std::size_t start = script.find("set logscale");
    return start == std::string::npos ? "" : script.substr(start);
}

std::string PngScriptOf(const std::vector<std::string>& words) {
    study::StudyRequest request;
    const study::StudyResult result = StudyOf(words, request);
    study::PictureSetup png;
    png.kind = study::PictureKind::Png;
    return study::GnuplotScript(request, result, png);
}

// Up to eight steps are the tics of the h axis themselves; more get
// gnuplot's own, written as powers of ten only where the axis holds one.
TEST(Plots, StepsAreTheTicsOfTheHAxisUpToEight) {
    struct TicsCase {
        std::vector<std::string> words;
        const char* tics;
    };
    const TicsCase cases[] = {
        {{"0", "2", "1", "1", "2", "4", "8", "16", "32", "64", "128"}, "set xtics ('2' "},
        {{"0", "2", "1", "100", "101", "102", "103", "104", "105", "106", "107", "108"},
         "set xtics autofreq\nset format x '%g'\n"},
        {{"0", "2", "1", "1", "2", "4", "8", "16", "32", "64", "128", "256"}, "set xtics autofreq\nset format x '10^{%L}'\n"},
    };
    for (const TicsCase& tics : cases) {
        SCOPED_TRACE(tics.words.size());
        const std::string errors = ErrorsPart(PngScriptOf(tics.words));
        EXPECT_NE(errors.find(tics.tics), std::string::npos) << errors.substr(0, 600);
    }
}

// The solution's picture names its axes x and y, whatever comes before it.
TEST(Plots, SolutionAxesAreNamed) {
    for (const study::PictureKind kind : {study::PictureKind::Png, study::PictureKind::Text}) {
        study::StudyRequest request;
        const study::StudyResult result = StudyOf({"0", "2", "1", "8", "16"}, request);
        study::PictureSetup setup;
        setup.kind = kind;
        const std::string script = study::GnuplotScript(request, result, setup);
        const std::size_t solution = script.find("plot $exact using");
        ASSERT_NE(solution, std::string::npos);
        const std::string before = script.substr(0, solution);
        EXPECT_NE(before.find("set xlabel 'x'\n"), std::string::npos);
        EXPECT_NE(before.find("set ylabel 'y'\n"), std::string::npos);
    }
}

// A method's line in the solution's picture carries at most 16 marks, and
// not fewer than that allows: "pi N" marks every Nth of its m + 1 points.
TEST(Plots, AtMostSixteenMarksOnAMethodsLine) {
    for (const char* m : {"64", "65", "200"}) {
        SCOPED_TRACE(m);
        const std::string script = PngScriptOf({"0", "2", "1", m});
        const long points = std::stol(m) + 1;
        const std::regex every(" pi ([0-9]+)");
        int found = 0;
        for (auto match = std::sregex_iterator(script.begin(), script.end(), every); match != std::sregex_iterator();
             ++match) {
            const long pi = std::stol((*match)[1]);
            const long marks = (points + pi - 1) / pi;
            EXPECT_LE(marks, 16) << pi;
            EXPECT_GE(marks, 8) << pi;
            // As many as sixteen allow: a point less between them would give
            // more (for these m, whose m + 1 is no multiple of 16).
            EXPECT_GT((points + pi - 2) / (pi - 1), 16) << pi;
            ++found;
        }
        EXPECT_EQ(found, 3);
    }
}

// In text no error is drawn as lines with points, where a line could hide
// another method's point: lines and points are drawn apart.
TEST(Plots, TextErrorsDrawLinesAndPointsApart) {
    study::StudyRequest request;
    const study::StudyResult result = StudyOf({"0", "2", "1", "8", "16", "32"}, request);
    const std::string errors = ErrorsPart(study::GnuplotScript(request, result, study::PictureSetup{}));
    ASSERT_NE(errors.find("$errors using"), std::string::npos);
    EXPECT_EQ(errors.find("with linespoints lc"), std::string::npos) << errors;
    EXPECT_TRUE(std::regex_search(errors, std::regex("\\$errors using [^ ]+ with points pt '"))) << errors;
    EXPECT_TRUE(std::regex_search(errors, std::regex("\\$errors using [^ ]+ with lines lt "))) << errors;
}

// In text too the solution's x axis reaches a few hundredths of the span
// past a and b, and more on a narrow terminal, where a column is more.
TEST(Plots, TextSolutionAxisHasAMargin) {
    std::vector<long double> margins;
    for (const int columns : {200, 80, 40}) {
        SCOPED_TRACE(columns);
        study::StudyRequest request;
        const study::StudyResult result = StudyOf({"1", "1.5", "1", "8"}, request);
        study::PictureSetup text;
        text.columns = columns;
        const std::vector<Range> x = RangesOf(study::GnuplotScript(request, result, text), "x");
        ASSERT_FALSE(x.empty());
        const long double span = 0.5L;
        EXPECT_GT(1 - x[0].low, 0.02L * span);
        EXPECT_GT(x[0].high - 1.5L, 0.02L * span);
        EXPECT_NEAR(static_cast<double>(1 - x[0].low), static_cast<double>(x[0].high - 1.5L), 1e-9);
        margins.push_back(1 - x[0].low);
    }
    EXPECT_LT(margins[1], 0.1L * 0.5L);
    EXPECT_GE(margins[1], margins[0]);
    EXPECT_GT(margins[2], margins[1]);
}

// The solution's picture holds the exact solution over the whole of [a, b],
// from y(a) = y0 to y(b), and the rows of the finest table: every one of a
// table of up to a thousand rows; of a longer one every k-th, the least k
// that leaves a thousand at most, and the last row.
TEST(Plots, SolutionPictureSpansTheWholeInterval) {
    const struct {
        std::vector<std::string> words;
        std::size_t rows;  // rows of the finest table in the picture
    } cases[] = {
        {{"0", "2", "1", "8", "999"}, 1000},
        {{"0", "2", "1", "1000"}, 501},
        {{"1", "-0.5", "3", "2999"}, 1001},
    };
    for (const auto& [words, rows] : cases) {
        SCOPED_TRACE(words[0] + " " + words[1] + " m = " + words.back());
        study::StudyRequest request;
        const study::StudyResult result = StudyOf(words, request);
        study::PictureSetup png;
        png.kind = study::PictureKind::Png;
        const std::string script = study::GnuplotScript(request, result, png);
        const long double a = request.aValue, b = request.bValue, y0 = request.y0Value;
        const long double span = std::fabs(b - a);

        const auto exact = Block(script, "$exact");
        ASSERT_GT(exact.size(), 100u);
        EXPECT_NEAR(static_cast<double>(exact.front().first), static_cast<double>(a), 1e-9);
        EXPECT_NEAR(static_cast<double>(exact.front().second), static_cast<double>(y0), 1e-9);
        EXPECT_NEAR(static_cast<double>(exact.back().first), static_cast<double>(b), 1e-9);
        EXPECT_NEAR(static_cast<double>(exact.back().second / (y0 * std::exp((b * b - a * a) / 2))), 1, 1e-9);
        for (std::size_t point = 1; point < exact.size(); ++point) {
            EXPECT_GT((exact[point].first - exact[point - 1].first) * (b - a), 0) << point;
        }

        const auto solution = Block(script, "$solution");
        ASSERT_EQ(solution.size(), rows);
        EXPECT_NEAR(static_cast<double>(solution.front().first), static_cast<double>(a), 1e-9);
        EXPECT_NEAR(static_cast<double>(solution.back().first), static_cast<double>(b), 1e-9 * static_cast<double>(span));
        const long double gap = solution[1].first - solution[0].first;
        for (std::size_t point = 1; point + 1 < solution.size(); ++point) {
            EXPECT_NEAR(static_cast<double>(solution[point].first - solution[point - 1].first), static_cast<double>(gap),
                        1e-9 * static_cast<double>(span))
                << point;
        }
        const long double last = solution.back().first - solution[solution.size() - 2].first;
        EXPECT_GT(last / gap, 0);
        EXPECT_LE(last / gap, 1 + 1e-9L);
    }
}

// In text a method's marks stand at least five columns apart, so that E and
// R, a column beside C, never meet the marks of the next x: on a terminal of
// any width there are no more than a fifth of its columns, and some.
TEST(Plots, TextMarksStandApartOnATerminalOfAnyWidth) {
    study::StudyRequest request;
    const study::StudyResult result = StudyOf({"0", "2", "1", "200"}, request);
    const long points = 201;
    for (const int columns : {40, 80, 240}) {
        SCOPED_TRACE(columns);
        study::PictureSetup text;
        text.columns = columns;
        const std::string script = study::GnuplotScript(request, result, text);
        const std::regex every("\\$solution using [^ ]+ every ([0-9]+) with points pt '([ECR])'");
        int found = 0;
        for (auto match = std::sregex_iterator(script.begin(), script.end(), every); match != std::sregex_iterator();
             ++match) {
            const long step = std::stol((*match)[1]);
            const long marks = (points + step - 1) / step;
            EXPECT_LE(marks, columns / 5) << (*match)[2];
            EXPECT_GE(marks, 2) << (*match)[2];
            ++found;
        }
        EXPECT_EQ(found, 3);
    }
}

// The errors' picture draws the line of the table's limit, and names it in
// its key, where some error is measured, and neither where none is (y(b)
// beyond the reals' range).
TEST(Plots, TheTablesLimitIsDrawnWhereAnErrorIsMeasured) {
    for (const auto& [words, measured] : {std::pair{std::vector<std::string>{"0", "2", "1", "8", "16"}, true},
                                          std::pair{std::vector<std::string>{"0", "200", "1", "1", "2"}, false}}) {
        SCOPED_TRACE(words[1]);
        study::StudyRequest request;
        const study::StudyResult result = StudyOf(words, request);
        for (const study::PictureKind kind : {study::PictureKind::Png, study::PictureKind::Text}) {
            study::PictureSetup setup;
            setup.kind = kind;
            const std::string errors = ErrorsPart(study::GnuplotScript(request, result, setup));
            EXPECT_EQ(errors.find("$errors using 1:8 with lines") != std::string::npos, measured) << errors;
            EXPECT_EQ(errors.find("table''s limit") != std::string::npos, measured) << errors;
        }
    }
}

// Steps and errors up to the largest double are drawn, the largest one
// included; only beyond it are they gaps.
TEST(Plots, TheLargestDoubleIsStillDrawn) {
    study::StudyRequest request;
    // b rounds to DBL_MAX itself as an 80-bit real.
    const study::StudyResult result = study_test::MadeUpStudy(
        {"0", "1.7976931348623157081452742373170435679807e308", "1", "1", "2"}, request, [](int m, study::MethodError& error) {
            error.measured = true;
            error.error = m == 1 ? DBL_MAX : 1;
            error.threshold = 5e-5L;
        });
    ASSERT_EQ(request.bValue, static_cast<long double>(DBL_MAX));
    study::PictureSetup png;
    png.kind = study::PictureKind::Png;
    const std::string script = study::GnuplotScript(request, result, png);
    const auto errors = Block(script, "$errors");
    ASSERT_EQ(errors.size(), 2u);
    EXPECT_NEAR(static_cast<double>(errors[0].first / DBL_MAX), 1, 1e-11);
    EXPECT_NEAR(static_cast<double>(errors[0].second / DBL_MAX), 1, 1e-11);
    EXPECT_NEAR(static_cast<double>(errors[1].first / (DBL_MAX / 2)), 1, 1e-11);
    EXPECT_EQ(errors[1].second, 1);
    // The reference line runs across both steps, the largest double's too.
    const auto slope = Block(script, "$slope1");
    ASSERT_EQ(slope.size(), 2u) << script;
    EXPECT_NEAR(static_cast<double>(slope[0].first / (DBL_MAX / 2)), 1, 1e-11);
    EXPECT_NEAR(static_cast<double>(slope[1].first / DBL_MAX), 1, 1e-11);
}

}  // namespace
