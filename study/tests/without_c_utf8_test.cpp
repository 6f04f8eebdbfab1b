// On a system without a C.UTF-8 locale, in the C locale (whose ASCII lacks
// gnuplot's degree sign), gnuplot is told no encoding and takes the texts'
// bytes as they come: it has nothing to warn about, and the pictures are
// drawn.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "study/tests/run_study.h"

namespace {

TEST(WithoutCUtf8, PicturesInTheCLocaleWithNoWarning) {
    REQUIRE_GNUPLOT();
    std::vector<std::string> environment = study_test::LangEnvironment("C");
    environment.push_back(std::string("LD_PRELOAD=") + WITHOUT_C_UTF8_LIBRARY);
    const study_test::StudyRun run = study_test::RunStudyProgram(
        {"--terminal-plot", "--program", study_test::OdecomparePath(), "0", "1", "1", "4", "8"}, environment);
    EXPECT_EQ(run.status, 0) << run.error;
    EXPECT_EQ(run.error, "");
    const std::vector<study_test::TextPicture> pictures = study_test::PicturesAtTheEnd(study_test::Lines(run.output), 32);
    ASSERT_EQ(pictures.size(), 2u) << run.output;
    for (const study_test::TextPicture& picture : pictures) EXPECT_FALSE(picture.rows.empty());
}

}  // namespace
