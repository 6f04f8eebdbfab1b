// Runs another program with pipes and no shell: its arguments are passed as
// they are, never through a command line that a shell would read.
//
// Its standard input gets the given bytes and is then closed; its standard
// output comes back piece by piece as it arrives (or goes to a descriptor of
// the caller's); its standard error is collected.  All pipes are served
// together (poll), so a child that writes much before it has read all its
// input does not hang either side.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace study {

struct ChildRun {
    std::vector<std::string> arguments;  // arguments[0] names the program
    bool searchPath = false;             // look arguments[0] up in PATH
    std::string input;
    int outputDescriptor = -1;           // -1: standard output comes to the handler
};

struct ChildOutcome {
    int startError = 0;   // errno when the program could not be started
    int exitStatus = -1;  // -1 when a signal ended it
    int signal = 0;
    std::string error;    // what it wrote to standard error
};

ChildOutcome RunChild(const ChildRun& run, const std::function<void(std::string_view)>& onOutput);

}  // namespace study
