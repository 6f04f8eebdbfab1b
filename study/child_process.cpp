#include "study/child_process.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>

extern char** environ;

namespace study {
namespace {

struct Pipe {
    int read = -1;
    int write = -1;
};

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

// A write to a child that has already ended must give EPIPE, not end us.
class SigpipeIgnored {
public:
    SigpipeIgnored() {
        struct sigaction ignore {};
        ignore.sa_handler = SIG_IGN;
        sigemptyset(&ignore.sa_mask);
        sigaction(SIGPIPE, &ignore, &saved_);
    }
    ~SigpipeIgnored() { sigaction(SIGPIPE, &saved_, nullptr); }
    SigpipeIgnored(const SigpipeIgnored&) = delete;
    SigpipeIgnored& operator=(const SigpipeIgnored&) = delete;

private:
    struct sigaction saved_ {};
};

}  // namespace

ChildOutcome RunChild(const ChildRun& run, const std::function<void(std::string_view)>& onOutput) {
    ChildOutcome outcome;
    SigpipeIgnored sigpipeIgnored;
    Pipe input, output, error;
    const bool capture = run.outputDescriptor < 0;
    if (!MakePipe(input) || (capture && !MakePipe(output)) || !MakePipe(error)) {
        outcome.startError = errno;
        Close(input.read), Close(input.write), Close(output.read), Close(output.write);
        Close(error.read), Close(error.write);
        return outcome;
    }

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, input.read, 0);
    posix_spawn_file_actions_adddup2(&actions, capture ? output.write : run.outputDescriptor, 1);
    posix_spawn_file_actions_adddup2(&actions, error.write, 2);
    // The child starts with SIGPIPE as a shell would give it.
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    sigset_t defaults;
    sigemptyset(&defaults);
    sigaddset(&defaults, SIGPIPE);
    posix_spawnattr_setsigdefault(&attributes, &defaults);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGDEF);

    std::vector<std::string> arguments = run.arguments;
    std::vector<char*> argv;
    for (std::string& argument : arguments) argv.push_back(argument.data());
    argv.push_back(nullptr);
    pid_t child = -1;
    const int spawned = run.searchPath ? posix_spawnp(&child, argv[0], &actions, &attributes, argv.data(), environ)
                                       : posix_spawn(&child, argv[0], &actions, &attributes, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attributes);
    Close(input.read);
    Close(output.write);
    Close(error.write);
    if (spawned != 0) {
        outcome.startError = spawned;
        Close(input.write), Close(output.read), Close(error.read);
        return outcome;
    }

    fcntl(input.write, F_SETFL, O_NONBLOCK);
    std::size_t written = 0;
    if (run.input.empty()) Close(input.write);
    char buffer[65536];
    while (input.write >= 0 || output.read >= 0 || error.read >= 0) {
        pollfd watched[3] = {{input.write, POLLOUT, 0}, {output.read, POLLIN, 0}, {error.read, POLLIN, 0}};
        if (poll(watched, 3, -1) < 0) {
            if (errno == EINTR) continue;
            break;
        }
        if (watched[0].revents != 0) {
            const ssize_t count = write(input.write, run.input.data() + written, run.input.size() - written);
            if (count > 0) written += static_cast<std::size_t>(count);
            // EPIPE: the child has gone without reading everything; that is its business.
            if ((count < 0 && errno != EAGAIN && errno != EINTR) || written == run.input.size()) Close(input.write);
        }
        for (int stream = 1; stream < 3; ++stream) {
            if (watched[stream].revents == 0) continue;
            int& descriptor = stream == 1 ? output.read : error.read;
            const ssize_t count = read(descriptor, buffer, sizeof buffer);
            if (count < 0 && errno == EINTR) continue;
            if (count <= 0) {
                Close(descriptor);
            } else if (stream == 1) {
                onOutput(std::string_view(buffer, static_cast<std::size_t>(count)));
            } else {
                outcome.error.append(buffer, static_cast<std::size_t>(count));
            }
        }
    }
    Close(input.write), Close(output.read), Close(error.read);

    int status = 0;
    while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    if (WIFEXITED(status)) outcome.exitStatus = WEXITSTATUS(status);
    if (WIFSIGNALED(status)) outcome.signal = WTERMSIG(status);
    return outcome;
}

}  // namespace study
