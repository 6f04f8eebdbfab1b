// The WebAssembly side of the platform layer (emscripten).
//
// The module has no operating system of its own: its host (the page's Web
// Worker, or the command-line host under node) gives it the three standard
// streams and ends the process, through the few functions below, which
// platform_web.js forwards to the host.  Error codes come from the
// host already in the run-time's numbering.
//
// A read waits for the host's answer: when no input has arrived yet, the
// module's stack is saved and the host resumes it once input comes
// (Asyncify), so that the page's thread never blocks.  A write may wait the
// same way while the page's terminal falls behind.
//
// The code offset is the address itself: a position in the module's code.
#include <cstddef>
#include <cstdint>

#include "console/platform.h"
#include "console/real.h"

extern "C" {
int odecompare_host_input_state();   // 0 usable, otherwise the code to leave pending
int odecompare_host_output_kind();   // 0 cannot be opened, 1 a terminal, 2 a file or a pipe
// Bytes read (0: end of input), or minus the I/O error code.
int odecompare_host_read(unsigned char* buffer, std::size_t capacity);
// 0 when all `size` bytes are written, otherwise the I/O error code.
int odecompare_host_write(int stream, const void* data, std::size_t size);
[[noreturn]] void odecompare_host_exit(int status);
}

namespace platform {

void StartProcess() { StartRealArithmetic(); }

int OpenStandardInput() { return odecompare_host_input_state(); }

ReadResult ReadStandardInput(unsigned char* buffer, std::size_t capacity) {
    const int result = odecompare_host_read(buffer, capacity);
    if (result < 0) return {0, -result};
    return {static_cast<std::size_t>(result), 0};
}

OutputKind OpenStandardOutput() {
    switch (odecompare_host_output_kind()) {
        case 1: return OutputKind::CharacterDevice;
        case 2: return OutputKind::Other;
    }
    return OutputKind::Unavailable;
}

int WriteStandardOutput(const unsigned char* data, std::size_t size) { return odecompare_host_write(1, data, size); }

void WriteStandardError(const char* data, std::size_t size) { odecompare_host_write(2, data, size); }

std::string ReportToConsoleCodePage(const std::string& text) { return text; }

std::string ProgramFileName() { return "odecompare"; }

std::uint32_t CodeOffset(const void* address) {
    return static_cast<std::uint32_t>(reinterpret_cast<std::uintptr_t>(address));
}

void EndProcess(int status) { odecompare_host_exit(status); }

}  // namespace platform
