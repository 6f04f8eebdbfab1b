// A child's run at the edges of what the study keeps and allows: the last
// 4 KiB of a long standard error, a time limit of a single millisecond or
// one that passes while the child still writes, and an input that the child
// left unread when it ended.
#include <signal.h>

#include <chrono>
#include <string>
#include <string_view>

#include <gtest/gtest.h>

#include "study/child_process.h"

namespace {

// Of a standard error longer than 4 KiB, the last 4096 bytes are kept, all
// of them counted.
TEST(ChildLimits, TheLastFourKibibytesOfAStandardError) {
    std::string error(10000, '\0');
    for (std::size_t at = 0; at < error.size(); ++at) error[at] = static_cast<char>('a' + at * 7 % 26);
    study::ChildRun run;
    run.arguments = {"/bin/sh", "-c", "exec cat >&2"};
    run.input = error;
    const study::ChildOutcome outcome = study::RunChild(run, [](std::string_view) { return true; });
    EXPECT_EQ(outcome.exitStatus, 0);
    EXPECT_EQ(outcome.errorBytes, error.size());
    EXPECT_EQ(outcome.errorTail, error.substr(error.size() - 4096));
}

struct LimitCase {
    const char* name;
    const char* script;
    std::chrono::milliseconds limit;
};

// Past its limit the child is killed at once, whatever it would have done
// next: it neither runs on to its own end (one that sleeps past a limit of
// 1 ms) nor gets to end by itself once its pipes are closed (one that
// writes and, its output gone, would exit with status 7).
TEST(ChildLimits, PastItsLimitAChildIsKilledAtOnce) {
    const LimitCase cases[] = {
        {"a limit of one millisecond", "exec sleep 3", std::chrono::milliseconds(1)},
        {"still writing", "trap '' PIPE\nwhile echo x; do sleep 0.03; done\nexit 7", std::chrono::milliseconds(200)},
    };
    for (const LimitCase& limit : cases) {
        SCOPED_TRACE(limit.name);
        study::ChildRun run;
        run.arguments = {"/bin/sh", "-c", limit.script};
        run.timeLimit = limit.limit;
        const study::ChildOutcome outcome = study::RunChild(run, [](std::string_view) { return true; });
        EXPECT_TRUE(outcome.timedOut);
        EXPECT_EQ(outcome.signal, SIGKILL);
        EXPECT_EQ(outcome.exitStatus, -1);
    }
}

// Once the child has ended, its standard input is closed: a process that it
// left behind, holding that pipe, reads what had been sent by then (no more
// than the pipe holds) and is sent nothing more.
TEST(ChildLimits, NothingMoreIsSentOnceTheChildHasEnded) {
    std::string input(1024 * 1024, '\0');
    for (std::size_t at = 0; at < input.size(); ++at) input[at] = static_cast<char>('a' + at * 11 % 26);
    study::ChildRun run;
    run.arguments = {"/bin/sh", "-c", "exec 3<&0\n(sleep 0.6; exec cat <&3) &\nexit 0"};
    run.input = input;
    std::string output;
    const study::ChildOutcome outcome = study::RunChild(run, [&output](std::string_view bytes) {
        output.append(bytes);
        return true;
    });
    EXPECT_EQ(outcome.exitStatus, 0);
    EXPECT_LT(output.size(), input.size() / 4);
    EXPECT_TRUE(output == input.substr(0, output.size()));
}

}  // namespace
