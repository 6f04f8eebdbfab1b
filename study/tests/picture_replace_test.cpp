// The finished picture replaces its target by a rename, which can still fail
// when the picture is complete: here gnuplot has made a directory of the
// target's name meanwhile.  The user is told why, with status 3, the report
// does not say where pictures are, and the temporary file is removed.
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include <sys/stat.h>

#include <gtest/gtest.h>

#include "study/tests/run_study.h"

namespace {

// The smallest complete PNG, as printf writes it: the signature, an IHDR of
// 13 bytes and an empty IEND with their CRCs.
constexpr const char* kSmallestPng =
    "\\211PNG\\r\\n\\032\\n\\000\\000\\000\\015IHDR\\000\\000\\000\\001\\000\\000\\000\\001\\010\\002"
    "\\000\\000\\000\\220wS\\336\\000\\000\\000\\000IEND\\256B`\\202";

TEST(PictureReplace, TargetThatCannotBeReplacedIsReported) {
    study_test::ScratchDirectory fake;
    study_test::ScratchDirectory pictures;
    const std::string target = pictures.Path() + "/study.png";
    study_test::WriteScript(fake.Path() + "/gnuplot", "#!/bin/sh\ncat >/dev/null\nmkdir '" + target + "'\nprintf '" +
                                                          kSmallestPng + "'\n");
    const char* path = std::getenv("PATH");
    const study_test::StudyRun run =
        study_test::RunStudyProgram({"--program", study_test::OdecomparePath(), "-o", target, "0", "1", "1", "4", "8"},
                                    {"PATH=" + fake.Path() + ":" + (path != nullptr ? path : "")});
    EXPECT_EQ(run.status, 3);
    EXPECT_EQ(run.error, "odecompare-study: cannot write the pictures to " + target + ": " + std::strerror(EISDIR) + "\n");
    EXPECT_TRUE(run.output.ends_with("what the table can show.\n")) << run.output;
    EXPECT_EQ(pictures.Entries(), std::vector<std::string>{"study.png"});
    struct stat status {};
    EXPECT_TRUE(stat(target.c_str(), &status) == 0 && S_ISDIR(status.st_mode));
}

}  // namespace
