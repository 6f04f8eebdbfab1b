// A line longer than 4096 bytes is not odecompare's table: the study stops
// there and its message quotes the line's beginning only, marked as cut.  A
// line of 4096 bytes is still read as a line (and is no table).
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "study/tests/run_study.h"

namespace {

TEST(OverlongLine, TheMessageQuotesItsBeginningOnly) {
    study_test::ScratchDirectory scratch;
    const std::string program = scratch.Path() + "/writer";
    const std::string overlong = "wrote a line of more than 4096 bytes, which is not odecompare's table: \"";
    for (const int length : {4096, 4097, 100000}) {
        SCOPED_TRACE(length);
        // Digits in turn, so that where the quoted part comes from shows.
        std::string line;
        while (static_cast<int>(line.size()) < length) line += static_cast<char>('0' + line.size() % 10);
        study_test::WriteScript(program, "#!/bin/sh\nyes 0123456789 | tr -d '\\n' | head -c " + std::to_string(length) +
                                             "\nprintf '\\n'\n");
        const study_test::StudyRun run =
            study_test::RunStudyProgram({"--no-plot", "--program", program, "0", "2", "1", "8", "16"});
        EXPECT_EQ(run.status, 1);
        EXPECT_EQ(run.output, "");
        const std::string start = "odecompare-study: " + program + " ";
        ASSERT_TRUE(run.error.starts_with(start)) << run.error;
        const std::string said = run.error.substr(start.size());
        if (length == 4096) {
            EXPECT_EQ(said, "wrote 0 tables, not 2: is it odecompare?\n");
            continue;
        }
        ASSERT_TRUE(said.starts_with(overlong)) << said;
        const std::string end = "...\"\n";
        ASSERT_TRUE(said.ends_with(end)) << said;
        const std::string quoted = said.substr(overlong.size(), said.size() - overlong.size() - end.size());
        EXPECT_FALSE(quoted.empty());
        EXPECT_LE(quoted.size(), 200u);
        // Its first hundred bytes, half of what an excerpt may hold.
        EXPECT_EQ(quoted.size(), 100u);
        EXPECT_EQ(quoted, line.substr(0, quoted.size()));
    }
}

}  // namespace
