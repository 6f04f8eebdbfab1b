// Without --program the study runs the odecompare beside its own executable,
// which it finds through /proc.  On a system without /proc (a container or a
// chroot that lacks it) it runs the one named odecompare in the current
// directory, and names it when there is none.
#include <unistd.h>

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "study/tests/run_study.h"

namespace {

// unshare(1) gives the study a mount namespace of its own, in a user
// namespace so that no privilege is needed, where /proc is an empty tmpfs.
constexpr const char* kUnshare = "/usr/bin/unshare";
constexpr int kNoNamespace = 99;

study_test::StudyRun RunWithoutProc(const std::string& directory) {
    return study_test::RunProcess({kUnshare, "--user", "--map-root-user", "--mount", "/bin/sh", "-c",
                                   "mount -t tmpfs none /proc 2>/dev/null || exit " + std::to_string(kNoNamespace) +
                                       "\ncd \"$1\" && exec \"$0\" --no-plot 0 1 1 4 8",
                                   STUDY_PROGRAM_PATH, directory});
}

TEST(DefaultProgram, WithoutProcItIsTheOdecompareOfTheCurrentDirectory) {
    if (access(kUnshare, X_OK) != 0) GTEST_SKIP() << kUnshare << " is missing";
    if (study_test::kAddressSanitized) GTEST_SKIP() << "the sanitizers' run-time cannot work without /proc";
    study_test::ScratchDirectory empty;
    const study_test::StudyRun missing = RunWithoutProc(empty.Path());
    if (missing.status == kNoNamespace || missing.error.starts_with("unshare:")) {
        GTEST_SKIP() << "no user and mount namespace here: " << missing.error;
    }
    EXPECT_EQ(missing.status, 1);
    EXPECT_EQ(missing.output, "");
    EXPECT_EQ(missing.error, "odecompare-study: cannot run odecompare: No such file or directory\n");

    study_test::ScratchDirectory beside;
    study_test::WriteScript(beside.Path() + "/odecompare", "#!/bin/sh\nexec " + study_test::OdecomparePath() + "\n");
    const study_test::StudyRun found = RunWithoutProc(beside.Path());
    EXPECT_EQ(found.status, 0) << found.error;
    EXPECT_EQ(found.error, "");
    EXPECT_NE(found.output.find("Last order the table shows"), std::string::npos) << found.output;
}

}  // namespace
