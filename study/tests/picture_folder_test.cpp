// A picture file named without a folder, as in "odecompare-study -o
// study.png ...": it is checked, made and replaced in the current folder.
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "study/tests/run_study.h"

namespace {

// The smallest complete PNG, as printf writes it: the signature, an IHDR of
// 13 bytes and an empty IEND with their CRCs.
constexpr const char* kSmallestPng =
    "\\211PNG\\r\\n\\032\\n\\000\\000\\000\\015IHDR\\000\\000\\000\\001\\000\\000\\000\\001\\010\\002"
    "\\000\\000\\000\\220wS\\336\\000\\000\\000\\000IEND\\256B`\\202";

TEST(PictureFolder, TargetWithoutAFolderIsInTheCurrentOne) {
    study_test::ScratchDirectory fake;
    study_test::WriteScript(fake.Path() + "/gnuplot", std::string("#!/bin/sh\ncat >/dev/null\nprintf '") + kSmallestPng + "'\n");
    const char* path = std::getenv("PATH");
    const std::vector<std::string> environment = {"PATH=" + fake.Path() + ":" + (path != nullptr ? path : "")};
    const std::string png = std::string("\x89PNG\r\n\x1a\n", 8) + std::string("\0\0\0\x0dIHDR", 8) +
                            std::string("\0\0\0\x01\0\0\0\x01\x08\x02\0\0\0", 13) + "\x90wS\xde" +
                            std::string("\0\0\0\0IEND", 8) + "\xae\x42\x60\x82";
    const struct {
        const char* name;
        mode_t mode;
        int status;
        const char* error;
    } cases[] = {
        {"a folder that may be written", 0755, 0, ""},
        {"a folder that may not be written", 0555, 2, "odecompare-study: cannot write the pictures to study.png: Permission denied\n"},
    };
    for (const auto& folder : cases) {
        SCOPED_TRACE(folder.name);
        if (folder.mode == 0555 && geteuid() == 0) continue;  // root may write anywhere
        study_test::ScratchDirectory current;
        chmod(current.Path().c_str(), folder.mode);
        const study_test::StudyRun run = study_test::RunProcess(
            {"/bin/sh", "-c", "cd \"$1\" && shift && exec \"$@\"", "sh", current.Path(), STUDY_PROGRAM_PATH, "--program",
             study_test::OdecomparePath(), "-o", "study.png", "0", "1", "1", "4", "8"},
            environment);
        chmod(current.Path().c_str(), 0755);
        EXPECT_EQ(run.status, folder.status);
        EXPECT_EQ(run.error, folder.error);
        if (folder.status == 0) {
            EXPECT_TRUE(run.output.ends_with("\nPictures: study.png\n")) << run.output;
            EXPECT_TRUE(study_test::ReadFile(current.Path() + "/study.png") == png);
            EXPECT_EQ(current.Entries(), std::vector<std::string>{"study.png"});
        } else {
            EXPECT_EQ(run.output, "");
            EXPECT_TRUE(current.Entries().empty());
        }
    }
}

}  // namespace
