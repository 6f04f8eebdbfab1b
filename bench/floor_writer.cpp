// The floor of the whole-process benchmark: the least any program can do to
// deliver a given text under the console output rule for files and pipes.
//
//   floor_writer FILE
//
// Reads FILE whole into memory, then writes it to standard output in writes
// of 128 bytes, the last one partial.  Only the write phase is the floor, so
// its own wall, user and system time are reported on standard error as one
// line "write-phase WALL USER SYS" (seconds); the read before it is not part
// of what is compared.
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

constexpr std::size_t kBlock = 128;

double Seconds(const timeval& t) { return static_cast<double>(t.tv_sec) + t.tv_usec / 1e6; }

double Now() {
    timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return static_cast<double>(t.tv_sec) + t.tv_nsec / 1e9;
}

bool WriteAll(const unsigned char* data, std::size_t size) {
    while (size > 0) {
        const ssize_t count = write(STDOUT_FILENO, data, size);
        if (count < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        data += count;
        size -= static_cast<std::size_t>(count);
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s FILE\n", argv[0]);
        return 2;
    }
    const int fd = open(argv[1], O_RDONLY);
    struct stat status;
    if (fd < 0 || fstat(fd, &status) != 0) {
        std::perror(argv[1]);
        return 2;
    }
    std::vector<unsigned char> bytes(static_cast<std::size_t>(status.st_size));
    std::size_t have = 0;
    while (have < bytes.size()) {
        const ssize_t count = read(fd, bytes.data() + have, bytes.size() - have);
        if (count <= 0) {
            std::perror(argv[1]);
            return 2;
        }
        have += static_cast<std::size_t>(count);
    }
    close(fd);

    rusage before, after;
    getrusage(RUSAGE_SELF, &before);
    const double start = Now();
    for (std::size_t offset = 0; offset < bytes.size(); offset += kBlock) {
        const std::size_t size = bytes.size() - offset < kBlock ? bytes.size() - offset : kBlock;
        if (!WriteAll(bytes.data() + offset, size)) {
            std::perror("write");
            return 1;
        }
    }
    const double wall = Now() - start;
    getrusage(RUSAGE_SELF, &after);
    std::fprintf(stderr, "write-phase %.6f %.6f %.6f\n", wall, Seconds(after.ru_utime) - Seconds(before.ru_utime),
                 Seconds(after.ru_stime) - Seconds(before.ru_stime));
    return 0;
}
