// A solution that does not change over its interval (b - a = 1e-200, so
// every value is y0 to the last digit): its axis still reaches a little past
// the value on each side, a few hundredths of the value, as the axis of one
// that changes reaches a few hundredths of its span.
#include <cmath>
#include <regex>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "study/plots.h"
#include "study/tests/run_study.h"

namespace {

TEST(FlatSolution, ItsAxisReachesAFewHundredthsOfTheValuePastIt) {
    for (const char* y0 : {"3", "-250"}) {
        SCOPED_TRACE(y0);
        study::StudyRequest request;
        std::string problem;
        ASSERT_TRUE(study::ParseCommandLine({"0", "1e-200", y0, "2", "4"}, request, problem)) << problem;
        study::StudyResult result;
        ASSERT_TRUE(study::RunStudy(request, study_test::OdecomparePath(), result, problem)) << problem;
        study::PictureSetup png;
        png.kind = study::PictureKind::Png;
        const std::string script = study::GnuplotScript(request, result, png);
        std::smatch range;
        ASSERT_TRUE(std::regex_search(script, range, std::regex("set yrange \\[([^:\\]]*):([^\\]]*)\\]"))) << script;
        const long double low = std::stold(range[1]), high = std::stold(range[2]);
        const long double value = request.y0Value, size = std::fabs(value);
        EXPECT_GT(value - low, 0.02L * size) << range[0];
        EXPECT_LT(value - low, 0.1L * size) << range[0];
        EXPECT_GT(high - value, 0.02L * size) << range[0];
        EXPECT_LT(high - value, 0.1L * size) << range[0];
    }
}

}  // namespace
