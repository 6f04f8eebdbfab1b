/*
 * Run and the platform functions work on one shared state. Run resets it and stores the setup, the
 * program's platform calls then take input from it and add output to it, and EndProcess throws to
 * get back into Run, which turns the exception into the exit status. One run must finish before
 * the next begins.
 */
#include "tests/support/memory_platform.h"

#include <algorithm>
#include <cstring>

#include "console/run_time.h"
#include "console/real.h"

namespace memory_platform {
namespace {

struct ProcessEnded {
    int status;
};

struct State {
    Setup setup;
    std::size_t inputPosition = 0;
    Result result;
};

State state;

}  // namespace

Result Run(const Setup& setup, void (*program)()) {
    state = State{};
    state.setup = setup;
    try {
        StartRunTime();
        program();
        state.result.status = -2;  // returned instead of ending the process
    } catch (const ProcessEnded& ended) {
        state.result.status = ended.status;
    }
    return state.result;
}

}  // namespace memory_platform

namespace platform {

using memory_platform::state;

void StartProcess() { StartRealArithmetic(); }

int OpenStandardInput() { return state.setup.openInputError; }

ReadResult ReadStandardInput(unsigned char* buffer, std::size_t capacity) {
    const std::string& input = state.setup.input;
    // Once the input is used up, each further read gives this same answer: 0 bytes, with code 0
    // for a plain end of input or the configured code for a failed read.
    if (state.inputPosition == input.size()) return {0, state.setup.readErrorCode};
    const std::size_t count = std::min({capacity, state.setup.readChunk, input.size() - state.inputPosition});
    std::memcpy(buffer, input.data() + state.inputPosition, count);
    state.inputPosition += count;
    return {count, 0};
}

OutputKind OpenStandardOutput() { return state.setup.outputKind; }

int WriteStandardOutput(const unsigned char* data, std::size_t size) {
    // A write past the limit is refused whole. With a limit of 10 and 8 bytes held, 3 more store
    // nothing, while 2 more still fit.
    if (state.result.output.size() + size > state.setup.outputLimit) return state.setup.outputLimitCode;
    state.result.output.append(reinterpret_cast<const char*>(data), size);
    state.result.writes.push_back(size);
    return 0;
}

void WriteStandardError(const char* data, std::size_t size) { state.result.error.append(data, size); }

std::string ReportToConsoleCodePage(const std::string& text) { return text; }

std::string ProgramFileName() { return "odecompare"; }

std::uint32_t CodeOffset(const void* address) {
    return static_cast<std::uint32_t>(reinterpret_cast<std::uintptr_t>(address));
}

void EndProcess(int status) { throw memory_platform::ProcessEnded{status}; }

}  // namespace platform
