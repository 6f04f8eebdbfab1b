// gnuplot draws a data block as it was last defined: the reference line of
// each method, so defined, runs through the method's coarsest error that the
// table shows, not through a finer one.
#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "study/plots.h"
#include "study/report.h"
#include "study/tests/run_study.h"

namespace {

// The rows of the last definition of "$name << EOD ... EOD", as numbers.
std::vector<std::vector<long double>> LastBlock(const std::string& script, const std::string& name) {
    std::vector<std::vector<long double>> rows;
    const std::string head = name + " << EOD\n";
    const std::size_t start = script.rfind(head);
    if (start == std::string::npos) return rows;
    const std::size_t body = start + head.size();
    std::istringstream lines(script.substr(body, script.find("EOD\n", body) - body));
    std::string line;
    while (std::getline(lines, line)) {
        std::istringstream fields(line);
        std::vector<long double> row;
        std::string field;
        while (fields >> field) row.push_back(field == "NaN" ? NAN : std::stold(field));
        rows.push_back(row);
    }
    return rows;
}

TEST(ReferenceLine, DrawnThroughTheCoarsestErrorShown) {
    study::StudyRequest request;
    std::string problem;
    // Every error is above the table's limit, at each m.
    ASSERT_TRUE(study::ParseCommandLine({"0", "2", "1000", "8", "16", "32"}, request, problem)) << problem;
    study::StudyResult result;
    ASSERT_TRUE(study::RunStudy(request, study_test::OdecomparePath(), result, problem)) << problem;
    for (const study::PictureKind kind : {study::PictureKind::Png, study::PictureKind::Text}) {
        study::PictureSetup setup;
        setup.kind = kind;
        const std::string script = study::GnuplotScript(request, result, setup);
        // |h|, then the errors shown of the three methods.
        const auto errors = LastBlock(script, "$errors");
        ASSERT_EQ(errors.size(), 3u) << script;
        for (int method = 0; method < study::kMethodCount; ++method) {
            const int order = study::TheoreticalOrder(method);
            SCOPED_TRACE(order);
            const auto line = LastBlock(script, "$slope" + std::to_string(order));
            ASSERT_EQ(line.size(), 2u) << script;
            const long double h = errors[0][0], error = errors[0][static_cast<std::size_t>(method) + 1];
            ASSERT_TRUE(std::isfinite(error)) << script;
            const long double through = line[0][1] * std::pow(h / line[0][0], static_cast<long double>(order));
            EXPECT_NEAR(static_cast<double>(through / error), 1, 1e-9);
        }
    }
}

}  // namespace

namespace {

// A method whose every error is below the table's limit gets no reference
// line at all; one whose errors are shown gets it through the coarsest that
// is.
TEST(ReferenceLine, NoneForAMethodWhoseErrorsAreAllBelowTheLimit) {
    study::StudyRequest request;
    std::string problem;
    // Runge-Kutta's errors are all below the limit, the others' above it.
    ASSERT_TRUE(study::ParseCommandLine({"0", "0.5", "1", "8", "16"}, request, problem)) << problem;
    study::StudyResult result;
    ASSERT_TRUE(study::RunStudy(request, study_test::OdecomparePath(), result, problem)) << problem;
    for (const study::Refinement& refinement : result.refinements) {
        ASSERT_TRUE(refinement.errors[study::kRungeKutta].measured);
        ASSERT_TRUE(refinement.errors[study::kRungeKutta].belowTable);
        ASSERT_FALSE(refinement.errors[study::kEuler].belowTable);
    }
    for (const study::PictureKind kind : {study::PictureKind::Png, study::PictureKind::Text}) {
        study::PictureSetup setup;
        setup.kind = kind;
        const std::string script = study::GnuplotScript(request, result, setup);
        EXPECT_EQ(script.find("$slope4"), std::string::npos) << script;
        EXPECT_EQ(script.find("slope 4"), std::string::npos) << script;
        const auto line = LastBlock(script, "$slope1");
        ASSERT_EQ(line.size(), 2u) << script;
        const long double h = std::fabs(result.refinements[0].h), error = result.refinements[0].errors[study::kEuler].error;
        EXPECT_NEAR(static_cast<double>(line[0][1] * (h / line[0][0]) / error), 1, 1e-9);
    }
}

}  // namespace
