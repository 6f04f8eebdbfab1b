// The Linux side of the platform layer: the GNU C library's calls on the
// standard descriptors, and the ELF program's own name and load address.
//
// Error codes: an errno that has a message of its own in the run-time takes
// that message's code (ENOENT 2, EMFILE/ENFILE 4, EACCES/EPERM 5,
// ENOSPC/EDQUOT 101).  Any other errno keeps its number, unless that number
// is a code of another meaning (3, 4, 5, 100, 101, 104, 105, 106: EIO is 5),
// which would misstate the cause; those are reported as 1000 + errno.
//
// A standard stream may come in non-blocking mode (whoever opened it chose
// that, and it is shared with them): a read or write that would block then
// fails with EAGAIN.  The program waits in poll() until the stream is ready
// and goes on, as a blocking read or write would have waited.
#include <errno.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>

#include "console/platform.h"
#include "console/real.h"

extern "C" const char __ehdr_start[] __attribute__((weak, visibility("hidden")));

namespace platform {
namespace {

int CodeForErrno(int error) {
    switch (error) {
        case ENOENT: return 2;
        case EMFILE:
        case ENFILE: return 4;
        case EACCES:
        case EPERM: return 5;
        case ENOSPC:
        case EDQUOT: return 101;
    }
    switch (error) {
        case 2: case 3: case 4: case 5: case 100: case 101: case 104: case 105: case 106:
            return 1000 + error;
    }
    return error;
}

// After a read or write of `descriptor` failed with errno: true when it is to
// be made again, because it was interrupted, or because it would have blocked
// and the stream is now ready for `events` (or has failed or hung up, which
// the next call tells).  Out of line, so that the common path of the callers
// stays small.
[[gnu::noinline]] bool MayRetry(int descriptor, short events) {
    if (errno == EINTR) return true;
    if (errno != EAGAIN && errno != EWOULDBLOCK) return false;
    pollfd stream{descriptor, events, 0};
    while (poll(&stream, 1, -1) < 0) {
        if (errno != EINTR) return false;  // the wait's own failure is the one reported
    }
    return true;
}

}  // namespace

void StartProcess() {
    StartRealArithmetic();
    // A write to a closed pipe, or beyond the file-size limit, is an I/O
    // error like any other (EPIPE, EFBIG), not the end of the process.
    signal(SIGPIPE, SIG_IGN);
    signal(SIGXFSZ, SIG_IGN);
}

int OpenStandardInput() { return fcntl(STDIN_FILENO, F_GETFL) == -1 ? 104 : 0; }

ReadResult ReadStandardInput(unsigned char* buffer, std::size_t capacity) {
    for (;;) {
        const ssize_t count = read(STDIN_FILENO, buffer, capacity);
        if (count >= 0) return {static_cast<std::size_t>(count), 0};
        if (MayRetry(STDIN_FILENO, POLLIN)) continue;
        if (errno == EPIPE) return {0, 0};
        return {0, CodeForErrno(errno)};
    }
}

OutputKind OpenStandardOutput() {
    struct stat status;
    if (fstat(STDOUT_FILENO, &status) != 0) return OutputKind::Unavailable;
    return S_ISCHR(status.st_mode) ? OutputKind::CharacterDevice : OutputKind::Other;
}

int WriteStandardOutput(const unsigned char* data, std::size_t size) {
    while (size > 0) {
        const ssize_t count = write(STDOUT_FILENO, data, size);
        if (count <= 0) {
            if (count < 0 && MayRetry(STDOUT_FILENO, POLLOUT)) continue;
            // A write that takes nothing of a non-empty buffer would take
            // nothing again, for ever: the device has failed.
            return CodeForErrno(count < 0 ? errno : EIO);
        }
        data += count;
        size -= static_cast<std::size_t>(count);
    }
    return 0;
}

void WriteStandardError(const char* data, std::size_t size) {
    while (size > 0) {
        const ssize_t count = write(STDERR_FILENO, data, size);
        if (count < 0 && MayRetry(STDERR_FILENO, POLLOUT)) continue;
        if (count <= 0) return;
        data += count;
        size -= static_cast<std::size_t>(count);
    }
}

// The report names the program in the system's own encoding already.
std::string ReportToConsoleCodePage(const std::string& text) { return text; }

std::string ProgramFileName() {
    char path[4096];
    const ssize_t length = readlink("/proc/self/exe", path, sizeof path - 1);
    std::string name = length > 0 ? std::string(path, static_cast<std::size_t>(length)) : std::string();
    const char deleted[] = " (deleted)";
    if (name.size() > sizeof deleted - 1 && name.compare(name.size() - (sizeof deleted - 1), std::string::npos, deleted) == 0)
        name.resize(name.size() - (sizeof deleted - 1));
    if (name.empty()) name = program_invocation_name;
    const std::size_t slash = name.rfind('/');
    return slash == std::string::npos ? name : name.substr(slash + 1);
}

std::uint32_t CodeOffset(const void* address) {
    const auto base = reinterpret_cast<std::uintptr_t>(__ehdr_start);
    return static_cast<std::uint32_t>(reinterpret_cast<std::uintptr_t>(address) - base);
}

void EndProcess(int status) { _exit(status); }

}  // namespace platform
