// Studies run on the build's odecompare: the errors and orders against
// expected_orders.txt, which tools/generate_expected_orders.py computes
// independently (exact fractions, a 50-digit exponential).
#include <cmath>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "study/command_line.h"
#include "study/report.h"
#include "study/study.h"
#include "study/tests/run_study.h"

namespace {

// What the reference file says of one method at one m. `order` means something only while
// `hasOrder` is true; otherwise it keeps its 0, which is not an order of zero.
struct Expected {
    long double error = 0;
    bool below = false;
    bool hasOrder = false;
    long double order = 0;
};

// Keyed by "a b y0", then m, then method.
using ExpectedStudies = std::map<std::string, std::map<int, std::array<Expected, study::kMethodCount>>>;

// Turns each line that is neither empty nor a # comment into one Expected. A file that cannot be
// opened gives an empty map rather than an error here; the test's check of its key then fails.
ExpectedStudies ReadExpected() {
    ExpectedStudies studies;
    std::ifstream file(EXPECTED_ORDERS);
    std::string line;
    while (std::getline(file, line)) {
        if (line.empty() || line[0] == '#') continue;
        std::istringstream fields(line);
        std::string a, b, y0, method, value, below, order;
        int m = 0;
        long double error = 0;
        // `value` is read just to step over its column. `order` is read as text because its column
        // may hold "-", which would not parse as a number.
        fields >> a >> b >> y0 >> m >> method >> value >> error >> below >> order;
        // Any name but the first two counts as Runge-Kutta.
        const int index = method == "euler" ? study::kEuler : method == "euler-cauchy" ? study::kEulerCauchy : study::kRungeKutta;
        // The subscripts create the study and the level on first mention, so the lines of one m
        // fill one array whatever their order. The key is the file's own text joined by single
        // spaces: a test parameter must spell its numbers the same way, as "0.5 1.5 2000".
        Expected& expected = studies[a + " " + b + " " + y0][m][static_cast<std::size_t>(index)];
        expected.error = error;
        expected.below = below == "yes";
        expected.hasOrder = order != "-";
        if (expected.hasOrder) expected.order = std::stold(order);
    }
    return studies;
}

// Builds the request through the real command-line parser, so the tests run on what a user's
// arguments would give. A refusal is an EXPECT, since ASSERT cannot be used in a function that
// returns a value; the caller still gets a request.
study::StudyRequest Request(const std::string& a, const std::string& b, const std::string& y0,
                            const std::vector<std::string>& steps) {
    std::vector<std::string> arguments = {a, b, y0};
    arguments.insert(arguments.end(), steps.begin(), steps.end());
    study::StudyRequest request;
    std::string problem;
    EXPECT_TRUE(study::ParseCommandLine(arguments, request, problem)) << problem;
    return request;
}

// The parameter is a study's key. The instances run as Studies/Orders, so the plain TESTs named
// Orders further down are a separate suite without a parameter.
class Orders : public testing::TestWithParam<const char*> {};

TEST_P(Orders, AgreeWithTheIndependentComputation) {
    // Static, so the file is read once for all the parameters run in this process.
    static const ExpectedStudies expected = ReadExpected();
    const std::string key = GetParam();
    ASSERT_TRUE(expected.count(key)) << key;
    const auto& levels = expected.at(key);
    std::istringstream words(key);
    std::string a, b, y0;
    words >> a >> b >> y0;
    std::vector<std::string> steps;
    // The map yields m in ascending order, and the loop below walks it again the same way; that is
    // what pairs refinements[level] with its expected m.
    for (const auto& [m, unused] : levels) steps.push_back(std::to_string(m));

    study::StudyResult result;
    std::string problem;
    ASSERT_TRUE(study::RunStudy(Request(a, b, y0, steps), study_test::OdecomparePath(), result, problem)) << problem;
    // Must stop the test on a mismatch, because the loop indexes refinements by the number of
    // expected levels.
    ASSERT_EQ(result.refinements.size(), levels.size());
    std::size_t level = 0;
    for (const auto& [m, methods] : levels) {
        const study::Refinement& refinement = result.refinements[level++];
        EXPECT_EQ(refinement.m, m);
        for (int method = 0; method < study::kMethodCount; ++method) {
            const Expected& want = methods[static_cast<std::size_t>(method)];
            const study::MethodError& got = refinement.errors[static_cast<std::size_t>(method)];
            SCOPED_TRACE("m = " + std::to_string(m) + ", method " + std::to_string(method));
            ASSERT_TRUE(got.measured);
            // The tolerance is relative: an expected error of 0.001 must be met within 1e-12. The
            // division is done in long double, before narrowing.
            EXPECT_NEAR(static_cast<double>(got.error / want.error), 1.0, 1e-9);
            EXPECT_EQ(got.belowTable, want.below);
            ASSERT_EQ(refinement.orders[method].has_value(), want.hasOrder);
            if (want.hasOrder) {
                EXPECT_NEAR(static_cast<double>(*refinement.orders[method]), static_cast<double>(want.order), 1e-6);
            }
        }
    }
}

// Test names may hold only letters, digits and underscores, so "0.5 1.5 2000" becomes
// 0_5_1_5_2000.
INSTANTIATE_TEST_SUITE_P(Studies, Orders, testing::Values("0 2 1000", "0 2 1", "0.5 1.5 2000"),
                         [](const testing::TestParamInfo<const char*>& info) {
                             std::string name;
                             for (const char* c = info.param; *c != '\0'; ++c) name += std::isalnum(static_cast<unsigned char>(*c)) ? *c : '_';
                             return name;
                         });

// The last order that the table can show, for each method.
std::optional<long double> LastOrder(const std::vector<study::Refinement>& refinements, int method) {
    // Levels without an order are passed over, so this is the order at the largest m that has one,
    // or empty when none has.
    std::optional<long double> last;
    for (const study::Refinement& refinement : refinements) {
        if (refinement.orders[method]) last = refinement.orders[method];
    }
    return last;
}

TEST(Orders, WithLargeY0EachMethodComesWithinAnOrderTenthOfItsOwn) {
    study::StudyResult result;
    std::string problem;
    ASSERT_TRUE(study::RunStudy(Request("0", "2", "1000", {"8", "16", "32", "64", "128"}), study_test::OdecomparePath(),
                                result, problem));
    for (int method = 0; method < study::kMethodCount; ++method) {
        const auto last = LastOrder(result.refinements, method);
        ASSERT_TRUE(last.has_value());
        // For a theoretical order of 4 this accepts 3.85 to 4.15; the check below wants level 1, m
        // = 16, outside that band.
        EXPECT_NEAR(static_cast<double>(*last), study::TheoreticalOrder(method), 0.15) << "method " << method;
        // At small m the orders are still on their way there.
        EXPECT_GT(std::fabs(static_cast<double>(*result.refinements[1].orders[method]) - study::TheoreticalOrder(method)), 0.15);
    }
}

TEST(Orders, WithY0OneRungeKuttaFallsBelowTheTableBeforeItsOrderIsNearFour) {
    study::StudyResult result;
    std::string problem;
    ASSERT_TRUE(study::RunStudy(Request("0", "2", "1", {"8", "16", "32", "64", "128"}), study_test::OdecomparePath(),
                                result, problem));
    const auto last = LastOrder(result.refinements, study::kRungeKutta);
    ASSERT_TRUE(last.has_value());
    EXPECT_GT(std::fabs(static_cast<double>(*last) - 4), 0.15);
    // Level 2 is m = 32. With no order from there on, `last` can come from m = 16 at the latest.
    for (std::size_t level = 2; level < result.refinements.size(); ++level) {
        EXPECT_TRUE(result.refinements[level].errors[study::kRungeKutta].belowTable);
        EXPECT_FALSE(result.refinements[level].orders[study::kRungeKutta].has_value());
    }
}

TEST(Study, FailureNamesTheProblemAndOdecomparesReason) {
    // The second table overflows after six rows, as in the saved transcript
    // overflow_mid_table (a = 0, b = 10, y0 = 1e4925, m = 10).
    study::StudyResult result;
    std::string problem;
    EXPECT_FALSE(study::RunStudy(Request("0", "10", "1e4925", {"1", "10"}), study_test::OdecomparePath(), result, problem));
    // Ten steps make eleven rows, counting the one at a. The m = 1 problem has to succeed first
    // for the failure to be number 2 of 2.
    EXPECT_NE(problem.find("failed on m = 10 (problem 2 of 2) after 6 of the table's 11 rows: EOverflow: Floating point overflow."),
              std::string::npos)
        << problem;
}

TEST(Study, ProgramThatCannotBeRun) {
    study_test::ScratchDirectory scratch;
    study::StudyResult result;
    std::string problem;
    // The scratch folder is new, so no program of that name exists in it.
    EXPECT_FALSE(study::RunStudy(Request("0", "1", "1", {"4"}), scratch.Path() + "/odecompare", result, problem));
    EXPECT_NE(problem.find("cannot run " + scratch.Path() + "/odecompare: No such file or directory"), std::string::npos)
        << problem;
}

TEST(Study, KeepsRowsOfTheLargestTableForThePicture) {
    study::StudyResult result;
    std::string problem;
    ASSERT_TRUE(study::RunStudy(Request("0", "1", "1", {"4", "3000"}), study_test::OdecomparePath(), result, problem));
    // 3001 rows, every fourth kept, and the last.
    ASSERT_FALSE(result.finest.empty());
    // Rows 0, 4, ..., 3000 make 751, and 3000 is itself a multiple of four. Keeping every fifth
    // row would give 601 and fail the lower bound.
    EXPECT_LE(result.finest.size(), 1001u);
    EXPECT_GE(result.finest.size(), 700u);
    EXPECT_EQ(result.finest.front().index, 0);
    EXPECT_EQ(result.finest.front().cells.x, "0.000");
    // Index 3000 also shows that the rows come from the larger m, not from m = 4.
    EXPECT_EQ(result.finest.back().index, 3000);
    EXPECT_EQ(result.finest.back().cells.x, "1.000");
}

}  // namespace
