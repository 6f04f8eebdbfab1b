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
