// The signal sets that the study blocks and takes back, seen from inside the
// program: while the cleanup's signals are held, those four and no other are
// blocked beside the caller's own; and a write to a child that has gone
// takes back only the SIGPIPE it raised, never another signal that the
// caller holds pending.  The stack is painted with ones first, so that a
// set the code forgot to empty would hold every signal.
#include <signal.h>

#include <cstddef>
#include <string>
#include <string_view>

#include <gtest/gtest.h>

#include "study/child_process.h"
#include "study/signal_cleanup.h"

namespace {

[[gnu::noinline]] void PaintStack() {
    volatile unsigned char paint[256 * 1024];
    for (std::size_t at = 0; at < sizeof paint; ++at) paint[at] = 0xFF;
}

sigset_t BlockedNow() {
    sigset_t now;
    pthread_sigmask(SIG_BLOCK, nullptr, &now);
    return now;
}

std::string NameOf(int signal) {
    const char* name = sigabbrev_np(signal);
    return name != nullptr ? std::string("SIG") + name : "signal " + std::to_string(signal);
}

bool IsCleanupSignal(int signal) {
    return signal == SIGINT || signal == SIGTERM || signal == SIGHUP || signal == SIGPIPE;
}

// Blocks a signal in this thread while it lives.
class Held {
public:
    explicit Held(int signal) {
        sigset_t set;
        sigemptyset(&set);
        sigaddset(&set, signal);
        pthread_sigmask(SIG_BLOCK, &set, &previous_);
    }
    ~Held() { pthread_sigmask(SIG_SETMASK, &previous_, nullptr); }
    Held(const Held&) = delete;
    Held& operator=(const Held&) = delete;

private:
    sigset_t previous_;
};

[[gnu::noinline]] void BlockTheCleanupSignals(sigset_t& during, sigset_t& previous) {
    const study::CleanupSignalsBlocked blocked;
    during = BlockedNow();
    previous = blocked.Previous();
}

TEST(SignalSets, TheCleanupBlocksItsFourSignalsAndNoOther) {
    const Held users(SIGUSR2);  // the caller's own, kept blocked throughout
    const sigset_t before = BlockedNow();
    sigset_t during;
    sigset_t previous;
    PaintStack();
    BlockTheCleanupSignals(during, previous);
    const sigset_t after = BlockedNow();
    for (int signal = 1; signal <= SIGRTMAX; ++signal) {
        if (signal == SIGKILL || signal == SIGSTOP) continue;
        SCOPED_TRACE(NameOf(signal));
        const bool theUsers = sigismember(&before, signal) == 1;
        EXPECT_EQ(sigismember(&during, signal) == 1, theUsers || IsCleanupSignal(signal));
        EXPECT_EQ(sigismember(&previous, signal) == 1, theUsers);
        EXPECT_EQ(sigismember(&after, signal) == 1, theUsers);
    }
}

// Takes a pending signal of the set, if any; true when one was taken.
bool TakePending(int signal) {
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, signal);
    const timespec now{};
    return sigtimedwait(&set, nullptr, &now) == signal;
}

[[gnu::noinline]] study::ChildOutcome RunChildThatClosesItsInput() {
    study::ChildRun run;
    // It closes its input, says so, and waits to be ended.
    run.arguments = {"/bin/sh", "-c", "exec 0<&-\necho closed\nexec sleep 1000\n"};
    run.input = std::string(1024 * 1024, 'x');  // more than a pipe holds: a write meets the closed end
    return study::RunChild(run, [](std::string_view) { return false; });
}

TEST(SignalSets, AWriteToAChildThatHasGoneTakesBackOnlyItsSigpipe) {
    // Both held here, so that whichever is left pending stays so to be seen.
    const Held pipe(SIGPIPE);
    const Held user(SIGUSR1);
    raise(SIGUSR1);
    PaintStack();
    const study::ChildOutcome outcome = RunChildThatClosesItsInput();
    EXPECT_TRUE(outcome.stopped);
    EXPECT_FALSE(TakePending(SIGPIPE)) << "the SIGPIPE of the write was left pending";
    EXPECT_TRUE(TakePending(SIGUSR1)) << "the caller's pending SIGUSR1 was taken";
}

}  // namespace

namespace {

// Sets a signal's disposition in this process while it lives.
class Disposition {
public:
    Disposition(int signal, void (*handler)(int)) : signal_(signal) {
        struct sigaction action {};
        action.sa_handler = handler;
        sigemptyset(&action.sa_mask);
        sigaction(signal, &action, &previous_);
    }
    ~Disposition() { sigaction(signal_, &previous_, nullptr); }
    Disposition(const Disposition&) = delete;
    Disposition& operator=(const Disposition&) = delete;

private:
    int signal_;
    struct sigaction previous_ {};
};

[[gnu::noinline]] std::string StatusOfAChild() {
    study::ChildRun run;
    run.arguments = {"/bin/cat", "/proc/self/status"};
    std::string output;
    study::RunChild(run, [&output](std::string_view bytes) {
        output.append(bytes);
        return true;
    });
    return output;
}

// The standard signals (1 to 31) ignored in a process's status, as a number.
unsigned long long IgnoredIn(const std::string& status) {
    const std::size_t at = status.find("SigIgn:");
    return at == std::string::npos ? ~0ull : std::stoull(status.substr(at + 7), nullptr, 16) & 0x7FFFFFFFull;
}

// A child starts with the signals this program ignores still ignored, but
// for SIGPIPE alone, which is set back to its default action.
TEST(SignalSets, AChildKeepsTheIgnoredSignalsButSigpipe) {
    const Disposition hangUp(SIGHUP, SIG_IGN);
    const Disposition pipe(SIGPIPE, SIG_IGN);
    const Disposition user(SIGUSR1, SIG_IGN);
    PaintStack();
    const unsigned long long ignored = IgnoredIn(StatusOfAChild());
    const auto bit = [](int signal) { return 1ull << (signal - 1); };
    EXPECT_EQ(ignored & (bit(SIGHUP) | bit(SIGPIPE) | bit(SIGUSR1)), bit(SIGHUP) | bit(SIGUSR1));
}

}  // namespace
