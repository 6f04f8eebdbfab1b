// Runs another program with pipes and no shell: its arguments are passed as
// they are, never through a command line that a shell would read.
//
// Its standard input gets the given bytes and is then closed; its standard
// output comes back piece by piece as it arrives; of its standard error only
// the last few KB are kept, so that no child can fill this program's memory.
// All pipes are served together (poll), so a child that writes much before it
// has read all its input does not hang either side.
//
// The waits are bounded: once the child has exited, its pipes are read for a
// short grace time only, since a process that it left behind may still hold
// them; and a child with a time limit is killed when the limit has passed.
// While it runs, the child is registered for the signal cleanup.
#pragma once

#include <chrono>
#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace study {

constexpr std::size_t kErrorBytesKept = 4096;
constexpr std::chrono::milliseconds kGraceAfterExit{1000};

struct ChildRun {
    std::vector<std::string> arguments;  // arguments[0] names the program
    bool searchPath = false;             // look arguments[0] up in PATH
    std::string input;
    std::chrono::milliseconds timeLimit{0};  // 0: none
    std::vector<std::string> environment;    // "NAME=value", replacing or adding to this program's
};

struct ChildOutcome {
    int startError = 0;      // errno when the program could not be started
    int exitStatus = -1;     // -1 when a signal ended it
    int signal = 0;
    bool timedOut = false;   // killed when its time limit had passed
    bool stopped = false;    // killed because the output handler asked for it
    std::string errorTail;   // the last kErrorBytesKept bytes of its standard error
    std::size_t errorBytes = 0;
};

// `onOutput` returns false when the output is of no more use: the child is
// then killed.
ChildOutcome RunChild(const ChildRun& run, const std::function<bool(std::string_view)>& onOutput);

}  // namespace study
