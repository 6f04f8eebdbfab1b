// A picture file whose temporary name beside it (its name and six
// characters more) is the longest path the system takes, 4095 bytes: the
// picture is made and put in place.  With one byte more no temporary file
// can be made, and the study says so (status 3).
#include <limits.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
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

// Folders of 200 characters inside `root` until a file in the last one can
// be named with `length` bytes, and that name, ending in ".png".
std::string TargetOfLength(const std::string& root, std::size_t length) {
    std::string folder = root;
    while (length - folder.size() > 200 + 1 + 100) {
        folder += "/" + std::string(200, 'd');
        if (mkdir(folder.c_str(), 0755) != 0) return "";
    }
    const std::size_t name = length - folder.size() - 1;
    return folder + "/" + std::string(name - 4, 'p') + ".png";
}

TEST(PicturePathLimit, TheLongestTemporaryNameAndOneMore) {
    static_assert(PATH_MAX == 4096);
    study_test::ScratchDirectory fake;
    study_test::WriteScript(fake.Path() + "/gnuplot", std::string("#!/bin/sh\ncat >/dev/null\nprintf '") + kSmallestPng + "'\n");
    const char* path = std::getenv("PATH");
    const std::vector<std::string> environment = {"PATH=" + fake.Path() + ":" + (path != nullptr ? path : "")};
    const struct {
        const char* name;
        std::size_t length;  // of the target's name
        int status;
    } cases[] = {
        {"a temporary name of 4095 bytes", 4095 - 7, 0},
        {"a temporary name of 4096 bytes", 4096 - 7, 3},
    };
    for (const auto& limit : cases) {
        SCOPED_TRACE(limit.name);
        study_test::ScratchDirectory pictures;
        const std::string target = TargetOfLength(pictures.Path(), limit.length);
        ASSERT_EQ(target.size(), limit.length);
        const study_test::StudyRun run = study_test::RunStudyProgram(
            {"--program", study_test::OdecomparePath(), "-o", target, "0", "1", "1", "4"}, environment);
        EXPECT_EQ(run.status, limit.status) << run.error;
        const std::string folder = target.substr(0, target.rfind('/'));
        if (limit.status == 0) {
            EXPECT_EQ(run.error, "");
            EXPECT_TRUE(run.output.ends_with("\nPictures: " + target + "\n")) << run.output;
            EXPECT_EQ(study_test::ReadFile(target).size(), 8u + 25 + 12);
            EXPECT_EQ(study_test::DirectoryEntries(folder), std::vector<std::string>{target.substr(folder.size() + 1)});
        } else {
            EXPECT_EQ(run.error, "odecompare-study: cannot write the pictures to " + target + ": " +
                                     std::strerror(ENAMETOOLONG) + "\n");
            EXPECT_TRUE(study_test::DirectoryEntries(folder).empty());
        }
    }
}

}  // namespace
