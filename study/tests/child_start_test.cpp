// What odecompare and gnuplot inherit from the study: the user's umask (not
// the one the picture's temporary file was made under), the signal mask the
// study itself was started with (not the one it holds while it starts them),
// and no descriptor beyond their standard streams, even when the study was
// started with its standard output closed.
#include <signal.h>

#include <cstdlib>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "study/tests/run_study.h"

namespace {

using study_test::OutputTo;
using study_test::RunProcess;
using study_test::ScratchDirectory;
using study_test::StudyRun;

std::string Path() { return std::getenv("PATH") != nullptr ? std::getenv("PATH") : ""; }

// Shell lines that append, under the script's name, the umask, the blocked
// signals, the open descriptors from 3 to 9 and any pipe the study reads
// beyond this child's to `seen`.
std::string Recorder(const std::string& seen) {
    // Its own streams are read before the lines below send theirs to `seen`.
    return "own=\"$(readlink /proc/self/fd/0) $(readlink /proc/self/fd/1) $(readlink /proc/self/fd/2)\"\n"
           "{ echo \"$(basename \"$0\") umask $(umask)\"\n"
           "  echo \"$(basename \"$0\") $(grep SigBlk /proc/self/status)\"\n"
           "  for fd in 3 4 5 6 7 8 9; do if { true >&$fd; } 2>/dev/null; then echo \"$(basename \"$0\") fd $fd\"; fi; done\n"
           // The pipes the study reads beyond those of this child's own
           // standard streams: as many for the second child as for the
           // first, none left from the first.
           "  others=0\n"
           "  for held in /proc/$PPID/fd/*; do\n"
           "    link=$(readlink \"$held\"); flags=$(sed -n 's/^flags:[[:space:]]*//p' /proc/$PPID/fdinfo/${held##*/})\n"
           "    case \"$link\" in pipe:*) ;; *) continue ;; esac\n"
           "    case \" $own \" in *\" $link \"*) continue ;; esac\n"
           "    [ $((0$flags & 3)) -eq 0 ] && others=$((others + 1))\n"
           "  done\n"
           "  echo \"$(basename \"$0\") other pipes $others\"\n"
           "} >>'" + seen + "' 2>/dev/null\n";
}

// Blocks a signal in this thread, and so in what it starts, while it lives.
class SignalBlocked {
public:
    explicit SignalBlocked(int signal) {
        sigset_t set;
        sigemptyset(&set);
        sigaddset(&set, signal);
        pthread_sigmask(SIG_BLOCK, &set, &previous_);
    }
    ~SignalBlocked() { pthread_sigmask(SIG_SETMASK, &previous_, nullptr); }
    SignalBlocked(const SignalBlocked&) = delete;
    SignalBlocked& operator=(const SignalBlocked&) = delete;

private:
    sigset_t previous_;
};

struct StartCase {
    const char* name;
    OutputTo::Kind output;
};

TEST(ChildStart, UmaskSignalMaskAndDescriptorsAreTheUsers) {
    ScratchDirectory scratch;
    // A user's blocked signal stays blocked in the children, as it would in
    // any program the user starts; the study's own, held while it starts
    // them, do not.
    const SignalBlocked userBlocked(SIGUSR2);
    // What a process that the test starts directly has blocked: the study's
    // children must start with the same.
    const StudyRun direct = RunProcess({"/bin/grep", "SigBlk", "/proc/self/status"});
    ASSERT_EQ(direct.status, 0) << direct.error;
    const std::string blocked = direct.output.substr(0, direct.output.find('\n'));
    ASSERT_NE(blocked, "SigBlk:\t0000000000000000");
    const StartCase cases[] = {{"output captured", OutputTo::Captured}, {"output closed", OutputTo::Closed}};
    for (const StartCase& start : cases) {
        SCOPED_TRACE(start.name);
        const std::string seen = scratch.Path() + "/seen-" + std::to_string(start.output);
        const std::string program = scratch.Path() + "/odecompare";
        study_test::WriteScript(program, "#!/bin/sh\n" + Recorder(seen) + "exec " + study_test::OdecomparePath() + "\n");
        study_test::WriteScript(scratch.Path() + "/gnuplot", "#!/bin/sh\n" + Recorder(seen) + "cat >/dev/null\n");
        const std::string wrapper = scratch.Path() + "/with-umask";
        study_test::WriteScript(wrapper, "#!/bin/sh\numask 0027\nexec \"$@\"\n");
        OutputTo output;
        output.kind = start.output;
        RunProcess({wrapper, STUDY_PROGRAM_PATH, "--program", program, "--gnuplot-time-limit", "5", "-o",
                    scratch.Path() + "/study.png", "0", "1", "1", "4"},
                   {"PATH=" + scratch.Path() + ":" + Path()}, output);
        const std::string recorded = study_test::ReadFile(seen);
        const std::size_t others = recorded.find("odecompare other pipes ");
        ASSERT_NE(others, std::string::npos) << recorded;
        const std::string count = recorded.substr(others + 23, recorded.find('\n', others) - others - 23);
        const std::string expected = "odecompare umask 0027\nodecompare " + blocked + "\nodecompare other pipes " + count +
                                     "\ngnuplot umask 0027\ngnuplot " + blocked + "\ngnuplot other pipes " + count + "\n";
        EXPECT_EQ(recorded, expected);
    }
}

// The number that a recorder wrote after "NAME other pipes ".
std::string OtherPipes(const std::string& recorded, const std::string& name) {
    const std::string label = name + " other pipes ";
    const std::size_t at = recorded.find(label);
    if (at == std::string::npos) return "none recorded";
    return recorded.substr(at + label.size(), recorded.find('\n', at) - at - label.size());
}

// A wrapper of odecompare that leaves a process behind holding its pipes:
// the study stops reading them after its grace time, and closes its ends
// before it starts gnuplot, which then sees no more pipes that the study
// reads beside its own than odecompare saw.
TEST(ChildStart, PipesThatAProcessLeftBehindHoldsAreClosedBeforeGnuplot) {
    ScratchDirectory scratch;
    const std::string seen = scratch.Path() + "/seen";
    const std::string pidFile = scratch.Path() + "/background.pid";
    const std::string program = scratch.Path() + "/odecompare";
    study_test::WriteScript(program, "#!/bin/sh\n" + Recorder(seen) + "sleep 60 &\necho $! > '" + pidFile + "'\nexec " +
                                         study_test::OdecomparePath() + "\n");
    study_test::WriteScript(scratch.Path() + "/gnuplot", "#!/bin/sh\n" + Recorder(seen) + "cat >/dev/null\n");
    const StudyRun run = RunProcess({STUDY_PROGRAM_PATH, "--program", program, "--gnuplot-time-limit", "5", "-o",
                                     scratch.Path() + "/study.png", "0", "1", "1", "4"},
                                    {"PATH=" + scratch.Path() + ":" + Path()});
    const std::string background = study_test::ReadFile(pidFile);
    if (!background.empty()) kill(std::stoi(background), SIGKILL);
    EXPECT_EQ(run.status, 3) << run.error;  // that gnuplot draws nothing
    const std::string recorded = study_test::ReadFile(seen);
    ASSERT_NE(OtherPipes(recorded, "odecompare"), "none recorded") << recorded;
    EXPECT_EQ(OtherPipes(recorded, "gnuplot"), OtherPipes(recorded, "odecompare")) << recorded;
}

// gnuplot runs in the user's locale wherever that can hold its degree sign
// (UTF-8, or IBM866, which has it), and in C.UTF-8 where it cannot (the C
// locale's ASCII).
TEST(ChildStart, GnuplotKeepsALocaleThatHoldsTheDegreeSign) {
    std::vector<std::string> locales = study_test::RussianLocalePath();
    if (locales.empty()) {
        if (study_test::InContinuousIntegration()) FAIL() << "localedef failed";
        GTEST_SKIP() << "no Russian locale could be made here (localedef, package locales)";
    }
    struct LocaleCase {
        const char* lang;
        const char* gnuplotsLcAll;
    };
    const LocaleCase cases[] = {{"ru_RU.IBM866", ""}, {"ru_RU.UTF-8", ""}, {"C", "C.UTF-8"}};
    for (const LocaleCase& locale : cases) {
        SCOPED_TRACE(locale.lang);
        ScratchDirectory scratch;
        const std::string seen = scratch.Path() + "/seen";
        study_test::WriteScript(scratch.Path() + "/gnuplot",
                                "#!/bin/sh\necho \"LANG=$LANG LC_ALL=$LC_ALL\" >'" + seen + "'\ncat >/dev/null\n");
        std::vector<std::string> environment = locales;
        for (const std::string& entry : study_test::LangEnvironment(locale.lang)) environment.push_back(entry);
        environment.push_back("PATH=" + scratch.Path() + ":" + Path());
        RunProcess({STUDY_PROGRAM_PATH, "--program", study_test::OdecomparePath(), "--gnuplot-time-limit", "5", "-o",
                    scratch.Path() + "/study.png", "0", "1", "1", "4"},
                   environment);
        EXPECT_EQ(study_test::ReadFile(seen), std::string("LANG=") + locale.lang + " LC_ALL=" + locale.gnuplotsLcAll + "\n");
    }
}

}  // namespace

namespace {

// The standard signals (1 to 31) ignored in a process's status, as a
// number; the real-time signals that the C library keeps for itself, and
// that its posix_spawn sets as it sees fit, are left out.
unsigned long long IgnoredIn(const std::string& status) {
    const std::size_t at = status.find("SigIgn:");
    return at == std::string::npos ? ~0ull : std::stoull(status.substr(at + 7), nullptr, 16) & 0x7FFFFFFFull;
}

// The signals that the user left ignored (nohup's SIGHUP, a background
// job's SIGINT) stay ignored in odecompare and gnuplot, as in any program
// the user starts; SIGPIPE does not, as a shell would give it: a child
// writing to a pipe that has closed ends as it usually would.
TEST(ChildStart, IgnoredSignalsAreTheUsersButSigpipe) {
    ScratchDirectory scratch;
    const std::string ignoring = "trap '' HUP INT PIPE\nexec \"$@\"\n";
    // Seen, as in the children below, from a shell script's own process.
    const StudyRun direct = RunProcess({"/bin/sh", "-c", ignoring, "sh", "/bin/sh", "-c", "cat /proc/$$/status"});
    ASSERT_EQ(direct.status, 0) << direct.error;
    const unsigned long long users = IgnoredIn(direct.output);
    const auto bit = [](int signal) { return 1ull << (signal - 1); };
    ASSERT_EQ(users & (bit(SIGHUP) | bit(SIGINT) | bit(SIGPIPE)), bit(SIGHUP) | bit(SIGINT) | bit(SIGPIPE));
    const std::string seen = scratch.Path() + "/seen";
    const std::string recorder = "cat /proc/$$/status > '" + seen + "'.$(basename \"$0\")\n";
    const std::string program = scratch.Path() + "/odecompare";
    study_test::WriteScript(program, "#!/bin/sh\n" + recorder + "exec " + study_test::OdecomparePath() + "\n");
    study_test::WriteScript(scratch.Path() + "/gnuplot", "#!/bin/sh\n" + recorder + "cat >/dev/null\n");
    const StudyRun run = RunProcess({"/bin/sh", "-c", ignoring, "sh", STUDY_PROGRAM_PATH, "--program", program, "--gnuplot-time-limit",
                                     "5", "-o", scratch.Path() + "/study.png", "0", "1", "1", "4"},
                                    {"PATH=" + scratch.Path() + ":" + Path()});
    EXPECT_EQ(run.status, 3) << run.error;  // that gnuplot draws nothing
    for (const char* child : {"odecompare", "gnuplot"}) {
        SCOPED_TRACE(child);
        EXPECT_EQ(IgnoredIn(study_test::ReadFile(seen + "." + child)), users & ~bit(SIGPIPE));
    }
}

}  // namespace
