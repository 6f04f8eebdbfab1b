/*
 * Starts a child on three pipes and serves them from one poll loop until they are closed, the
 * output handler stops it, or a time runs out. Input goes out as the child takes it, output goes
 * to the handler, and the error stream to a bounded tail. A descriptor of -1 marks a finished
 * stream throughout. The child is reaped either inside the loop or in the wait after it, and its
 * pid must not be signalled once that has happened.
 */
#include "study/child_process.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include "study/signal_cleanup.h"

extern char** environ;

namespace study {
namespace {

using Clock = std::chrono::steady_clock;

// How often a running child is looked at between what it writes.
constexpr std::chrono::milliseconds kTick{100};

struct Pipe {
    int read = -1;
    int write = -1;
};

// Setting -1 makes a second call harmless, so the exits of RunChild can close whatever may still
// be open; poll also ignores negative descriptors.
void Close(int& descriptor) {
    if (descriptor >= 0) close(descriptor);
    descriptor = -1;
}

// Close-on-exec: only the copies made onto 0, 1 and 2 reach the child.
bool MakePipe(Pipe& ends) {
    int descriptors[2];
    if (pipe2(descriptors, O_CLOEXEC) != 0) return false;
    ends.read = descriptors[0];
    ends.write = descriptors[1];
    return true;
}

// A write to a child that has already ended must give EPIPE, not end this
// program: SIGPIPE is blocked around it and the one it raised taken back.
ssize_t WriteToChild(int descriptor, const char* bytes, std::size_t size) {
    sigset_t sigpipe;
    sigemptyset(&sigpipe);
    sigaddset(&sigpipe, SIGPIPE);
    sigset_t previous;
    pthread_sigmask(SIG_BLOCK, &sigpipe, &previous);
    const ssize_t count = write(descriptor, bytes, size);
    const int error = errno;
    // The zero timeout takes the pending SIGPIPE back at once and does not wait if there is none.
    if (count < 0 && error == EPIPE) {
        const timespec now{};
        sigtimedwait(&sigpipe, nullptr, &now);
    }
    pthread_sigmask(SIG_SETMASK, &previous, nullptr);
    // The calls above may change errno, and RunChild decides by it whether to close the pipe.
    errno = error;
    return count;
}

// Waits for the child without blocking; true once it is gone.
bool Reaped(pid_t child, ChildOutcome& outcome) {
    // Reaping frees the pid for reuse, so it must also be forgotten before a cleanup signal can
    // come in between and act on it.
    const CleanupSignalsBlocked blocked;
    int status = 0;
    pid_t result;
    while ((result = waitpid(child, &status, WNOHANG)) < 0 && errno == EINTR) {
    }
    if (result == 0) return false;
    // A waitpid error counts as gone too, or the final wait in RunChild would not end; the outcome
    // then keeps exit status -1 and signal 0.
    ForgetChild(child);
    if (result == child && WIFEXITED(status)) outcome.exitStatus = WEXITSTATUS(status);
    if (result == child && WIFSIGNALED(status)) outcome.signal = WTERMSIG(status);
    return true;
}

std::string NameOf(const std::string& entry) { return entry.substr(0, entry.find('=')); }

// Compares whole names up to "=": an added "LANG=C" drops the inherited "LANG=ru_RU" but leaves
// "LANGUAGE=ru".
std::vector<std::string> EnvironmentOf(const ChildRun& run) {
    std::vector<std::string> entries;
    for (char** entry = environ; *entry != nullptr; ++entry) {
        bool replaced = false;
        for (const std::string& added : run.environment) replaced = replaced || NameOf(added) == NameOf(*entry);
        if (!replaced) entries.emplace_back(*entry);
    }
    entries.insert(entries.end(), run.environment.begin(), run.environment.end());
    return entries;
}

void KeepErrorTail(ChildOutcome& outcome, const char* bytes, std::size_t count) {
    // Counts all bytes, so a total above the tail's size shows that the beginning was cut: 4000
    // kept bytes and 200 new ones lose the first 104.
    outcome.errorBytes += count;
    outcome.errorTail.append(bytes, count);
    if (outcome.errorTail.size() > kErrorBytesKept) {
        outcome.errorTail.erase(0, outcome.errorTail.size() - kErrorBytesKept);
    }
}

}  // namespace

ChildOutcome RunChild(const ChildRun& run, const std::function<bool(std::string_view)>& onOutput) {
    ChildOutcome outcome;
    Pipe input, output, error;
    if (!MakePipe(input) || !MakePipe(output) || !MakePipe(error)) {
        // Saved before the closing calls, which may change errno.
        outcome.startError = errno;
        Close(input.read), Close(input.write), Close(output.read), Close(output.write);
        Close(error.read), Close(error.write);
        return outcome;
    }

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, input.read, 0);
    posix_spawn_file_actions_adddup2(&actions, output.write, 1);
    posix_spawn_file_actions_adddup2(&actions, error.write, 2);
    std::vector<std::string> arguments = run.arguments;
    std::vector<char*> argv;
    // These pointers go into the strings' own storage, so neither vector of strings may change
    // before the spawn. `arguments` must not be empty, since argv[0] names the program.
    for (std::string& argument : arguments) argv.push_back(argument.data());
    argv.push_back(nullptr);
    std::vector<std::string> environment = EnvironmentOf(run);
    std::vector<char*> envp;
    for (std::string& entry : environment) envp.push_back(entry.data());
    envp.push_back(nullptr);
    pid_t child = -1;
    int spawned = 0;
    {
        // Registered before a signal can come; the child starts with the
        // mask this program had, and SIGPIPE as a shell would give it.
        const CleanupSignalsBlocked blocked;
        posix_spawnattr_t attributes;
        posix_spawnattr_init(&attributes);
        sigset_t defaults;
        sigemptyset(&defaults);
        sigaddset(&defaults, SIGPIPE);
        posix_spawnattr_setsigdefault(&attributes, &defaults);
        posix_spawnattr_setsigmask(&attributes, &blocked.Previous());
        posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK);
        spawned = run.searchPath ? posix_spawnp(&child, argv[0], &actions, &attributes, argv.data(), envp.data())
                                 : posix_spawn(&child, argv[0], &actions, &attributes, argv.data(), envp.data());
        posix_spawnattr_destroy(&attributes);
        if (spawned == 0) RegisterChild(child);
    }
    posix_spawn_file_actions_destroy(&actions);
    // The child's ends must be closed here: while this program held a write end itself, the reads
    // below would not see the end of the output.
    Close(input.read);
    Close(output.write);
    Close(error.write);
    if (spawned != 0) {
        // posix_spawn returns its error number instead of setting errno.
        outcome.startError = spawned;
        Close(input.write), Close(output.read), Close(error.read);
        return outcome;
    }

    // A blocking write of more than the pipe holds would stall here while the child may itself be
    // waiting for its output to be read.
    fcntl(input.write, F_SETFL, O_NONBLOCK);
    std::size_t written = 0;
    if (run.input.empty()) Close(input.write);
    const Clock::time_point started = Clock::now();
    Clock::time_point exited{};
    bool reaped = false;
    char buffer[65536];
    while (input.write >= 0 || output.read >= 0 || error.read >= 0) {
        auto wait = kTick;
        if (reaped) {
            // A child that exited 950 ms ago leaves a wait of 50 ms instead of a full tick.
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(exited + kGraceAfterExit - Clock::now());
            if (left.count() <= 0) break;
            wait = std::min(wait, left);
        }
        pollfd watched[3] = {{input.write, POLLOUT, 0}, {output.read, POLLIN, 0}, {error.read, POLLIN, 0}};
        if (poll(watched, 3, static_cast<int>(wait.count())) < 0 && errno != EINTR) break;
        if (input.write >= 0 && watched[0].revents != 0) {
            const ssize_t count = WriteToChild(input.write, run.input.data() + written, run.input.size() - written);
            if (count > 0) written += static_cast<std::size_t>(count);
            // EPIPE: the child has gone without reading everything; that is its business.
            if ((count < 0 && errno != EAGAIN && errno != EINTR) || written == run.input.size()) Close(input.write);
        }
        for (int stream = 1; stream < 3 && !outcome.stopped; ++stream) {
            int& descriptor = stream == 1 ? output.read : error.read;
            // A hang-up without data also sets revents; the read then returns 0 and the stream is
            // closed.
            if (descriptor < 0 || watched[stream].revents == 0) continue;
            const ssize_t count = read(descriptor, buffer, sizeof buffer);
            if (count < 0 && errno == EINTR) continue;
            if (count <= 0) {
                Close(descriptor);
            } else if (stream == 1) {
                outcome.stopped = !onOutput(std::string_view(buffer, static_cast<std::size_t>(count)));
            } else {
                KeepErrorTail(outcome, buffer, static_cast<std::size_t>(count));
            }
        }
        if (outcome.stopped) break;
        // The loop goes on after the exit, because the pipes may still hold output that the child
        // wrote last.
        if (!reaped && Reaped(child, outcome)) {
            reaped = true;
            exited = Clock::now();
            Close(input.write);
        }
        if (!reaped && run.timeLimit.count() > 0 && Clock::now() - started > run.timeLimit) {
            outcome.timedOut = true;
            break;
        }
    }
    // Closed before the wait below, so that a child still writing gets an error instead of
    // blocking on a full pipe.
    Close(input.write), Close(output.read), Close(error.read);

    if (!reaped && (outcome.stopped || outcome.timedOut)) kill(child, SIGKILL);
    // The pipes are closed but the child may still run a while (or hang).
    while (!reaped && !Reaped(child, outcome)) {
        poll(nullptr, 0, static_cast<int>(kTick.count()));
        // The limit still holds for a child that closed its streams and runs on; the flag keeps
        // the kill from being repeated.
        if (run.timeLimit.count() > 0 && !outcome.timedOut && Clock::now() - started > run.timeLimit) {
            outcome.timedOut = true;
            kill(child, SIGKILL);
        }
    }
    return outcome;
}

}  // namespace study
