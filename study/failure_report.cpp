/*
 * Picks an exception's name and message out of error text by string searches: ReadFailureReport
 * goes to the last start word, then TakeLine cuts successive lines off one view.
 */
#include "study/failure_report.h"

namespace study {
namespace {

// Cuts the first line off `text`; without a line feed the whole rest is the line and `text`
// becomes empty.
std::string_view TakeLine(std::string_view& text) {
    const std::size_t lineFeed = text.find('\n');
    std::string_view line = text.substr(0, lineFeed);
    text = lineFeed == std::string_view::npos ? std::string_view() : text.substr(lineFeed + 1);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    return line;
}

}  // namespace

std::optional<FailureReport> ReadFailureReport(std::string_view error) {
    constexpr std::string_view kStart = "Exception ";
    constexpr std::string_view kModule = " in module ";
    // The report is the last thing odecompare writes; start at its first line.
    const std::size_t start = error.rfind(kStart);
    if (start == std::string_view::npos) return std::nullopt;
    std::string_view rest = error.substr(start);
    const std::string_view first = TakeLine(rest);
    const std::size_t module = first.find(kModule);
    if (module == std::string_view::npos) return std::nullopt;
    FailureReport report;
    // In "Exception EOverflow in module ..." the kind starts at 10 and `module` is 19, so 9
    // characters are taken.
    report.kind = std::string(first.substr(kStart.size(), module - kStart.size()));
    report.message = std::string(TakeLine(rest));
    if (report.kind.empty()) return std::nullopt;
    return report;
}

}  // namespace study
