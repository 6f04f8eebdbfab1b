// An answer given as part of a longer text is read to its own end only: the
// digits that follow it in the text are not its own.
#include <string>
#include <string_view>

#include <gtest/gtest.h>

#include "study/answers.h"

namespace {

TEST(Answers, AnAnswerInsideALongerTextEndsWhereItsViewEnds) {
    const struct {
        const char* text;
        std::size_t length;
        long double value;
    } reals[] = {
        {"12345", 2, 12},
        {"-1.2345", 4, -1.2L},
        {"1e55", 3, 1e5L},
        // A point or an exponent letter just past the view is not the answer's.
        {"12.5", 2, 12},
        {"1e5", 1, 1},
    };
    for (const auto& real : reals) {
        SCOPED_TRACE(real.text);
        long double value = 0;
        std::string problem;
        ASSERT_TRUE(study::CheckRealAnswer(std::string_view(real.text).substr(0, real.length), value, problem)) << problem;
        EXPECT_EQ(value, real.value);
    }
    int m = 0;
    std::string problem;
    ASSERT_TRUE(study::CheckStepCount(std::string_view("16000").substr(0, 2), m, problem)) << problem;
    EXPECT_EQ(m, 16);
}

}  // namespace
