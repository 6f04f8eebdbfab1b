// A library for LD_PRELOAD that stands between the program and the system's
// read and write, for the fault-injection test (io_faults.py).  It touches
// only reads of standard input and writes of standard output and error.
//
//   ODECOMPARE_FAULT="read N KIND", "write N KIND" (standard output),
//   "error N KIND" (standard error) or "poll N KIND" (the program's waits for
//   a non-blocking stream) makes the N-th such call (counted from 1) fail.
//   Up to four faults, separated by ";", apply together ("read 2 EAGAIN once;
//   poll 1 EINTR once": the wait of a read that would block is interrupted).
//   KIND is one of
//     EIO, ENOSPC, EFBIG, EPIPE   a lasting fault: the N-th call and every
//                                 later one fail with that errno, as a broken
//                                 device or a full disk stays so;
//     EINTR, EAGAIN, ENOMEM       a passing one: only the N-th call fails;
//     short                       only the N-th call is cut short: a write
//                                 takes half of its bytes (at least one), a
//                                 read returns one byte;
//     zero                        the N-th call and every later one returns
//                                 0: a write takes nothing, a read finds the
//                                 end of its input;
//     a number                    a lasting fault with that errno, for the
//                                 codes that no name above stands for.
//   A fourth word "once" ("read N EIO once") makes a lasting fault a passing
//   one: the N-th call fails (or returns 0), and the calls after it work, as
//   a cable that comes loose for a moment or a terminal's end-of-file key.
//   ODECOMPARE_IO_LOG=PATH appends "read COUNT", "write COUNT", "error
//   COUNT" or "poll COUNT" for every call as the program sees it (-1 for a
//   failure).
//
// Standard input is handed out one line per read, as a terminal gives it, so
// that each answer of the dialogue is a read of its own.
#include <dlfcn.h>
#include <errno.h>
#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

using ReadFunction = ssize_t (*)(int, void*, size_t);
using WriteFunction = ssize_t (*)(int, const void*, size_t);
using PollFunction = int (*)(pollfd*, nfds_t, int);

enum class Direction { None, Read, Write, ErrorWrite, Poll };

struct Fault {
    Direction direction = Direction::None;
    long call = 0;
    int error = 0;        // the errno of a failing call
    bool lasting = false;
    bool cutShort = false;
    bool returnsZero = false;
};

struct Injector {
    bool started = false;
    ReadFunction systemRead = nullptr;
    WriteFunction systemWrite = nullptr;
    PollFunction systemPoll = nullptr;
    Fault faults[4];
    long reads = 0;
    long polls = 0;
    long writes = 0;
    long errorWrites = 0;
    int log = -1;
};

Injector injector;

int ErrorNamed(const char* name, bool& lasting) {
    struct Named {
        const char* name;
        int error;
        bool lasting;
    };
    static const Named kErrors[] = {
        {"EIO", EIO, true},     {"ENOSPC", ENOSPC, true}, {"EFBIG", EFBIG, true},
        {"EPIPE", EPIPE, true}, {"EINTR", EINTR, false},  {"EAGAIN", EAGAIN, false},
        {"ENOMEM", ENOMEM, false},
    };
    for (const Named& named : kErrors) {
        if (std::strcmp(named.name, name) == 0) {
            lasting = named.lasting;
            return named.error;
        }
    }
    return 0;
}

Fault ParseFault(const char* text) {
    Fault fault;
    char direction[8];
    char kind[16];
    long call = 0;
    char once[8] = "";
    if (text == nullptr || std::sscanf(text, "%7s %ld %15s %7s", direction, &call, kind, once) < 3) return fault;
    fault.call = call;
    if (std::strcmp(kind, "short") == 0) {
        fault.cutShort = true;
    } else if (std::strcmp(kind, "zero") == 0) {
        fault.returnsZero = true;
        fault.lasting = true;
    } else if (kind[0] >= '0' && kind[0] <= '9') {
        fault.error = std::atoi(kind);
        fault.lasting = true;
    } else {
        fault.error = ErrorNamed(kind, fault.lasting);
    }
    if (!fault.cutShort && !fault.returnsZero && fault.error <= 0) return Fault{};
    if (std::strcmp(once, "once") == 0) fault.lasting = false;
    if (std::strcmp(direction, "read") == 0) fault.direction = Direction::Read;
    if (std::strcmp(direction, "write") == 0) fault.direction = Direction::Write;
    if (std::strcmp(direction, "error") == 0) fault.direction = Direction::ErrorWrite;
    if (std::strcmp(direction, "poll") == 0) fault.direction = Direction::Poll;
    return fault;
}

void ParseFaults(const char* text) {
    for (Fault& fault : injector.faults) {
        if (text == nullptr) return;
        fault = ParseFault(text);
        text = std::strchr(text, ';');
        if (text != nullptr) ++text;
    }
}

void Start() {
    if (injector.started) return;
    injector.started = true;
    injector.systemRead = reinterpret_cast<ReadFunction>(dlsym(RTLD_NEXT, "read"));
    injector.systemWrite = reinterpret_cast<WriteFunction>(dlsym(RTLD_NEXT, "write"));
    injector.systemPoll = reinterpret_cast<PollFunction>(dlsym(RTLD_NEXT, "poll"));
    ParseFaults(std::getenv("ODECOMPARE_FAULT"));
    if (const char* path = std::getenv("ODECOMPARE_IO_LOG"))
        injector.log = open(path, O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
}

ssize_t Logged(const char* what, ssize_t result) {
    if (injector.log >= 0) {
        const int saved = errno;
        char line[64];
        const int length = std::snprintf(line, sizeof line, "%s %ld\n", what, static_cast<long>(result));
        injector.systemWrite(injector.log, line, static_cast<size_t>(length));
        errno = saved;
    }
    return result;
}

bool Hits(const Fault& fault, Direction direction, long call) {
    return fault.direction == direction && (call == fault.call || (fault.lasting && call > fault.call));
}

// What the faults do to call `call` in `direction`: true when the call fails.
bool Fails(Direction direction, long call) {
    for (const Fault& fault : injector.faults) {
        if (fault.error != 0 && Hits(fault, direction, call)) {
            errno = fault.error;
            return true;
        }
    }
    return false;
}

bool CutShort(Direction direction, long call) {
    for (const Fault& fault : injector.faults)
        if (fault.cutShort && Hits(fault, direction, call)) return true;
    return false;
}

bool ReturnsZero(Direction direction, long call) {
    for (const Fault& fault : injector.faults)
        if (fault.returnsZero && Hits(fault, direction, call)) return true;
    return false;
}

// One line of standard input (or less, up to `capacity`), a byte at a time.
ssize_t ReadLine(int descriptor, char* buffer, size_t capacity) {
    size_t length = 0;
    while (length < capacity) {
        const ssize_t count = injector.systemRead(descriptor, buffer + length, 1);
        if (count < 0) return length > 0 ? static_cast<ssize_t>(length) : count;
        if (count == 0) break;
        if (buffer[length++] == '\n') break;
    }
    return static_cast<ssize_t>(length);
}

}  // namespace

extern "C" ssize_t read(int descriptor, void* buffer, size_t capacity) {
    Start();
    if (descriptor != STDIN_FILENO) return injector.systemRead(descriptor, buffer, capacity);
    const long call = ++injector.reads;
    if (Fails(Direction::Read, call)) return Logged("read", -1);
    if (ReturnsZero(Direction::Read, call)) return Logged("read", 0);
    if (CutShort(Direction::Read, call) && capacity > 1) capacity = 1;
    return Logged("read", ReadLine(descriptor, static_cast<char*>(buffer), capacity));
}

extern "C" ssize_t write(int descriptor, const void* data, size_t size) {
    Start();
    if (descriptor != STDOUT_FILENO && descriptor != STDERR_FILENO) return injector.systemWrite(descriptor, data, size);
    const bool toOutput = descriptor == STDOUT_FILENO;
    const Direction direction = toOutput ? Direction::Write : Direction::ErrorWrite;
    const char* what = toOutput ? "write" : "error";
    const long call = toOutput ? ++injector.writes : ++injector.errorWrites;
    if (Fails(direction, call)) return Logged(what, -1);
    if (ReturnsZero(direction, call)) return Logged(what, 0);
    if (CutShort(direction, call) && size > 1) size /= 2;
    return Logged(what, injector.systemWrite(descriptor, data, size));
}

extern "C" int poll(pollfd* descriptors, nfds_t count, int timeout) {
    Start();
    if (Fails(Direction::Poll, ++injector.polls)) return static_cast<int>(Logged("poll", -1));
    return static_cast<int>(Logged("poll", injector.systemPoll(descriptors, count, timeout)));
}
