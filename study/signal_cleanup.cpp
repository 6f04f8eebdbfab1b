#include "study/signal_cleanup.h"

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstring>

namespace study {
namespace {

constexpr int kCleanupSignals[] = {SIGINT, SIGTERM, SIGHUP, SIGPIPE};
// odecompare-study runs one child at a time; room for a few more costs nothing.
constexpr int kMostChildren = 4;

// Read by the handler, written only with the signals blocked.
pid_t children[kMostChildren];
char temporaryFile[PATH_MAX];

sigset_t CleanupSet() {
    sigset_t set;
    sigemptyset(&set);
    for (const int signal : kCleanupSignals) sigaddset(&set, signal);
    return set;
}

void OnCleanupSignal(int signal) {
    // Only async-signal-safe calls from here on.
    if (temporaryFile[0] != '\0') unlink(temporaryFile);
    for (pid_t& child : children) {
        if (child <= 0) continue;
        kill(child, SIGKILL);
        while (waitpid(child, nullptr, 0) < 0 && errno == EINTR) {
        }
        child = 0;
    }
    struct sigaction fallback {};
    fallback.sa_handler = SIG_DFL;
    sigemptyset(&fallback.sa_mask);
    sigaction(signal, &fallback, nullptr);
    // Pending while the handler blocks it; delivered, and fatal, once unblocked.
    raise(signal);
    sigset_t self;
    sigemptyset(&self);
    sigaddset(&self, signal);
    sigprocmask(SIG_UNBLOCK, &self, nullptr);
    _exit(128 + signal);
}

}  // namespace

void InstallSignalCleanup() {
    for (const int signal : kCleanupSignals) {
        struct sigaction previous {};
        sigaction(signal, nullptr, &previous);
        if (previous.sa_handler == SIG_IGN) continue;
        struct sigaction handler {};
        handler.sa_handler = OnCleanupSignal;
        handler.sa_mask = CleanupSet();  // one cleanup at a time
        sigaction(signal, &handler, nullptr);
    }
}

CleanupSignalsBlocked::CleanupSignalsBlocked() {
    const sigset_t set = CleanupSet();
    sigprocmask(SIG_BLOCK, &set, &previous_);
}

CleanupSignalsBlocked::~CleanupSignalsBlocked() { sigprocmask(SIG_SETMASK, &previous_, nullptr); }

void RegisterChild(pid_t child) {
    const CleanupSignalsBlocked blocked;
    for (pid_t& slot : children) {
        if (slot <= 0) {
            slot = child;
            return;
        }
    }
}

void ForgetChild(pid_t child) {
    const CleanupSignalsBlocked blocked;
    for (pid_t& slot : children) {
        if (slot == child) slot = 0;
    }
}

bool RegisterTemporaryFile(const std::string& path) {
    if (path.size() >= sizeof temporaryFile) return false;
    const CleanupSignalsBlocked blocked;
    std::memcpy(temporaryFile, path.c_str(), path.size() + 1);
    return true;
}

void ForgetTemporaryFile() {
    const CleanupSignalsBlocked blocked;
    temporaryFile[0] = '\0';
}

void WaitForOwnChildren() {
    struct sigaction standard {};
    standard.sa_handler = SIG_DFL;
    sigemptyset(&standard.sa_mask);
    sigaction(SIGCHLD, &standard, nullptr);
}

}  // namespace study
