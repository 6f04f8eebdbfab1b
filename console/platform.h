// The operating-system services that the console run-time stands on.
//
// Everything above this interface is shared by every build; each build links
// exactly one implementation of it: a folder of platform/ (linux, win32,
// web), chosen by the CMake variable ODECOMPARE_PLATFORM, or the in-memory
// one that the tests and the fuzzing harness use (tests/support/).  The same
// folder implements TextToOem (charset/text_to_oem.h).  DEVELOPING.md's
// "Porting" says what a new platform provides and which tests prove it.
//
// Error codes returned here are already in the run-time's numbering (see the
// README), never raw errno or GetLastError values.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace platform {

// Called once, first thing in the process: the real arithmetic's modes
// (StartRealArithmetic), signals.
void StartProcess();

// 0 when standard input is usable, otherwise the I/O error code to leave
// pending (104 when it cannot be opened).
int OpenStandardInput();

struct ReadResult {
    std::size_t count;  // bytes read; 0 with errorCode 0 means end of input
    int errorCode;      // 0, or the I/O error code of a failed read
};
// One read of at most `capacity` bytes; waits until input arrives.  A broken
// pipe counts as end of input.  Interrupted reads are retried inside, and so
// are reads of a non-blocking stream that would block, once it is ready.
ReadResult ReadStandardInput(unsigned char* buffer, std::size_t capacity);

enum class OutputKind {
    Unavailable,      // cannot be opened: the run-time leaves code 105
    CharacterDevice,  // a console or terminal: written per statement
    Other,            // a file or a pipe: written in 128-byte blocks
};
OutputKind OpenStandardOutput();

// Writes all `size` bytes, in as many system writes as it takes (waiting
// while a non-blocking stream is full); 0 on success, otherwise the I/O error
// code.
int WriteStandardOutput(const unsigned char* data, std::size_t size);

// Best effort, unbuffered; used only for the failure report.
void WriteStandardError(const char* data, std::size_t size);

// The report text, converted for the console's code page.
std::string ReportToConsoleCodePage(const std::string& text);

// The program's own file name without its directory.
std::string ProgramFileName();

// `address` relative to the load address of the program's module.
std::uint32_t CodeOffset(const void* address);

// The one place where the process ends.  The in-memory build used by the
// tests and the fuzzing harness throws instead (see tests/).
[[noreturn]] void EndProcess(int status);

}  // namespace platform
