// How gnuplot ends decides whether its pictures count: a gnuplot that drew
// them whole but then ended with a failing status or by a signal has failed,
// so the study ends with status 3, says why, and leaves the file named with
// -o as it was.
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include <unistd.h>

#include <gtest/gtest.h>

#include "study/tests/run_study.h"

namespace {

std::string Path() { return std::getenv("PATH") != nullptr ? std::getenv("PATH") : ""; }

// The real gnuplot, found in PATH.
std::string RealGnuplot() {
    std::istringstream folders(Path());
    for (std::string folder; std::getline(folders, folder, ':');) {
        const std::string program = folder + "/gnuplot";
        if (!folder.empty() && access(program.c_str(), X_OK) == 0) return program;
    }
    return "";
}

struct Ending {
    const char* name;
    const char* afterDrawing;  // the shell's last lines, after the pictures are drawn
    const char* message;
};

const Ending kEndings[] = {
    {"a failing status", "exit 1\n", "odecompare-study: gnuplot ended with status 1\n"},
    {"a signal", "kill -TERM $$\n", "odecompare-study: gnuplot was ended by signal 15 (Terminated)\n"},
};

TEST(GnuplotEnd, APictureFileDrawnWholeByAGnuplotThatFailsIsNotKept) {
    REQUIRE_GNUPLOT();
    for (const Ending& ending : kEndings) {
        SCOPED_TRACE(ending.name);
        study_test::ScratchDirectory folder;
        study_test::WriteScript(folder.Path() + "/gnuplot", "#!/bin/sh\n" + RealGnuplot() + "\n" + ending.afterDrawing);
        const std::string target = folder.Path() + "/study.png";
        study_test::WriteScript(target, "the picture before\n");
        const study_test::StudyRun run = study_test::RunStudyProgram(
            {"--program", study_test::OdecomparePath(), "-o", target, "0", "2", "1", "8", "16"},
            {"PATH=" + folder.Path() + ":" + Path()});
        EXPECT_EQ(run.status, 3);
        EXPECT_EQ(run.error, ending.message);
        EXPECT_NE(run.output.find("Last order the table shows"), std::string::npos) << run.output;
        EXPECT_EQ(run.output.find("Pictures:"), std::string::npos) << run.output;
        EXPECT_EQ(study_test::ReadFile(target), "the picture before\n");
    }
}

TEST(GnuplotEnd, TextPicturesOfAGnuplotThatFailsEndWithStatusThree) {
    for (const Ending& ending : kEndings) {
        SCOPED_TRACE(ending.name);
        study_test::ScratchDirectory folder;
        study_test::WriteScript(folder.Path() + "/gnuplot", std::string("#!/bin/sh\ncat >/dev/null\nprintf 'a picture\\n\\f'\n") +
                                                                 ending.afterDrawing);
        const study_test::StudyRun run = study_test::RunStudyProgram(
            {"--program", study_test::OdecomparePath(), "--terminal-plot", "0", "2", "1", "8", "16"},
            {"PATH=" + folder.Path() + ":" + Path()});
        EXPECT_EQ(run.status, 3);
        EXPECT_EQ(run.error, ending.message);
        EXPECT_NE(run.output.find("Last order the table shows"), std::string::npos) << run.output;
    }
}

}  // namespace
