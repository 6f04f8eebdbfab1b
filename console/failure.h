// Run-time errors and the end of the process.
//
// A failed console operation leaves an I/O error code pending; the I/O check
// that follows every read or write statement turns it into the run-time error
// EInOutError (console/io_error.h).  Trapped floating-point faults raise
// theirs at once (console/real.h).  Every run-time error ends the process the
// same way: the pending standard output is written out, the report goes to
// standard error, exit status 1.  Nothing catches an error; the process ends
// in platform::EndProcess alone.
#pragma once

#include <cstdint>
#include <string>

enum class RunTimeErrorKind { InOutError, InvalidOp, ZeroDivide, Overflow };

// Ends the process with the report of the error at `codeAddress`.
[[noreturn]] void RaiseRunTimeError(RunTimeErrorKind kind, const std::string& message, const void* codeAddress);

// The normal end: pending output written out, then the process ends with
// `status`.  If that last write fails, the failure is reported instead.
[[noreturn]] [[gnu::noinline]] void EndNormally(int status);

// The texts of the report.
const char* RunTimeErrorName(RunTimeErrorKind kind);
std::string IOErrorMessage(int code);
std::string FailureReport(RunTimeErrorKind kind, const std::string& moduleName, std::uint32_t codeOffset,
                          const std::string& message);
