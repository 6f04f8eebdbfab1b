// The child's pipes at their edges: an input of a byte or two, a start that
// finds no free descriptor for its pipes, and a signal that this process
// handles while it waits for the child.
#include <dirent.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/time.h>

#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "study/child_process.h"
#include "study/tests/run_study.h"

namespace {

using study_test::RunProcess;
using study_test::StudyRun;

study::ChildOutcome RunCollecting(const study::ChildRun& run, std::string& output, std::size_t mostBytes) {
    return study::RunChild(run, [&output, mostBytes](std::string_view bytes) {
        output.append(bytes);
        return output.size() <= mostBytes;  // a child that echoes more than it was given is stopped
    });
}

// The last piece of an input is as often a single byte as a longer one: a
// byte that is counted as unsent goes again, and the child reads it twice.
TEST(ChildPipes, InputsOfAFewBytesReachTheChildOnce) {
    for (const std::string input : {"x", "\n", "ab", "abc", "1\n2\n"}) {
        SCOPED_TRACE(input);
        study::ChildRun run;
        run.arguments = {"cat"};
        run.searchPath = true;
        run.input = input;
        std::string output;
        const study::ChildOutcome outcome = RunCollecting(run, output, input.size());
        EXPECT_EQ(output, input);
        EXPECT_FALSE(outcome.stopped);
        EXPECT_EQ(outcome.exitStatus, 0);
    }
}

// The descriptors this process holds, without the one that lists them.
std::set<int> OpenDescriptors() {
    std::set<int> open;
    DIR* directory = opendir("/proc/self/fd");
    if (directory == nullptr) return open;
    while (const dirent* entry = readdir(directory)) {
        if (entry->d_name[0] == '.') continue;
        const int descriptor = std::atoi(entry->d_name);
        if (descriptor != dirfd(directory)) open.insert(descriptor);
    }
    closedir(directory);
    return open;
}

// The lowest limit of descriptors under which exactly `free` new ones can
// be opened, given those open now.
rlim_t LimitLeaving(int free, const std::set<int>& open) {
    int descriptor = 0;
    for (int left = free;; ++descriptor) {
        if (open.count(descriptor) != 0) continue;
        if (left == 0) break;
        --left;
    }
    return static_cast<rlim_t>(descriptor);
}

// Each pipe takes two descriptors: with none, one or three free the first or
// the second pipe cannot be made, with four or five the third.  The child is
// not started, the reason is given, and the pipes made before are closed.
TEST(ChildPipes, PipesThatCannotAllBeMadeAreReportedAndNoneIsLeftOpen) {
    rlimit limits{};
    ASSERT_EQ(getrlimit(RLIMIT_NOFILE, &limits), 0);
    for (const int free : {0, 1, 2, 3, 4, 5}) {
        SCOPED_TRACE(std::to_string(free) + " descriptors free");
        const std::set<int> before = OpenDescriptors();
        ASSERT_FALSE(before.empty());
        rlimit lowered = limits;
        lowered.rlim_cur = LimitLeaving(free, before);
        ASSERT_EQ(setrlimit(RLIMIT_NOFILE, &lowered), 0);
        study::ChildRun run;
        run.arguments = {"/bin/sh", "-c", "echo started"};
        run.input = "some input\n";
        std::string output;
        const study::ChildOutcome outcome = RunCollecting(run, output, 100);
        ASSERT_EQ(setrlimit(RLIMIT_NOFILE, &limits), 0);
        EXPECT_EQ(outcome.startError, EMFILE);
        EXPECT_EQ(output, "");
        EXPECT_EQ(OpenDescriptors(), before);
    }
}

// The same seen by the user: odecompare could not be run, and why.
TEST(ChildPipes, StudyWithoutDescriptorsForThePipesSaysWhy) {
    for (const int free : {1, 2, 4}) {
        SCOPED_TRACE(std::to_string(free) + " descriptors free");
        const std::string limit = std::to_string(3 + free);
        const StudyRun run = RunProcess({"/bin/sh", "-c", "ulimit -n " + limit + " && exec \"$0\" \"$@\"", STUDY_PROGRAM_PATH,
                                         "--program", study_test::OdecomparePath(), "--no-plot", "0", "1", "1", "4"});
        EXPECT_EQ(run.status, 1);
        EXPECT_EQ(run.output, "");
        EXPECT_EQ(run.error, "odecompare-study: cannot run " + study_test::OdecomparePath() + ": " + std::strerror(EMFILE) + "\n");
    }
}

// The child that the alarm's handler wakes up.
std::atomic<pid_t> childToWake{0};
static_assert(std::atomic<pid_t>::is_always_lock_free);

void WakeTheChild(int) {
    const pid_t child = childToWake.load();
    if (child > 0) kill(child, SIGUSR1);
}

double ProcessorSeconds() {
    rusage usage{};
    getrusage(RUSAGE_THREAD, &usage);
    const auto seconds = [](const timeval& time) { return static_cast<double>(time.tv_sec) + time.tv_usec / 1e6; };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

// A program that handles a signal of its own (here an alarm) may get it
// while the child is waited for, which interrupts the wait.  The child
// writes its number and waits; the alarm comes while it is quiet, and its
// handler tells the child to write its last line, close its streams and
// run a second more.  Nothing of its output is lost, it ends as it would,
// and the study waits for it asleep after it has closed its streams.
TEST(ChildPipes, SignalHandledDuringTheWaitsLosesNothing) {
    struct sigaction handler {};
    handler.sa_handler = WakeTheChild;
    sigemptyset(&handler.sa_mask);
    handler.sa_flags = 0;  // no restart: the waits see EINTR
    struct sigaction previous {};
    ASSERT_EQ(sigaction(SIGALRM, &handler, &previous), 0);
    study::ChildRun run;
    run.arguments = {"/bin/sh", "-c",
                     "trap 'kill $! 2>/dev/null; echo last; exec >&- 2>&-; sleep 1; exit 0' USR1\n"
                     "echo $$\n"
                     "sleep 1000 >/dev/null 2>&1 & wait\n"};
    std::string output;
    const double before = ProcessorSeconds();
    const study::ChildOutcome outcome = study::RunChild(run, [&output](std::string_view bytes) {
        const bool first = output.empty();
        output.append(bytes);
        if (first) {
            childToWake.store(std::stoi(output));
            itimerval alarm{};
            alarm.it_value.tv_usec = 50 * 1000;  // while the study waits in poll for the quiet child
            setitimer(ITIMER_REAL, &alarm, nullptr);
        }
        return true;
    });
    const double busy = ProcessorSeconds() - before;
    const itimerval none{};
    setitimer(ITIMER_REAL, &none, nullptr);
    sigaction(SIGALRM, &previous, nullptr);
    const std::string number = std::to_string(childToWake.exchange(0));
    EXPECT_EQ(output, number + "\nlast\n");
    EXPECT_EQ(outcome.exitStatus, 0);
    EXPECT_EQ(outcome.signal, 0);
    EXPECT_LT(busy, 0.25) << "seconds of processor time while the child ran for one after closing its streams";
}

}  // namespace

namespace {

// A program that cannot be started: its reason is given, and the three pipes
// made for it are all closed again, as a study that runs many children (the
// page's host, a script of many studies) would see by running out of them.
TEST(ChildPipes, ProgramThatCannotBeStartedLeavesNoPipeOpen) {
    study_test::ScratchDirectory scratch;
    const std::string notExecutable = scratch.Path() + "/not-executable";
    study_test::WriteScript(notExecutable, "#!/bin/sh\necho started\n");
    ASSERT_EQ(chmod(notExecutable.c_str(), 0644), 0);
    const struct {
        const char* name;
        std::string program;
        bool searchPath;
        int error;
    } cases[] = {
        {"no such file", scratch.Path() + "/no-such-program", false, ENOENT},
        {"not in PATH", "odecompare-no-such-program", true, ENOENT},
        {"not executable", notExecutable, false, EACCES},
    };
    for (const auto& start : cases) {
        SCOPED_TRACE(start.name);
        const std::set<int> before = OpenDescriptors();
        study::ChildRun run;
        run.arguments = {start.program};
        run.searchPath = start.searchPath;
        run.input = "some input\n";
        std::string output;
        const study::ChildOutcome outcome = RunCollecting(run, output, 100);
        EXPECT_EQ(outcome.startError, start.error);
        EXPECT_EQ(output, "");
        EXPECT_EQ(OpenDescriptors(), before);
    }
}

}  // namespace
