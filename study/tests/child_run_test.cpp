// How the study runs a child and reads its end: the whole of an input that
// takes many writes reaches it byte for byte, a child ended by a signal is
// reported as such (odecompare's failure, gnuplot's), and a run gives back
// all the memory it took.
#include <malloc.h>
#include <signal.h>
#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "study/child_process.h"
#include "study/tests/run_study.h"

namespace {

using study_test::RunStudyProgram;
using study_test::ScratchDirectory;
using study_test::StudyRun;

std::string Path() { return std::getenv("PATH") != nullptr ? std::getenv("PATH") : ""; }

study::ChildOutcome RunCollecting(const study::ChildRun& run, std::string& output) {
    return study::RunChild(run, [&output](std::string_view bytes) {
        output.append(bytes);
        return true;
    });
}

// Far more than a pipe holds, in bytes that differ from their neighbours,
// so that a piece sent twice, skipped or taken from beyond the input shows.
TEST(ChildRun, InputOfManyWritesReachesTheChildWhole) {
    std::string input(3 * 1024 * 1024 + 17, '\0');
    for (std::size_t at = 0; at < input.size(); ++at) input[at] = static_cast<char>(at * 7 % 251);
    study::ChildRun run;
    run.arguments = {"cat"};
    run.searchPath = true;
    run.input = input;
    std::string output;
    const study::ChildOutcome outcome = RunCollecting(run, output);
    EXPECT_EQ(outcome.startError, 0);
    EXPECT_EQ(outcome.exitStatus, 0);
    EXPECT_EQ(outcome.signal, 0);
    ASSERT_EQ(output.size(), input.size());
    EXPECT_TRUE(output == input) << "the bytes differ from the first at " << std::mismatch(output.begin(), output.end(), input.begin()).first - output.begin();
}

// The last bytes of a child that are still in the pipe when it is found to
// have exited are read all the same.  The child writes its number, then,
// told by a signal that the first line has been read, its last line, and
// exits; only once it has is the first line's handling over.
TEST(ChildRun, BytesLeftInThePipeByAChildThatHasExitedAreRead) {
    study::ChildRun run;
    run.arguments = {"/bin/sh", "-c",
                     "trap 'kill $! 2>/dev/null; echo last; exit 0' USR1\n"
                     "echo $$\n"
                     "sleep 1000 >/dev/null 2>&1 & wait\n"};
    std::string output;
    const study::ChildOutcome outcome = study::RunChild(run, [&output](std::string_view bytes) {
        const bool first = output.empty();
        output.append(bytes);
        if (first) {
            const pid_t child = std::stoi(output);
            kill(child, SIGUSR1);
            // Exited: a zombie that only its parent's wait removes.
            const std::string stat = "/proc/" + std::to_string(child) + "/stat";
            const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
            while (std::chrono::steady_clock::now() < deadline) {
                const std::string now = study_test::ReadFile(stat);
                const std::size_t close = now.rfind(')');
                if (close != std::string::npos && now.compare(close, 4, ") Z ") == 0) break;
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
            }
        }
        return true;
    });
    EXPECT_EQ(outcome.exitStatus, 0);
    EXPECT_TRUE(output.ends_with("\nlast\n")) << output;
}

// A child that stops reading its input and runs on: the input is given up
// at once (EPIPE), and the study waits for the child without a busy loop,
// taking a small part of the time the child runs.
TEST(ChildRun, ChildThatClosesItsInputIsWaitedForAsleep) {
    study::ChildRun run;
    run.arguments = {"/bin/sh", "-c", "exec 0<&-\nsleep 1\n"};
    run.input = std::string(1024 * 1024, 'x');  // more than a pipe holds
    rusage before {};
    getrusage(RUSAGE_THREAD, &before);
    std::string output;
    const study::ChildOutcome outcome = RunCollecting(run, output);
    rusage after {};
    getrusage(RUSAGE_THREAD, &after);
    EXPECT_EQ(outcome.exitStatus, 0);
    const auto seconds = [](const timeval& time) { return static_cast<double>(time.tv_sec) + time.tv_usec / 1e6; };
    const double busy = seconds(after.ru_utime) + seconds(after.ru_stime) - seconds(before.ru_utime) - seconds(before.ru_stime);
    EXPECT_LT(busy, 0.25) << "seconds of processor time while the child slept for one";
}

// Of a long standard error the last kErrorBytesKept bytes are kept, and
// all of them counted.
TEST(ChildRun, EndOfALongStandardErrorIsKeptAndAllOfItCounted) {
    std::string said;
    for (int line = 0; line < 2000; ++line) said += std::to_string(line) + "\n";  // 8890 bytes
    study::ChildRun run;
    run.arguments = {"/bin/sh", "-c", "cat >&2"};
    run.input = said;
    std::string output;
    const study::ChildOutcome outcome = RunCollecting(run, output);
    EXPECT_EQ(outcome.exitStatus, 0);
    EXPECT_EQ(output, "");
    EXPECT_EQ(outcome.errorBytes, said.size());
    EXPECT_EQ(outcome.errorTail, said.substr(said.size() - study::kErrorBytesKept));
}

// How a child ended, as its parent's wait tells it.
TEST(ChildRun, HowTheChildEnded) {
    const struct {
        const char* script;
        int exitStatus;
        int signal;
    } cases[] = {
        {"exit 0", 0, 0},
        {"exit 7", 7, 0},
        {"exit 255", 255, 0},
        {"kill -TERM $$", -1, 15},
        {"kill -KILL $$", -1, 9},
    };
    for (const auto& end : cases) {
        SCOPED_TRACE(end.script);
        study::ChildRun run;
        run.arguments = {"/bin/sh", "-c", end.script};
        std::string output;
        const study::ChildOutcome outcome = RunCollecting(run, output);
        EXPECT_EQ(outcome.startError, 0);
        EXPECT_EQ(outcome.exitStatus, end.exitStatus);
        EXPECT_EQ(outcome.signal, end.signal);
        EXPECT_FALSE(outcome.timedOut);
    }
}

// The study runs two children, but one that runs it (the page's host, a
// script of many studies) may call it again and again: a run leaks nothing.
TEST(ChildRun, GivesBackAllTheMemoryItTook) {
    study::ChildRun run;
    run.arguments = {"/bin/sh", "-c", "cat; echo done >&2"};
    run.input = "some input\n";
    run.environment = {"ODECOMPARE_STUDY_TEST=1"};
    std::string output;
    RunCollecting(run, output);  // what the first run sets up once
    output.clear();
    output.reserve(64);
    const std::size_t before = mallinfo2().uordblks;
    constexpr int kRuns = 200;
    for (int time = 0; time < kRuns; ++time) {
        output.clear();
        RunCollecting(run, output);
    }
    const std::size_t after = mallinfo2().uordblks;
    EXPECT_EQ(output, "some input\n");
    // The heap's count of bytes in use holds the small blocks that the
    // allocator keeps at hand for reuse: it varies by a few hundred bytes
    // whatever the runs, while a block kept by each run adds up.  Under a
    // sanitizer, which keeps its own heap, both are zero.
    const std::size_t grown = after > before ? after - before : 0;
    EXPECT_LT(grown, std::size_t{kRuns} * 16) << grown / kRuns << " bytes kept by each run";
}

// A child ended by a signal: the user is told which, with its name.
TEST(ChildRun, ChildEndedBySignalIsReported) {
    const struct {
        const char* name;
        const char* odecompare;  // a script in its place, or empty for the build's
        const char* gnuplot;
        int status;
        const char* message;
    } cases[] = {
        {"odecompare by SIGTERM", "#!/bin/sh\nkill -TERM $$\n", "", 1,
         " failed on m = 8 (problem 1 of 2) before its table: it was ended by signal 15 (Terminated)\n"},
        {"odecompare by SIGKILL", "#!/bin/sh\nkill -KILL $$\n", "", 1,
         " failed on m = 8 (problem 1 of 2) before its table: it was ended by signal 9 (Killed)\n"},
        {"gnuplot by SIGTERM", "", "#!/bin/sh\ncat >/dev/null\nkill -TERM $$\n", 3,
         "gnuplot was ended by signal 15 (Terminated)\n"},
    };
    for (const auto& end : cases) {
        SCOPED_TRACE(end.name);
        ScratchDirectory scratch;
        std::string program = study_test::OdecomparePath();
        if (*end.odecompare != '\0') {
            program = scratch.Path() + "/odecompare";
            study_test::WriteScript(program, end.odecompare);
        }
        if (*end.gnuplot != '\0') study_test::WriteScript(scratch.Path() + "/gnuplot", end.gnuplot);
        const StudyRun run = RunStudyProgram({"--program", program, "-o", scratch.Path() + "/study.png", "0", "2", "1", "8", "16"},
                                             {"PATH=" + scratch.Path() + ":" + Path()});
        EXPECT_EQ(run.status, end.status);
        const std::string expected =
            std::string("odecompare-study: ") + (*end.odecompare != '\0' ? program : "") + end.message;
        EXPECT_EQ(run.error, expected);
    }
}

}  // namespace

namespace {

// A child's environment is this program's, with each variable that the run
// names replaced by the run's value, and the run's new ones added: a name is
// the whole of what comes before its "=", so a variable whose name is
// another's with a letter more, less or changed is kept.
TEST(ChildRun, EnvironmentIsThisProgramsWithTheRunsOwn) {
    const std::vector<std::pair<const char*, const char*>> kept = {
        {"ODECOMPARE_STUDY_T", "replaced"}, {"XDECOMPARE_STUDY_T", "other first letter"},
        {"ODECOMPARE_STUDY_TX", "a letter more"}, {"ODECOMPARE_STUDY_", "a letter less"}};
    for (const auto& [name, value] : kept) setenv(name, value, 1);
    study::ChildRun run;
    run.arguments = {"/usr/bin/env"};
    run.environment = {"ODECOMPARE_STUDY_T=given", "ODECOMPARE_STUDY_NEW=added"};
    std::string output;
    const study::ChildOutcome outcome = RunCollecting(run, output);
    for (const auto& [name, value] : kept) unsetenv(name);
    EXPECT_EQ(outcome.exitStatus, 0);
    std::vector<std::string> ours;
    for (const std::string& line : study_test::Lines(output)) {
        if (line.starts_with("ODECOMPARE_STUDY_") || line.starts_with("XDECOMPARE_STUDY_")) ours.push_back(line);
    }
    std::sort(ours.begin(), ours.end());
    const std::vector<std::string> expected = {"ODECOMPARE_STUDY_=a letter less", "ODECOMPARE_STUDY_NEW=added",
                                               "ODECOMPARE_STUDY_T=given", "ODECOMPARE_STUDY_TX=a letter more",
                                               "XDECOMPARE_STUDY_T=other first letter"};
    EXPECT_EQ(ours, expected);
}

}  // namespace
