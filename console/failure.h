// Run-time errors: how every one of them ends the process.
//
// A failed I/O check (console/io_check.h) and a trapped floating-point fault
// (console/real.h) both end here: the pending standard output is written
// out, the report goes to standard error, exit status 1.  Nothing catches an
// error; the process ends in platform::EndProcess alone.
#pragma once

#include <cstdint>
#include <string>

enum class RunTimeErrorKind { InOutError, InvalidOp, ZeroDivide, Overflow };

// Ends the process with the report of the error at `codeAddress`.
[[noreturn]] void RaiseRunTimeError(RunTimeErrorKind kind, const std::string& message, const void* codeAddress);

// The texts of the report.
const char* RunTimeErrorName(RunTimeErrorKind kind);
std::string FailureReport(RunTimeErrorKind kind, const std::string& moduleName, std::uint32_t codeOffset,
                          const std::string& message);
