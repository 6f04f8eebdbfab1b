// odecompare's failure report read from the end of its standard error: its
// lines end in CR LF, but a report whose line ends lost their CR (passed
// through a filter) or that was cut short reads the same.
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "study/failure_report.h"

namespace {

TEST(FailureReport, ItsTwoLinesWhateverTheirEnds) {
    const struct {
        const char* name;
        std::string error;
        const char* kind;
        const char* message;
    } cases[] = {
        {"CR LF, an empty line after", "Exception EOverflow in module odecompare at 00001262.\r\nFloating point overflow.\r\n\r\n",
         "EOverflow", "Floating point overflow."},
        {"LF alone", "Exception EZeroDivide in module odecompare at 00001262.\nDivision by zero.\n", "EZeroDivide",
         "Division by zero."},
        {"no line end after the message", "prompt\nException EInOutError in module odecompare at 0000ABCD.\nInvalid numeric input.",
         "EInOutError", "Invalid numeric input."},
        {"cut after its first line", "Exception EInvalidOp in module odecompare at 00001262.\r\n", "EInvalidOp", ""},
        {"cut inside its first line's end", "Exception EInvalidOp in module odecompare at 00001262.\r", "EInvalidOp", ""},
    };
    for (const auto& report : cases) {
        SCOPED_TRACE(report.name);
        const std::optional<study::FailureReport> read = study::ReadFailureReport(report.error);
        ASSERT_TRUE(read.has_value());
        EXPECT_EQ(read->kind, report.kind);
        EXPECT_EQ(read->message, report.message);
    }
}

}  // namespace
