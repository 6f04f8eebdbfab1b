// The tick labels of the errors' log axes are powers of ten wherever the
// axis reaches one, even a single one, and plain numbers where it reaches
// none: in the pictures of a file and in text alike.
#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "study/plots.h"
#include "study/tests/run_study.h"

namespace {

struct AxisRange {
    long double low = 0, high = 0;
    bool found = false;
};

// The last "set <axis>range [low:high]" of the script: the errors' picture's.
AxisRange LastRange(const std::string& script, const std::string& axis) {
    AxisRange range;
    const std::string command = "set " + axis + "range [";
    const std::size_t at = script.rfind(command);
    if (at == std::string::npos) return range;
    const std::size_t colon = script.find(':', at);
    const std::size_t close = script.find(']', at);
    range.low = std::stold(script.substr(at + command.size(), colon - at - command.size()));
    range.high = std::stold(script.substr(colon + 1, close - colon - 1));
    range.found = true;
    return range;
}

// The last "set format <axis> '...'" of the script.
std::string LastFormat(const std::string& script, const std::string& axis) {
    const std::string command = "set format " + axis + " '";
    const std::size_t at = script.rfind(command);
    if (at == std::string::npos) return "";
    const std::size_t start = at + command.size();
    return script.substr(start, script.find('\'', start) - start);
}

// The powers of ten from low to high, both ends included.
int PowersOfTenWithin(long double low, long double high) {
    int count = 0;
    for (int exponent = -320; exponent <= 310; ++exponent) {
        const long double power = std::pow(10.0L, static_cast<long double>(exponent));
        if (power >= low && power <= high) ++count;
    }
    return count;
}

struct AxisCase {
    const char* name;
    std::vector<std::string> words;
    const char* axis;  // of the errors' picture
    int powers;        // how many powers of ten its range reaches
};

TEST(LogAxes, PowersOfTenWhereTheAxisReachesOne) {
    const AxisCase cases[] = {
        // |h| from 2/23 to 2/15: the axis, a fifth of a decade wider each way, holds 0.1 alone.
        {"one power on the h axis", {"0", "2", "1", "15", "16", "17", "18", "19", "20", "21", "22", "23"}, "x", 1},
        {"no power on the h axis", {"0", "2", "1", "100", "101", "102", "103", "104", "105", "106", "107", "108"}, "x", 0},
        {"powers on the h axis", {"0", "2", "1", "1", "2", "4", "8", "16", "32", "64", "128", "256"}, "x", 3},
        {"powers on the error axis", {"0", "2", "1000", "8", "16", "32"}, "y", -1},
    };
    for (const AxisCase& test : cases) {
        SCOPED_TRACE(test.name);
        study::StudyRequest request;
        std::string problem;
        ASSERT_TRUE(study::ParseCommandLine(test.words, request, problem)) << problem;
        study::StudyResult result;
        ASSERT_TRUE(study::RunStudy(request, study_test::OdecomparePath(), result, problem)) << problem;
        for (const study::PictureKind kind : {study::PictureKind::Png, study::PictureKind::Text}) {
            SCOPED_TRACE(kind == study::PictureKind::Png ? "PNG" : "text");
            study::PictureSetup setup;
            setup.kind = kind;
            const std::string script = study::GnuplotScript(request, result, setup);
            const AxisRange range = LastRange(script, test.axis);
            ASSERT_TRUE(range.found) << script;
            const int powers = PowersOfTenWithin(range.low, range.high);
            if (test.powers >= 0) EXPECT_EQ(powers, test.powers);
            else EXPECT_GE(powers, 2);
            const std::string powersFormat = kind == study::PictureKind::Png ? "10^{%L}" : "10^%L";
            EXPECT_EQ(LastFormat(script, test.axis), powers > 0 ? powersFormat : "%g");
        }
    }
}

}  // namespace
