#include "console/failure.h"

#include "console/io_error.h"
#include "console/platform.h"
#include "console/real.h"
#include "console/text_output.h"

namespace {

const char kHexDigits[] = "0123456789ABCDEF";

}  // namespace

const char* RunTimeErrorName(RunTimeErrorKind kind) {
    switch (kind) {
        case RunTimeErrorKind::InOutError: return "EInOutError";
        case RunTimeErrorKind::InvalidOp: return "EInvalidOp";
        case RunTimeErrorKind::ZeroDivide: return "EZeroDivide";
        case RunTimeErrorKind::Overflow: return "EOverflow";
    }
    return "EInOutError";
}

std::string IOErrorMessage(int code) {
    switch (code) {
        case 2: return "File not found";
        case 3: return "Invalid filename";
        case 4: return "Too many open files";
        case 5: return "File access denied";
        case 100: return "Read beyond end of file";
        case 101: return "Disk full";
        case 106: return "Invalid numeric input";
    }
    return "I/O error " + std::to_string(code);
}

std::string FailureReport(RunTimeErrorKind kind, const std::string& moduleName, std::uint32_t codeOffset,
                          const std::string& message) {
    std::string address(8, '0');
    for (int i = 7; i >= 0; --i, codeOffset >>= 4) address[i] = kHexDigits[codeOffset & 0xF];
    const bool addFullStop = !message.empty() && message.back() != '.';
    return std::string("Exception ") + RunTimeErrorName(kind) + " in module " + moduleName + " at " + address +
           ".\r\n" + message + (addFullStop ? "." : "") + "\r\n";
}

void RaiseRunTimeError(RunTimeErrorKind kind, const std::string& message, const void* codeAddress) {
    WritePendingOutputForReport();
    const std::string report = platform::ReportToConsoleCodePage(
        FailureReport(kind, platform::ProgramFileName(), platform::CodeOffset(codeAddress), message));
    platform::WriteStandardError(report.data(), report.size());
    platform::WriteStandardError("\r\n", 2);
    platform::EndProcess(1);
}

void RaiseFloatFault(FloatFault fault, const void* codeAddress) {
    RunTimeErrorKind kind = RunTimeErrorKind::InvalidOp;
    const char* message = "Invalid floating point operation";
    if (fault == FloatFault::ZeroDivide) {
        kind = RunTimeErrorKind::ZeroDivide;
        message = "Floating point division by zero";
    } else if (fault == FloatFault::Overflow) {
        kind = RunTimeErrorKind::Overflow;
        message = "Floating point overflow";
    }
    RaiseRunTimeError(kind, message, codeAddress);
}

// The rules of console/real.h; no NaN ever enters the program, so a NaN
// result is an invalid operation.
int CheckNonFiniteResult(Real result, Real x, Real y) {
    if (result != result) RaiseFloatFault(FloatFault::InvalidOp, __builtin_return_address(0));
    if (IsFinite(x) && IsFinite(y)) RaiseFloatFault(FloatFault::Overflow, __builtin_return_address(0));
    return 0;
}

int CheckNonFiniteQuotient(Real result, Real x, Real y) {
    if (result != result) RaiseFloatFault(FloatFault::InvalidOp, __builtin_return_address(0));
    if (y == 0 && IsFinite(x)) RaiseFloatFault(FloatFault::ZeroDivide, __builtin_return_address(0));
    if (IsFinite(x) && IsFinite(y)) RaiseFloatFault(FloatFault::Overflow, __builtin_return_address(0));
    return 0;
}

void EndNormally(int status) {
    FlushOutput();
    IOCheck();  // output that could not be written is a failure, never a silent success
    platform::EndProcess(status);
}
