// odecompare-study ended by a signal at several points: while odecompare
// runs, while a gnuplot that hangs has its temporary picture open, and while
// gnuplot writes into it.  Afterwards no temporary file is left, no child is
// still running, and the study died by the same signal.
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "study/tests/run_study.h"

namespace {

using Clock = std::chrono::steady_clock;

// Starts the built study with standard output to `output` and standard error
// to /dev/null, with the signals' dispositions a shell gives a command run in
// the foreground, but for `ignored` (when not 0), ignored as nohup or a
// background job leaves it.
pid_t StartStudy(const std::vector<std::string>& arguments, const std::string& path, int output, int ignored = 0) {
    std::vector<std::string> words = {STUDY_PROGRAM_PATH, "--program", study_test::OdecomparePath()};
    words.insert(words.end(), arguments.begin(), arguments.end());
    std::vector<std::string> environment = study_test::ChildEnvironment({"PATH=" + path});
    const pid_t child = fork();
    if (child == 0) {
        for (const int signal : {SIGINT, SIGTERM, SIGHUP, SIGPIPE}) std::signal(signal, signal == ignored ? SIG_IGN : SIG_DFL);
        sigset_t none;
        sigemptyset(&none);
        sigprocmask(SIG_SETMASK, &none, nullptr);
        dup2(output, 1);
        const int null = open("/dev/null", O_RDWR);
        dup2(null, 0);
        dup2(null, 2);
        for (int fd = 3; fd < 256; ++fd) close(fd);
        std::vector<char*> argv = study_test::ExecList(words);
        std::vector<char*> envp = study_test::ExecList(environment);
        execve(argv[0], argv.data(), envp.data());
        _exit(127);
    }
    return child;
}

// The processes whose parent is `parent`, by their names.
std::vector<std::pair<pid_t, std::string>> ChildrenOf(pid_t parent) {
    std::vector<std::pair<pid_t, std::string>> children;
    for (const std::string& entry : study_test::DirectoryEntries("/proc")) {
        if (entry.find_first_not_of("0123456789") != std::string::npos) continue;
        // /proc/PID/stat: "PID (name) state PPID ..."; the name may hold blanks.
        const std::string stat = study_test::ReadFile("/proc/" + entry + "/stat");
        const std::size_t close = stat.rfind(')');
        if (close == std::string::npos) continue;
        std::istringstream rest(stat.substr(close + 1));
        std::string state;
        pid_t ppid = 0;
        rest >> state >> ppid;
        if (ppid == parent) {
            const std::size_t open = stat.find('(');
            children.emplace_back(std::stoi(entry), stat.substr(open + 1, close - open - 1));
        }
    }
    return children;
}

bool WaitFor(const std::function<bool()>& condition) {
    const auto deadline = Clock::now() + std::chrono::seconds(20);
    while (Clock::now() < deadline) {
        if (condition()) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return false;
}

bool Running(pid_t process) { return kill(process, 0) == 0 || errno != ESRCH; }

pid_t ChildNamed(pid_t parent, const std::string& name) {
    for (const auto& [pid, comm] : ChildrenOf(parent)) {
        if (comm == name) return pid;
    }
    return 0;
}

bool HasTemporaryPicture(const study_test::ScratchDirectory& folder) {
    for (const std::string& name : folder.Entries()) {
        if (name.starts_with("study.png.")) return true;
    }
    return false;
}

enum class Point { OdecompareRuns, GnuplotHangs, GnuplotWrites };

struct SignalCase {
    int signal;
    Point point;
};

std::string PointName(Point point) {
    switch (point) {
    case Point::OdecompareRuns: return "WhileOdecompareRuns";
    case Point::GnuplotHangs: return "WhileGnuplotHangs";
    case Point::GnuplotWrites: return "WhileGnuplotWrites";
    }
    return "";
}

class EndedBySignal : public testing::TestWithParam<SignalCase> {};

TEST_P(EndedBySignal, LeavesNoTemporaryFileAndNoChild) {
    const SignalCase& which = GetParam();
    study_test::ScratchDirectory scratch;
    study_test::ScratchDirectory pictures;
    // A gnuplot that hangs, at once or after the start of a PNG.
    const std::string fakes = scratch.Path() + "/bin";
    mkdir(fakes.c_str(), 0755);
    study_test::WriteScript(fakes + "/gnuplot", which.point == Point::GnuplotWrites
                                                    ? "#!/bin/sh\nprintf '\\211PNG\\r\\n'\nexec sleep 1000\n"
                                                    : "#!/bin/sh\nexec sleep 1000\n");
    const std::string path = fakes + ":" + (std::getenv("PATH") != nullptr ? std::getenv("PATH") : "");
    // odecompare takes minutes for the largest m; the pictures come after it.
    const std::string m = which.point == Point::OdecompareRuns ? "2147483647" : "16";
    const int output = open((scratch.Path() + "/report").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    const pid_t study = StartStudy({"-o", pictures.Path() + "/study.png", "0", "1", "1", m}, path, output);
    close(output);

    const std::string childName = which.point == Point::OdecompareRuns ? "odecompare" : "sleep";
    pid_t child = 0;
    ASSERT_TRUE(WaitFor([&] { return (child = ChildNamed(study, childName)) != 0; })) << "no " << childName;
    if (which.point != Point::OdecompareRuns) {
        ASSERT_TRUE(WaitFor([&] { return HasTemporaryPicture(pictures); })) << "no temporary picture";
    } else {
        EXPECT_FALSE(HasTemporaryPicture(pictures));  // made only when gnuplot is about to draw
    }
    if (which.point == Point::GnuplotWrites) {
        ASSERT_TRUE(WaitFor([&] {
            for (const std::string& name : pictures.Entries()) {
                if (study_test::ReadFile(pictures.Path() + "/" + name).size() == 6) return true;
            }
            return false;
        })) << "gnuplot's first bytes never reached the temporary picture";
    }
    kill(study, which.signal);
    int status = 0;
    waitpid(study, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status)) << "status " << status;
    EXPECT_EQ(WTERMSIG(status), which.signal);
    EXPECT_FALSE(Running(child)) << childName << " " << child << " is left running";
    EXPECT_TRUE(pictures.Entries().empty()) << pictures.Entries().front();
}

INSTANTIATE_TEST_SUITE_P(
    Signals, EndedBySignal,
    testing::ValuesIn([] {
        std::vector<SignalCase> cases;
        for (const int signal : {SIGINT, SIGTERM, SIGHUP, SIGPIPE}) {
            for (const Point point : {Point::OdecompareRuns, Point::GnuplotHangs, Point::GnuplotWrites}) {
                cases.push_back({signal, point});
            }
        }
        return cases;
    }()),
    [](const testing::TestParamInfo<SignalCase>& info) {
        return std::string("SIG") + sigabbrev_np(info.param.signal) + PointName(info.param.point);
    });

// `odecompare-study --terminal-plot ... | head -n LINES`, the lines of the
// report: a write of the pictures finds the pipe closed, and the study dies
// by SIGPIPE after it has ended gnuplot (a wrapper that tells its number,
// then runs the real one).  The pipe holds one page, less than the
// pictures, and the report is read byte by byte, so that the pictures
// cannot all have been written before it is closed.
TEST(EndedBySignal, ClosedPipeWhileGnuplotDraws) {
    REQUIRE_GNUPLOT();
    study_test::ScratchDirectory scratch;
    const std::string fakes = scratch.Path() + "/bin";
    mkdir(fakes.c_str(), 0755);
    std::string gnuplot;
    std::istringstream directories(std::getenv("PATH"));
    for (std::string directory; gnuplot.empty() && std::getline(directories, directory, ':');) {
        if (access((directory + "/gnuplot").c_str(), X_OK) == 0) gnuplot = directory + "/gnuplot";
    }
    const std::string pidFile = scratch.Path() + "/gnuplot.pid";
    study_test::WriteScript(fakes + "/gnuplot", "#!/bin/sh\necho $$ > " + pidFile + "\nexec " + gnuplot + "\n");
    int ends[2];
    ASSERT_EQ(pipe(ends), 0);
    fcntl(ends[1], F_SETPIPE_SZ, 4096);
    const pid_t study =
        StartStudy({"--terminal-plot", "--doublings", "6", "0", "2", "1", "8"}, fakes + ":" + std::getenv("PATH"), ends[1]);
    close(ends[1]);
    std::string report;
    for (char byte; !report.ends_with("what the table can show.\n") && read(ends[0], &byte, 1) == 1;) report += byte;
    close(ends[0]);
    int status = 0;
    waitpid(study, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status)) << "status " << status;
    EXPECT_EQ(WTERMSIG(status), SIGPIPE);
    const std::string gnuplotPid = study_test::ReadFile(pidFile);
    ASSERT_FALSE(gnuplotPid.empty()) << "gnuplot never started";
    EXPECT_FALSE(Running(std::stoi(gnuplotPid))) << "gnuplot is left running";
}

}  // namespace

// Two of the signals that come together (here while the study is stopped,
// so that both are pending when it goes on): the cleanup of the one taken
// first is not interrupted by the other's, and the study dies by the one
// taken first.  Linux takes the lower-numbered of two pending signals first:
// SIGINT (2) before SIGTERM (15), SIGHUP (1) before SIGPIPE (13).
TEST(EndedBySignal, TwoSignalsTogetherAreOneCleanupAndTheFirstSignal) {
    struct PairCase {
        int sentFirst;
        int sentSecond;
        int diesBy;
        Point point;
    };
    const PairCase cases[] = {
        {SIGTERM, SIGINT, SIGINT, Point::OdecompareRuns},
        {SIGPIPE, SIGHUP, SIGHUP, Point::GnuplotHangs},
    };
    for (const PairCase& pair : cases) {
        SCOPED_TRACE(std::string(sigabbrev_np(pair.sentFirst)) + " and " + sigabbrev_np(pair.sentSecond) + " " +
                     PointName(pair.point));
        study_test::ScratchDirectory scratch;
        study_test::ScratchDirectory pictures;
        const std::string fakes = scratch.Path() + "/bin";
        mkdir(fakes.c_str(), 0755);
        study_test::WriteScript(fakes + "/gnuplot", "#!/bin/sh\nexec sleep 1000\n");
        const std::string path = fakes + ":" + (std::getenv("PATH") != nullptr ? std::getenv("PATH") : "");
        const std::string m = pair.point == Point::OdecompareRuns ? "2147483647" : "16";
        const int output = open((scratch.Path() + "/report").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        const pid_t study = StartStudy({"-o", pictures.Path() + "/study.png", "0", "1", "1", m}, path, output);
        close(output);
        const std::string childName = pair.point == Point::OdecompareRuns ? "odecompare" : "sleep";
        pid_t child = 0;
        ASSERT_TRUE(WaitFor([&] { return (child = ChildNamed(study, childName)) != 0; })) << "no " << childName;
        if (pair.point == Point::GnuplotHangs) {
            ASSERT_TRUE(WaitFor([&] { return HasTemporaryPicture(pictures); })) << "no temporary picture";
        }
        kill(study, SIGSTOP);
        int status = 0;
        ASSERT_EQ(waitpid(study, &status, WUNTRACED), study);
        ASSERT_TRUE(WIFSTOPPED(status)) << "status " << status;
        kill(study, pair.sentFirst);
        kill(study, pair.sentSecond);
        kill(study, SIGCONT);
        ASSERT_EQ(waitpid(study, &status, 0), study);
        ASSERT_TRUE(WIFSIGNALED(status)) << "status " << status;
        EXPECT_EQ(WTERMSIG(status), pair.diesBy) << sigabbrev_np(WTERMSIG(status));
        EXPECT_FALSE(Running(child)) << childName << " " << child << " is left running";
        EXPECT_TRUE(pictures.Entries().empty()) << pictures.Entries().front();
    }
}

// Whoever starts the study may leave SIGCHLD ignored (a disposition that
// survives exec), which makes the system reap children by itself.  The study
// still learns how odecompare and gnuplot ended: the same report and status
// as when started as usual, and the picture drawn.
TEST(InheritedSignals, AnIgnoredSigchldChangesNothing) {
    REQUIRE_GNUPLOT();
    study_test::ScratchDirectory scratch;
    const std::string picture = scratch.Path() + "/study.png";
    const std::vector<std::vector<std::string>> studies = {{"--no-plot", "0", "1", "1", "4", "8"},
                                                           {"-o", picture, "0", "2", "1", "8", "16"}};
    for (const auto& arguments : studies) {
        std::vector<std::string> words = {STUDY_PROGRAM_PATH, "--program", study_test::OdecomparePath()};
        words.insert(words.end(), arguments.begin(), arguments.end());
        const study_test::StudyRun usual = study_test::RunProcess(words);
        ASSERT_EQ(usual.status, 0) << usual.error;
        unlink(picture.c_str());
        words.insert(words.begin(), {"/bin/bash", "-c", "trap '' CHLD; exec \"$0\" \"$@\""});
        const study_test::StudyRun ignoring = study_test::RunProcess(words);
        EXPECT_EQ(ignoring.status, 0) << ignoring.error;
        EXPECT_EQ(ignoring.error, "");
        EXPECT_EQ(ignoring.output, usual.output);
    }
    EXPECT_EQ(study_test::ReadFile(picture).substr(0, 8), std::string("\x89PNG\r\n\x1a\n", 8));
    EXPECT_EQ(scratch.Entries(), std::vector<std::string>{"study.png"});
}

// A signal that was ignored when the study started (nohup's SIGHUP, a
// background job's SIGINT) stays ignored: sent while odecompare runs,
// together with a SIGTERM after it, it is passed over, and the study cleans
// up for the SIGTERM and dies by it.  (Linux takes the lower-numbered of two
// pending signals first, so a study that took the ignored one would die by
// it.)
TEST(InheritedSignals, ASignalIgnoredAtTheStartStaysIgnored) {
    for (const int ignored : {SIGHUP, SIGINT, SIGPIPE}) {
        SCOPED_TRACE(std::string("SIG") + sigabbrev_np(ignored) + " ignored");
        study_test::ScratchDirectory scratch;
        study_test::ScratchDirectory pictures;
        const std::string path = std::getenv("PATH") != nullptr ? std::getenv("PATH") : "";
        const int output = open((scratch.Path() + "/report").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        // odecompare takes minutes for the largest m.
        const pid_t study = StartStudy({"-o", pictures.Path() + "/study.png", "0", "1", "1", "2147483647"}, path, output, ignored);
        close(output);
        pid_t child = 0;
        ASSERT_TRUE(WaitFor([&] { return (child = ChildNamed(study, "odecompare")) != 0; })) << "no odecompare";
        kill(study, SIGSTOP);
        int status = 0;
        ASSERT_EQ(waitpid(study, &status, WUNTRACED), study);
        ASSERT_TRUE(WIFSTOPPED(status)) << "status " << status;
        kill(study, ignored);
        kill(study, SIGTERM);
        kill(study, SIGCONT);
        ASSERT_EQ(waitpid(study, &status, 0), study);
        ASSERT_TRUE(WIFSIGNALED(status)) << "status " << status;
        EXPECT_EQ(WTERMSIG(status), SIGTERM) << sigabbrev_np(WTERMSIG(status));
        EXPECT_FALSE(Running(child)) << "odecompare " << child << " is left running";
        EXPECT_TRUE(pictures.Entries().empty()) << pictures.Entries().front();
    }
}

namespace {

// Where user and PID namespaces can be made (util-linux's unshare), a
// command run as the first process of a namespace of its own, root in it,
// with its own /proc: no other process takes numbers there, and the next
// one can be chosen.  Empty words when that cannot be done here.
std::vector<std::string> InOwnPidNamespace(const std::vector<std::string>& words) {
    // unshare is looked up in PATH by the shell.
    const std::vector<std::string> unshare = {"/bin/sh", "-c", "exec unshare --user --map-root-user --pid --fork --mount-proc \"$@\"",
                                              "sh"};
    std::vector<std::string> probe = unshare;
    probe.insert(probe.end(), {"/bin/sh", "-c", "echo 1 > /proc/sys/kernel/ns_last_pid && echo usable"});
    if (study_test::RunProcess(probe).output != "usable\n") return {};
    std::vector<std::string> command = unshare;
    command.insert(command.end(), words.begin(), words.end());
    return command;
}

}  // namespace

// The cleanup signals only the children still running: odecompare, once it
// has been waited for, is no longer the study's, and its number may go to
// any other process.  In a namespace of its own, gnuplot starts a process
// that takes odecompare's number, and the study is ended by SIGTERM while
// gnuplot runs: that process, which is not the study's, is left alone.
TEST(EndedBySignal, ANumberOfAChildWaitedForIsNotSignalled) {
    study_test::ScratchDirectory scratch;
    const std::string dir = scratch.Path();
    mkdir((dir + "/bin").c_str(), 0755);
    mkdir((dir + "/pictures").c_str(), 0755);
    ASSERT_EQ(mkfifo((dir + "/victim-ready").c_str(), 0600), 0);
    // odecompare under a wrapper that keeps its number (exec keeps it too).
    study_test::WriteScript(dir + "/odecompare",
                            "#!/bin/sh\necho $$ > '" + dir + "/odecompare.pid'\nexec " + study_test::OdecomparePath() + "\n");
    // Only builtins between the choice of the next number and the process
    // that must take it.
    study_test::WriteScript(dir + "/bin/gnuplot", "#!/bin/sh\n"
                                                  "read odecompare < '" + dir + "/odecompare.pid'\n"
                                                  "echo $((odecompare - 1)) > /proc/sys/kernel/ns_last_pid\n"
                                                  "sleep 1000 &\n"
                                                  "echo $! > '" + dir + "/victim-ready'\n"
                                                  "exec sleep 1000\n");
    study_test::WriteScript(dir + "/first", std::string("#!/bin/sh\n") + STUDY_PROGRAM_PATH + " --program '" + dir +
                                                "/odecompare' -o '" + dir + "/pictures/study.png' 0 1 1 4 >/dev/null 2>&1 &\n"
                                                "study=$!\n"
                                                "read victim < '" + dir + "/victim-ready'\n"
                                                "read odecompare < '" + dir + "/odecompare.pid'\n"
                                                "[ \"$victim\" = \"$odecompare\" ] || echo \"the victim is $victim, not $odecompare\"\n"
                                                "kill -TERM $study\n"
                                                "wait $study\n"
                                                "echo \"study $?\"\n"
                                                // Running, asleep or waiting on a disk, with no SIGKILL
                                                // pending (a process that has just started may be any).
                                                "state=$(sed 's/^.*) \\(.\\).*$/\\1/' /proc/$victim/stat 2>/dev/null)\n"
                                                "pending=$(sed -n 's/^\\(SigPnd\\|ShdPnd\\):[[:space:]]*/0x/p' /proc/$victim/status 2>/dev/null)\n"
                                                "killed=0; for set in $pending; do killed=$((killed | (set & 0x100))); done\n"
                                                "case \"$state $killed\" in [RSD]\\ 0) echo 'victim lives' ;; *) echo \"victim ended: $state $pending\" ;; esac\n"
                                                "kill -KILL $victim 2>/dev/null\n");
    const std::vector<std::string> words = InOwnPidNamespace({"/bin/sh", dir + "/first"});
    if (words.empty()) GTEST_SKIP() << "no user and PID namespaces here (unshare)";
    const char* path = std::getenv("PATH");
    const study_test::StudyRun run = study_test::RunProcess(words, {"PATH=" + dir + "/bin:" + (path != nullptr ? path : "")});
    // Ended by SIGTERM (128 + 15); the other process left alone.
    EXPECT_EQ(run.output, "study 143\nvictim lives\n") << run.error;
    EXPECT_TRUE(study_test::DirectoryEntries(dir + "/pictures").empty());
}

namespace {

// Whether the process sleeps and has no child left.
bool SleepsWithNoChild(pid_t process) {
    const std::string here = "/proc/" + std::to_string(process);
    const std::string stat = study_test::ReadFile(here + "/stat");
    const std::size_t close = stat.rfind(')');
    if (close == std::string::npos || close + 2 >= stat.size()) return false;
    const std::string children = study_test::ReadFile(here + "/task/" + std::to_string(process) + "/children");
    return stat[close + 2] == 'S' && children.empty();
}

}  // namespace

// The smallest complete PNG, as printf writes it: the signature, an IHDR of
// 13 bytes and an empty IEND with their CRCs.
constexpr const char* kSmallestPng =
    "\\211PNG\\r\\n\\032\\n\\000\\000\\000\\015IHDR\\000\\000\\000\\001\\000\\000\\000\\001\\010\\002"
    "\\000\\000\\000\\220wS\\336\\000\\000\\000\\000IEND\\256B`\\202";

// A picture that is not kept (gnuplot's is incomplete, or its target has
// become a directory meanwhile) is removed before the study says why.  Here
// the study is ended while it waits to say so on a full standard error: by
// SIGKILL, which no cleanup follows, no temporary file is left either; by
// SIGTERM, whose cleanup follows, nothing is removed beside it, not even a
// file of the current folder whose name is the start of the temporary
// one's ("study.png.XXXXXX").
TEST(EndedBySignal, APictureNotKeptIsGoneBeforeTheStudySaysWhy) {
    const struct {
        const char* name;
        std::string gnuplot;
        int signal;
        std::vector<std::string> left;  // sorted
    } cases[] = {
        {"an incomplete picture, SIGTERM", "printf 'not a picture'\n", SIGTERM, {"s", "study", "study.png."}},
        {"an incomplete picture, SIGKILL", "printf 'not a picture'\n", SIGKILL, {"s", "study", "study.png."}},
        {"a target made a directory, SIGTERM", std::string("mkdir study.png\nprintf '") + kSmallestPng + "'\n", SIGTERM,
         {"s", "study", "study.png", "study.png."}},
        {"a target made a directory, SIGKILL", std::string("mkdir study.png\nprintf '") + kSmallestPng + "'\n", SIGKILL,
         {"s", "study", "study.png", "study.png."}},
    };
    for (const auto& ending : cases) {
        SCOPED_TRACE(ending.name);
        study_test::ScratchDirectory scratch;
        study_test::ScratchDirectory current;
        for (const char* name : {"s", "study", "study.png."}) {
            study_test::WriteScript(current.Path() + "/" + name, "a file of the user's\n");
        }
        const std::string fakes = scratch.Path() + "/bin";
        mkdir(fakes.c_str(), 0755);
        study_test::WriteScript(fakes + "/gnuplot", "#!/bin/sh\ncat >/dev/null\n" + ending.gnuplot);
        int error[2];
        ASSERT_EQ(pipe(error), 0);
        ASSERT_EQ(fcntl(error[1], F_SETFL, O_NONBLOCK), 0);
        const std::string block(4096, '#');
        while (write(error[1], block.data(), block.size()) > 0) {
        }
        ASSERT_EQ(fcntl(error[1], F_SETFL, 0), 0);
        const std::string report = scratch.Path() + "/report";
        std::vector<std::string> words = {STUDY_PROGRAM_PATH, "--program", study_test::OdecomparePath(), "-o", "study.png",
                                          "0", "1", "1", "4"};
        std::vector<std::string> environment =
            study_test::ChildEnvironment({"PATH=" + fakes + ":" + (std::getenv("PATH") != nullptr ? std::getenv("PATH") : "")});
        std::vector<char*> argv = study_test::ExecList(words);
        std::vector<char*> envp = study_test::ExecList(environment);
        const pid_t study = fork();
        if (study == 0) {
            for (const int signal : {SIGINT, SIGTERM, SIGHUP, SIGPIPE}) std::signal(signal, SIG_DFL);
            const int null = open("/dev/null", O_RDWR);
            const int output = open(report.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
            if (null < 0 || output < 0 || chdir(current.Path().c_str()) != 0) _exit(126);
            dup2(null, 0);
            dup2(output, 1);
            dup2(error[1], 2);
            for (int fd = 3; fd < 256; ++fd) close(fd);
            execve(argv[0], argv.data(), envp.data());
            _exit(127);
        }
        close(error[1]);
        // The report is written before gnuplot starts; once gnuplot has
        // ended, the study sleeps only on its standard error.
        const bool waiting = WaitFor([&] {
            return study_test::ReadFile(report).ends_with("what the table can show.\n") && SleepsWithNoChild(study);
        });
        kill(study, ending.signal);
        int status = 0;
        waitpid(study, &status, 0);
        close(error[0]);
        ASSERT_TRUE(waiting) << "the study never came to wait on its standard error";
        ASSERT_TRUE(WIFSIGNALED(status)) << "status " << status;
        EXPECT_EQ(WTERMSIG(status), ending.signal);
        std::vector<std::string> left = current.Entries();
        std::sort(left.begin(), left.end());
        EXPECT_EQ(left, ending.left);
    }
}
