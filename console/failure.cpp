/*
 * Turns a run-time error into its report and ends the process with status 1. RaiseRunTimeError
 * drives the rest: it takes the module name and code offset from the platform layer, has
 * FailureReport build the text, and converts that to the console's code page before writing it.
 */
#include "console/failure.h"

#include "console/platform.h"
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
    // Reached only by a value outside the enumeration, as the cases cover all four kinds.
    return "EInOutError";
}

std::string FailureReport(RunTimeErrorKind kind, const std::string& moduleName, std::uint32_t codeOffset,
                          const std::string& message) {
    std::string address(8, '0');
    // Fills from the last digit leftwards, so 0x1A2B becomes 00001A2B.
    for (int i = 7; i >= 0; --i, codeOffset >>= 4) address[i] = kHexDigits[codeOffset & 0xF];
    // The empty test comes first because back() needs at least one character.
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
