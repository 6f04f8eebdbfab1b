// gnuplot that cannot be started, and pictures that cannot be written: the
// pictures are then not drawn, and the study says so by its exit status.
#include <sys/stat.h>

#include <chrono>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "study/plots.h"
#include "study/tests/run_study.h"

namespace {

// A gnuplot in PATH that may not be run (no execute permission) is not a
// missing one: the message says why it could not be run, and the pictures
// asked for are not drawn (exit status 3), the report written all the same.
TEST(DrawingFailures, AGnuplotThatMayNotBeRun) {
    study_test::ScratchDirectory scratch;
    const std::string gnuplot = scratch.Path() + "/gnuplot";
    std::ofstream(gnuplot) << "#!/bin/sh\nexit 0\n";
    ASSERT_EQ(chmod(gnuplot.c_str(), 0644), 0);
    const study_test::StudyRun run = study_test::RunStudyProgram(
        {"--terminal-plot", "--program", study_test::OdecomparePath(), "0", "1", "1", "4", "8"}, {"PATH=" + scratch.Path()});
    EXPECT_EQ(run.status, 3);
    EXPECT_NE(run.error.find("cannot run gnuplot: Permission denied"), std::string::npos) << run.error;
    EXPECT_NE(run.output.find("Euler"), std::string::npos) << run.output;
}

// A text picture that cannot be written stops the drawing there: no later
// page is handed on, even when writing would work again.
TEST(DrawingFailures, TextPicturesStopAtThePageThatCouldNotBeWritten) {
    REQUIRE_GNUPLOT();
    study::StudyRequest request;
    std::string problem;
    ASSERT_TRUE(study::ParseCommandLine({"0", "1", "1", "4", "8"}, request, problem)) << problem;
    study::StudyResult result;
    ASSERT_TRUE(study::RunStudy(request, study_test::OdecomparePath(), result, problem)) << problem;
    int writes = 0;
    const study::DrawOutcome outcome = study::DrawPictures(
        request, result, study::PictureSetup{}, std::chrono::seconds(600),
        [&writes](std::string_view) { return ++writes > 1; }, problem);
    EXPECT_EQ(outcome, study::DrawOutcome::Failed);
    EXPECT_EQ(writes, 1);
}

}  // namespace
