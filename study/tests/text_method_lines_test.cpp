// In the text picture of the errors each method's line is drawn with its
// own character, the one its key names (* for Euler, # for Euler-Cauchy,
// $ for Runge-Kutta), and not only its points.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "study/tests/run_study.h"

namespace {

TEST(TextMethodLines, EachMethodsLineIsDrawnWithItsCharacter) {
    REQUIRE_GNUPLOT();
    // y0 = 1000: every method's errors are above the table's limit.
    const study_test::StudyRun run = study_test::RunStudyProgram(
        {"--terminal-plot", "--program", study_test::OdecomparePath(), "0", "2", "1000", "8", "16", "32"});
    ASSERT_EQ(run.status, 0) << run.error;
    const std::vector<study_test::TextPicture> pictures = study_test::PicturesAtTheEnd(study_test::Lines(run.output), 32);
    ASSERT_EQ(pictures.size(), 2u) << run.output;
    // The rows of the picture of the errors without those of its key.
    std::string drawn;
    for (const std::string& row : pictures[1].rows) {
        bool key = false;
        for (const char* title : {"Euler", "Runge-Kutta", "slope", "below the limit", "limit"}) {
            key = key || row.find(title) != std::string::npos;
        }
        if (!key) drawn += row;
    }
    for (const char line : {'*', '#', '$'}) {
        // A line between marks a few columns apart takes more than its key's
        // three characters.
        EXPECT_GT(study_test::CountOf(drawn, line), 3u) << line << "\n" << drawn;
    }
}

}  // namespace
