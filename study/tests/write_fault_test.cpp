// A write of the report or of the picture that takes nothing, just after
// one that was interrupted (a preloaded library makes them so): the study
// says that there is no room, as it would for a full disk, and neither waits
// on nor counts a write that made no progress.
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

TEST(WriteFault, AWriteThatTakesNothingIsNoRoom) {
    // A sanitizer's own write, in the program, comes before a preloaded one.
    if (study_test::kAddressSanitized) GTEST_SKIP() << "the preloaded write is not reached under AddressSanitizer";
    study_test::ScratchDirectory fake;
    study_test::ScratchDirectory pictures;
    study_test::WriteScript(fake.Path() + "/gnuplot", std::string("#!/bin/sh\ncat >/dev/null\nprintf '") + kSmallestPng + "'\n");
    const char* path = std::getenv("PATH");
    const std::string target = pictures.Path() + "/study.png";
    const std::string noRoom = std::strerror(ENOSPC);
    const struct {
        const char* name;
        std::vector<std::string> arguments;
        std::string file;  // as the library names it, and the first fault's errno when not EINTR
        int status;
        std::string error;
        bool reportWritten;
    } cases[] = {
        {"the report", {"--no-plot", "0", "1", "1", "4"}, "-", 1,
         "odecompare-study: cannot write the report to standard output: " + noRoom + "\n", false},
        // A write that takes nothing after one that found no room: the wait
        // was for room, and none was made.
        {"the report, after no room", {"--no-plot", "0", "1", "1", "4"}, "- EAGAIN", 1,
         "odecompare-study: cannot write the report to standard output: " + noRoom + "\n", false},
        {"the picture", {"-o", target, "0", "1", "1", "4"}, target, 3,
         "odecompare-study: cannot write the pictures to " + target + ": " + noRoom + "\n", true},
    };
    for (const auto& write : cases) {
        SCOPED_TRACE(write.name);
        std::vector<std::string> words = {"--program", study_test::OdecomparePath()};
        words.insert(words.end(), write.arguments.begin(), write.arguments.end());
        const study_test::StudyRun run = study_test::RunStudyProgram(
            words, {"PATH=" + fake.Path() + ":" + (path != nullptr ? path : ""), std::string("LD_PRELOAD=") + STUDY_WRITE_FAULT_LIBRARY,
                    "ODECOMPARE_STUDY_WRITE_FAULT=1 " + write.file});
        EXPECT_EQ(run.status, write.status);
        EXPECT_EQ(run.error, write.error);
        if (write.reportWritten) {
            EXPECT_TRUE(run.output.ends_with("what the table can show.\n")) << run.output;
        } else {
            EXPECT_EQ(run.output, "");
        }
        EXPECT_TRUE(pictures.Entries().empty());
    }
}

}  // namespace
