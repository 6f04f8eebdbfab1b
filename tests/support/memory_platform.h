// An in-memory platform layer: standard input from a string, standard output
// and standard error into strings, and an end of the process that returns to
// the caller instead of ending it.  The tests and the fuzzing harness link it
// in place of the operating system's.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "console/platform.h"

namespace memory_platform {

struct Setup {
    std::string input;
    int openInputError = 0;          // e.g. 104: standard input cannot be opened
    int readErrorCode = 0;           // a read fails with this code once the input is used up
    std::size_t readChunk = 4096;    // at most this many bytes per read
    platform::OutputKind outputKind = platform::OutputKind::Other;
    std::size_t outputLimit = static_cast<std::size_t>(-1);  // bytes accepted before writes fail
    int outputLimitCode = 101;       // the code of a write beyond the limit
};

struct Result {
    std::string output;                 // everything written to standard output
    std::vector<std::size_t> writes;    // the size of every write to standard output
    std::string error;                  // everything written to standard error
    int status = -1;                    // the exit status
};

// Starts the run-time afresh, runs `program` until the process would end,
// and returns what it did.  `program` must end through platform::EndProcess.
Result Run(const Setup& setup, void (*program)());

}  // namespace memory_platform
