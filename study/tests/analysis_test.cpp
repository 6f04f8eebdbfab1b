// A cell's value and resolution, and the rule that an error too small for
// the table to show gives no order.
#include <cmath>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "study/analysis.h"
#include "study/cells.h"

namespace {

struct CellCase {
    const char* text;
    long double value;
    long double halfUnit;
};

TEST(Cells, ValueAndHalfUnitOfTheLastDigitShown) {
    const CellCase cases[] = {
        {"1.000000", 1, 5e-7L},
        {"-0.000000", 0, 5e-7L},
        {"7389.056060", 7389.05606L, 5e-7L},
        {"12.250", 12.25L, 5e-4L},
        {"12345.500000", 12345.5L, 5e-7L},
        // 14 integer digits: odecompare keeps 18 significant ones, so the
        // last two decimals say nothing.
        {"79000000000000.000000", 7.9e13L, 5e-5L},
        {"-79000000000000.000000", -7.9e13L, 5e-5L},  // the sign is not a digit
        // Leading zeros, which odecompare never writes but another program
        // might, are not significant either.
        {"000079000000000000.000000", 7.9e13L, 5e-5L},
        {"00.500000", 0.5L, 5e-7L},
        // Zeros before the one integer digit that counts: with 18 decimals
        // its 19 significant digits are one more than odecompare keeps.
        {"01.000000000000000000", 1, 5e-18L},
        {"1.000000000000000000", 1, 5e-18L},
        // No integer digit counts in 0.: all 18 decimals are significant.
        {"0.000000000000000001", 1e-18L, 5e-19L},
        // Four significant digits in scientific notation.
        {"2.839E+0036", 2.839e36L, 5e32L},
        {"1.000E-0040", 1e-40L, 5e-44L},
    };
    for (const CellCase& cell : cases) {
        study::CellValue read;
        ASSERT_TRUE(study::ReadCell(cell.text, read)) << cell.text;
        EXPECT_NEAR(static_cast<double>(read.value / (cell.value == 0 ? 1 : cell.value)), cell.value == 0 ? 0.0 : 1.0, 1e-15)
            << cell.text;
        EXPECT_NEAR(static_cast<double>(read.halfUnit / cell.halfUnit), 1.0, 1e-12) << cell.text;
    }
    for (const char* text : {"-Inf", "+Inf"}) {
        // An infinite cell says nothing to any digit, whatever the value read into.
        study::CellValue infinite{1, 1};
        ASSERT_TRUE(study::ReadCell(text, infinite));
        EXPECT_TRUE(std::isinf(infinite.value) && (infinite.value < 0) == (text[0] == '-')) << text;
        EXPECT_TRUE(std::isinf(infinite.halfUnit) && infinite.halfUnit > 0) << text;
    }
    for (const char* text : {"", "1", "1.", ".5", "1.5e3", "abc", "1.0E+12", "12.5E+0036", "+1.0", "1.000000x",
                             // a scientific cell without its exponent's sign, or without the exponent
                             "1.500E0036", "1.500E",
                             // a decimal comma, or five exponent digits after no sign
                             "1,500000", "1.500E00036"}) {
        study::CellValue read;
        EXPECT_FALSE(study::ReadCell(text, read)) << text;
    }
}

TEST(Analysis, ErrorBelowOneHundredHalfUnitsIsMarked) {
    // 100 x 5e-7 = 5e-5 around an exact value of 1.
    EXPECT_TRUE(study::ErrorOfCell("1.000049", 1).belowTable);
    EXPECT_TRUE(study::ErrorOfCell("0.999951", 1).belowTable);
    EXPECT_FALSE(study::ErrorOfCell("1.000051", 1).belowTable);
    EXPECT_FALSE(study::ErrorOfCell("0.999949", 1).belowTable);
    // Three decimals: 100 x 5e-4.
    EXPECT_TRUE(study::ErrorOfCell("1.049", 1).belowTable);
    const study::MethodError unmeasured = study::ErrorOfCell("+Inf", 1);
    EXPECT_FALSE(unmeasured.measured);
}

study::TableRow Row(const std::string& euler, const std::string& eulerCauchy, const std::string& rungeKutta) {
    return {"1.000", euler, eulerCauchy, rungeKutta};
}

TEST(Analysis, AMarkedErrorGivesNoOrderOnEitherSide) {
    // a = 0, b = 1, y0 = 1: y(b) = exp(1/2) = 1.6487212707...
    const std::vector<int> steps = {4, 8, 16};
    const std::vector<study::TableRow> lastRows = {
        Row("1.419434", "1.642286", "1.648710"),  // Runge-Kutta 1.1e-5 off: marked
        Row("1.526000", "1.647000", "1.648600"),
        Row("1.586000", "1.648300", "1.648650"),
    };
    const auto refinements = study::Analyse(0, 1, 1, steps, lastRows);
    ASSERT_EQ(refinements.size(), 3u);
    EXPECT_TRUE(refinements[0].errors[study::kRungeKutta].belowTable);
    EXPECT_FALSE(refinements[1].orders[study::kRungeKutta].has_value());  // the coarser one is marked
    EXPECT_TRUE(refinements[2].orders[study::kRungeKutta].has_value());
    EXPECT_FALSE(refinements[0].orders[study::kEuler].has_value());       // no m before the first
    // Euler: errors 0.1222... and 0.0627... as m doubles: log2 of their ratio.
    const long double exact = std::exp(0.5L);
    const long double expected = std::log2((exact - 1.526L) / (exact - 1.586L));
    EXPECT_NEAR(static_cast<double>(*refinements[2].orders[study::kEuler]), static_cast<double>(expected), 1e-12);
    EXPECT_NEAR(static_cast<double>(refinements[1].h), 0.125, 1e-18);
}

TEST(Analysis, OrderWhenTheStepsDoNotDouble) {
    // Errors 0.09 and 0.04 from m = 2 to m = 3: (3/2)^p = 9/4, so p = 2.
    const auto refinements = study::Analyse(0, 1, 1, {2, 3},
                                            {Row("1.558721", "1.558721", "1.558721"),
                                             Row("1.608721", "1.608721", "1.608721")});
    ASSERT_EQ(refinements.size(), 2u);
    const double p = static_cast<double>(*refinements[1].orders[study::kEulerCauchy]);
    const long double exact = std::exp(0.5L);
    const long double e1 = exact - 1.558721L, e2 = exact - 1.608721L;
    EXPECT_NEAR(p, static_cast<double>(std::log(e1 / e2) / std::log(1.5L)), 1e-12);
    EXPECT_NEAR(p, 2.0, 1e-4);
}

TEST(Analysis, ExactSolution) {
    EXPECT_NEAR(static_cast<double>(study::ExactSolution(0, 1000, 2)), 7389.0560989306502, 1e-9);
    // a != 0: y(x) = y0 exp((x^2 - a^2)/2), so y(a) = y0.
    EXPECT_EQ(study::ExactSolution(0.5L, 3, 0.5L), 3);
    EXPECT_NEAR(static_cast<double>(study::ExactSolution(-1, 2, 1)), 2.0, 1e-15);
    // The zero solution stays zero where exp((x^2 - a^2)/2) overflows.
    EXPECT_EQ(study::ExactSolution(0, 0, 1e400L), 0);
    EXPECT_EQ(study::ExactSolution(-2, 0, 1e3000L), 0);
}

}  // namespace

namespace {

// An error of exactly one hundred half units is not below the table: the
// cell 1.0E+0003 has a half unit of 50 (its last digit is the hundreds), so
// 5000 off is the threshold itself; all of it exact in binary.
TEST(Analysis, ErrorOfExactlyTheThresholdIsNotMarked) {
    struct ThresholdCase {
        long double exact;
        bool below;
    };
    const ThresholdCase cases[] = {{6000, false}, {-4000, false}, {5999, true}, {-3999, true}, {6001, false}};
    for (const ThresholdCase& threshold : cases) {
        const study::MethodError error = study::ErrorOfCell("1.0E+0003", threshold.exact);
        ASSERT_TRUE(error.measured);
        EXPECT_EQ(error.threshold, 5000.0L);
        EXPECT_EQ(error.belowTable, threshold.below) << static_cast<double>(threshold.exact);
    }
}

// A cell that is an infinity has no error, and so no order with either of
// its neighbours, whether the other one is measured or not.
TEST(Analysis, AnInfiniteCellGivesNoOrderOnEitherSide) {
    const std::vector<study::TableRow> lastRows = {
        Row("+Inf", "1.500000", "+Inf"),
        Row("1.500000", "+Inf", "-Inf"),
        Row("1.600000", "1.600000", "1.600000"),
    };
    const auto refinements = study::Analyse(0, 1, 1, {4, 8, 16}, lastRows);
    ASSERT_EQ(refinements.size(), 3u);
    for (int method = 0; method < study::kMethodCount; ++method) {
        EXPECT_FALSE(refinements[1].orders[method].has_value()) << method;
        EXPECT_EQ(refinements[2].orders[method].has_value(), method == study::kEuler) << method;
    }
}

// A cell given as part of a longer text is read to its own end only.
TEST(Cells, ACellInsideALongerTextEndsWhereItsViewEnds) {
    const std::string line = "1.55 2.0E+0003";
    study::CellValue read;
    ASSERT_TRUE(study::ReadCell(std::string_view(line).substr(0, 3), read));
    EXPECT_NEAR(static_cast<double>(read.value), 1.5, 1e-15);
    EXPECT_NEAR(static_cast<double>(read.halfUnit), 0.05, 1e-15);
    EXPECT_FALSE(study::ReadCell(std::string_view(line).substr(5, 8), read));  // a three-digit exponent
}

// Given the last rows of fewer tables than there are m's (odecompare failed
// before the others), the analysis covers those tables only.
TEST(Analysis, OnlyTheTablesGivenAreAnalysed) {
    const std::vector<study::TableRow> lastRows = {
        Row("1.500000", "1.600000", "1.648000"),
        Row("1.580000", "1.640000", "1.648700"),
    };
    const auto refinements = study::Analyse(0, 1, 1, {4, 8, 16}, lastRows);
    ASSERT_EQ(refinements.size(), 2u);
    EXPECT_EQ(refinements[0].m, 4);
    EXPECT_EQ(refinements[1].m, 8);
    EXPECT_TRUE(study::Analyse(0, 1, 1, {4, 8, 16}, {}).empty());
    // Nor more than the numbers of steps: a row beyond them has no m.
    const auto forOneM = study::Analyse(0, 1, 1, {4}, lastRows);
    ASSERT_EQ(forOneM.size(), 1u);
    EXPECT_EQ(forOneM[0].m, 4);
}

}  // namespace
