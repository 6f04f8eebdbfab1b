// Text pictures that cannot all be written to standard output (a file
// beyond the file size limit, SIGXFSZ ignored so that the write fails with
// EFBIG) are pictures not drawn: status 3 and the system's reason, though
// the report before them was written.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "study/tests/run_study.h"

namespace {

TEST(TextPictureWrite, PicturesBeyondTheFileSizeLimitAreNotDrawn) {
    study_test::ScratchDirectory scratch;
    // A gnuplot whose picture is far larger than the limit.
    study_test::WriteScript(scratch.Path() + "/gnuplot",
                            "#!/bin/sh\ncat >/dev/null\nhead -c 1000000 /dev/zero | tr '\\000' x\n");
    const std::string limited = scratch.Path() + "/limited";
    // 16 blocks of 512 bytes for dash, of 1024 for bash: room for the report.
    study_test::WriteScript(limited, "#!/bin/sh\nulimit -f 16\ntrap '' XFSZ\nexec \"$@\"\n");
    const char* path = std::getenv("PATH");
    const std::vector<std::string> environment = {"PATH=" + scratch.Path() + ":" + (path != nullptr ? path : "")};
    const std::string output = scratch.Path() + "/output";
    const study_test::StudyRun run = study_test::RunProcess(
        {limited, STUDY_PROGRAM_PATH, "--terminal-plot", "--program", study_test::OdecomparePath(), "0", "1", "1", "4"},
        environment, study_test::OutputTo{study_test::OutputTo::File, output});
    EXPECT_EQ(run.status, 3);
    EXPECT_EQ(run.error, "odecompare-study: cannot write the pictures to standard output: File too large\n");
    EXPECT_NE(study_test::ReadFile(output).find("Last order the table shows"), std::string::npos);
}

}  // namespace
