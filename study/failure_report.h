// Reads the report that odecompare writes to standard error when a run-time
// error ends it:
//
//     Exception EOverflow in module odecompare at 00001262.
//     Floating point overflow.
//
// (lines ended by CR LF, an empty line after them).  The report is ASCII.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace study {

struct FailureReport {
    std::string kind;     // such as EOverflow or EInOutError
    std::string message;  // such as "Floating point overflow."
};

// The report in odecompare's standard error, if there is one.
std::optional<FailureReport> ReadFailureReport(std::string_view error);

}  // namespace study
