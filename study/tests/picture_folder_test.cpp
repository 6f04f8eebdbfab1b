// A picture file named without a folder, as in "odecompare-study -o
// study.png ...": it is checked, made and replaced in the current folder;
// and one in a folder named relative to it ("-o p/study.png").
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
        const char* target;
        const char* made;  // a folder made in the current one first, or none
        int status;
        const char* error;
    } cases[] = {
        {"a folder that may be written", 0755, "study.png", "", 0, ""},
        {"a folder that may not be written", 0555, "study.png", "", 2,
         "odecompare-study: cannot write the pictures to study.png: Permission denied\n"},
        // A folder named relative to the current one, of a single letter.
        {"a folder of one letter", 0755, "p/study.png", "p", 0, ""},
        {"a missing folder of one letter", 0755, "p/study.png", "", 2,
         "odecompare-study: cannot write the pictures to p/study.png: No such file or directory\n"},
    };
    for (const auto& folder : cases) {
        SCOPED_TRACE(folder.name);
        if (folder.mode == 0555 && geteuid() == 0) continue;  // root may write anywhere
        study_test::ScratchDirectory current;
        const std::string made = *folder.made != '\0' ? current.Path() + "/" + folder.made : current.Path();
        if (*folder.made != '\0') {
            ASSERT_EQ(mkdir(made.c_str(), 0755), 0);
        }
        chmod(current.Path().c_str(), folder.mode);
        const study_test::StudyRun run = study_test::RunProcess(
            {"/bin/sh", "-c", "cd \"$1\" && shift && exec \"$@\"", "sh", current.Path(), STUDY_PROGRAM_PATH, "--program",
             study_test::OdecomparePath(), "-o", folder.target, "0", "1", "1", "4", "8"},
            environment);
        chmod(current.Path().c_str(), 0755);
        EXPECT_EQ(run.status, folder.status);
        EXPECT_EQ(run.error, folder.error);
        if (folder.status == 0) {
            EXPECT_TRUE(run.output.ends_with(std::string("\nPictures: ") + folder.target + "\n")) << run.output;
            EXPECT_TRUE(study_test::ReadFile(current.Path() + "/" + folder.target) == png);
            EXPECT_EQ(study_test::DirectoryEntries(made), std::vector<std::string>{"study.png"});
        } else {
            EXPECT_EQ(run.output, "");
            EXPECT_TRUE(current.Entries().empty());
        }
    }
}

}  // namespace
