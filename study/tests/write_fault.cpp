// A library for LD_PRELOAD that makes the study's writes to one file meet an
// interrupted call and then one that takes nothing (returns 0, as a device
// or a file system in user space may), for the tests of what the study says
// then.  Only odecompare-study itself is touched, not the children that
// inherit the library.
//
//   ODECOMPARE_STUDY_WRITE_FAULT="N PATH": the N-th write (counted from 1)
//   to PATH fails with EINTR, the one after it returns 0, and every other
//   write passes.  PATH "-" is standard output; any other PATH is the start
//   of a file's name as /proc/self/fd shows it (so that the temporary file
//   made beside a picture, six characters longer, is matched too).
//   "N PATH EAGAIN": the N-th write finds no room (EAGAIN) instead, as on a
//   full pipe left non-blocking; the one after it still returns 0.
#include <dlfcn.h>
#include <errno.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

using WriteFunction = ssize_t (*)(int, const void*, size_t);

struct Fault {
    bool started = false;
    bool active = false;
    WriteFunction systemWrite = nullptr;
    long call = 0;
    std::string path;
    long writes = 0;
    int error = EINTR;  // of the N-th write
};

Fault fault;

void Start() {
    if (fault.started) return;
    fault.started = true;
    fault.systemWrite = reinterpret_cast<WriteFunction>(dlsym(RTLD_NEXT, "write"));
    const char* text = std::getenv("ODECOMPARE_STUDY_WRITE_FAULT");
    char path[4096];
    char error[16] = "";
    if (text == nullptr || std::sscanf(text, "%ld %4095s %15s", &fault.call, path, error) < 2) return;
    fault.path = path;
    if (std::strcmp(error, "EAGAIN") == 0) fault.error = EAGAIN;
    fault.active = std::strcmp(program_invocation_short_name, "odecompare-study") == 0;
}

bool IsTheFile(int descriptor) {
    if (fault.path == "-") return descriptor == STDOUT_FILENO;
    char link[4096];
    const std::string entry = "/proc/self/fd/" + std::to_string(descriptor);
    const ssize_t length = readlink(entry.c_str(), link, sizeof link);
    return length > 0 && std::string(link, static_cast<std::size_t>(length)).starts_with(fault.path);
}

}  // namespace

extern "C" ssize_t write(int descriptor, const void* bytes, size_t size) {
    Start();
    if (fault.active && IsTheFile(descriptor)) {
        const long call = ++fault.writes;
        if (call == fault.call) {
            errno = fault.error;
            return -1;
        }
        if (call == fault.call + 1) return 0;
    }
    return fault.systemWrite(descriptor, bytes, size);
}
