// Runs one program as a child process and reports what it cost.
//
//   measure [--stdin FILE] (--stdout FILE | --stdout-pipe) -- PROGRAM [ARG...]
//
// Standard input comes from FILE (default: /dev/null).  Standard output goes
// to FILE, created afresh before the clock starts (a device is opened as it
// is), or into a pipe drained by a consumer process that discards what it
// reads.  Standard error is the runner's own.  When the child has ended, one line is printed:
//
//   WALL USER SYS MAXRSS STATUS
//
// with the wall time from the start of the child to its end, its user and
// system CPU time (seconds, from wait4), its peak resident set in KiB and its
// exit status (128 + the signal when it was killed).  The consumer's own CPU
// time is not counted.
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

namespace {

double Seconds(const timeval& t) { return static_cast<double>(t.tv_sec) + t.tv_usec / 1e6; }

double Now() {
    timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return static_cast<double>(t.tv_sec) + t.tv_nsec / 1e9;
}

[[noreturn]] void Fail(const std::string& what) {
    std::fprintf(stderr, "measure: %s: %s\n", what.c_str(), std::strerror(errno));
    _exit(2);
}

[[noreturn]] void Usage() {
    std::fprintf(stderr, "usage: measure [--stdin FILE] (--stdout FILE | --stdout-pipe) -- PROGRAM [ARG...]\n");
    _exit(2);
}

void Discard(int fd) {
    static char buffer[1 << 16];
    for (;;) {
        const ssize_t count = read(fd, buffer, sizeof buffer);
        if (count > 0) continue;
        if (count < 0 && errno == EINTR) continue;
        return;
    }
}

}  // namespace

int main(int argc, char** argv) {
    const char* input = "/dev/null";
    const char* output = nullptr;
    bool pipeOutput = false;
    int first = 1;
    for (; first < argc; ++first) {
        const std::string option = argv[first];
        if (option == "--") {
            ++first;
            break;
        }
        if (option == "--stdin" && first + 1 < argc) {
            input = argv[++first];
        } else if (option == "--stdout" && first + 1 < argc) {
            output = argv[++first];
        } else if (option == "--stdout-pipe") {
            pipeOutput = true;
        } else {
            Usage();
        }
    }
    if (first >= argc || (output == nullptr) == !pipeOutput) Usage();

    const int inputFd = open(input, O_RDONLY);
    if (inputFd < 0) Fail(input);
    int outputFd = -1;
    pid_t consumer = -1;
    if (pipeOutput) {
        int ends[2];
        if (pipe(ends) != 0) Fail("pipe");
        consumer = fork();
        if (consumer < 0) Fail("fork");
        if (consumer == 0) {
            close(ends[1]);
            Discard(ends[0]);
            _exit(0);
        }
        close(ends[0]);
        outputFd = ends[1];
    } else {
        // Only a regular file is made afresh: a device such as /dev/null
        // must stay what it is.
        struct stat status;
        if (lstat(output, &status) == 0 && S_ISREG(status.st_mode)) unlink(output);
        outputFd = open(output, O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (outputFd < 0) Fail(output);
    }

    const double start = Now();
    const pid_t child = fork();
    if (child < 0) Fail("fork");
    if (child == 0) {
        if (dup2(inputFd, STDIN_FILENO) < 0 || dup2(outputFd, STDOUT_FILENO) < 0) Fail("dup2");
        close(inputFd);
        close(outputFd);
        execv(argv[first], argv + first);
        Fail(argv[first]);
    }
    close(inputFd);
    close(outputFd);

    int status = 0;
    rusage usage{};
    while (wait4(child, &status, 0, &usage) < 0) {
        if (errno != EINTR) Fail("wait4");
    }
    const double wall = Now() - start;
    if (consumer > 0) waitpid(consumer, nullptr, 0);

    const int exitStatus = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    std::printf("%.6f %.6f %.6f %ld %d\n", wall, Seconds(usage.ru_utime), Seconds(usage.ru_stime), usage.ru_maxrss,
                exitStatus);
    return 0;
}
