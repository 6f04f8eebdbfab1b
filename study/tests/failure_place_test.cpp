// Where odecompare failed, as the message says it: before a table, after so
// many of a table's rows, or after the last table.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "study/tests/run_study.h"

namespace {

TEST(FailurePlace, TheMessageSaysWhereOdecompareFailed) {
    study_test::ScratchDirectory scratch;
    const std::string odecompare = study_test::OdecomparePath();
    const struct {
        const char* name;
        std::string script;
        const char* where;
    } cases[] = {
        {"at once", "#!/bin/sh\nexit 3\n", "failed on m = 4 (problem 1 of 2) before its table"},
        // The second table (m = 8) is the only one with x = 0.125.  Once sed
        // has quit, odecompare may or may not meet the closed pipe (and
        // report it); that report is not what this case is about.
        {"inside the second table", "#!/bin/sh\n" + odecompare + " 2>/dev/null | sed '/^| 0.125 |/q'\nexit 3\n",
         "failed on m = 8 (problem 2 of 2) after 2 of the table's 9 rows"},
        // The header's last line is the first that begins with this separator.
        {"after the first table's header, before its first row",
         "#!/bin/sh\n" + odecompare + " 2>/dev/null | sed '/^|-------|----------------|/q'\nexit 3\n",
         "failed on m = 4 (problem 1 of 2) after 0 of the table's 5 rows"},
        {"after the last table", "#!/bin/sh\n" + odecompare + "\nexit 3\n", "failed after the last table"},
    };
    for (const auto& failure : cases) {
        SCOPED_TRACE(failure.name);
        const std::string program = scratch.Path() + "/failing";
        study_test::WriteScript(program, failure.script);
        const study_test::StudyRun run = study_test::RunStudyProgram({"--no-plot", "--program", program, "0", "1", "1", "4", "8"});
        EXPECT_EQ(run.status, 1);
        EXPECT_EQ(run.output, "");
        EXPECT_EQ(run.error, "odecompare-study: " + program + " " + failure.where + ": exit status 3\n");
    }
}

}  // namespace
