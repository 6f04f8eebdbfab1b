// Runs that end with a run-time error: the report on standard error, exit
// status 1, and what was written before it kept, nothing after it.
#include <ostream>
#include <string>

#include <gtest/gtest.h>

#include "tests/end_to_end/process.h"
#include "tests/end_to_end/texts.h"

namespace end_to_end {
namespace {

std::string Report(const std::string& kind, const std::string& message) {
    return "Exception " + kind + " in module " + ModuleName() + " at ????????.\r\n" + message + "\r\n\r\n";
}

struct FailureCase {
    const char* name;
    std::string input;
    std::string output;  // UTF-8
    const char* kind;
    const char* message;
};

void PrintTo(const FailureCase& failure, std::ostream* out) { *out << failure.name; }

class Failure : public testing::TestWithParam<FailureCase> {};

TEST_P(Failure, ReportsAndKeepsWhatWasWritten) {
    ProcessSetup setup;
    setup.input = GetParam().input;
    setup.environment = ConsoleEnvironment();
    const ProcessResult result = RunProgram(setup);
    EXPECT_EQ(result.output, InConsoleCharset(GetParam().output));
    EXPECT_EQ(MaskAddress(result.error), Report(GetParam().kind, GetParam().message));
    EXPECT_EQ(result.status, 1);
}

// y0 = 1e4931, a = 0, b = 2, m = 2, h = 1: the first step gives Euler 1e4931,
// Euler-Cauchy 1e4931 + (0 + 1e4931) / 2, Runge-Kutta 1e4931 (1 + (0 + 2 *
// 0.5 + 2 * 0.625 + 1.625) / 6) = 1.6458e4931; in the second step
// Runge-Kutta's k3 = 1.5 (1.6458 + 3.7031 / 2) e4931 = 5.2461e4931 and
// k4 = 2 (1.6458 + 5.2461) e4931 = 1.378e4932, beyond the range.
const std::string kOverflowTable =
    kAllPrompts + kHeader + Row("0.000", " 1.000E+4931", " 1.000E+4931", " 1.000E+4931") +
    Row("1.000", " 1.000E+4931", " 1.500E+4931", " 1.646E+4931");

// a = +infinity, b = 0, m = 1: h is -infinity; the starting row is written,
// then the first step forms x + h = inf - inf.
const std::string kInfiniteStart = kAllPrompts + kHeader + Row("+Inf", "1.000000", "1.000000", "1.000000");
const std::string kNegativeInfiniteStart = kAllPrompts + kHeader + Row("-Inf", "2.000000", "2.000000", "2.000000");

INSTANTIATE_TEST_SUITE_P(
    Runs, Failure,
    testing::Values(
        FailureCase{"InvalidReal", "abc\n1\n1\n4\nN\n", kFirstLines, "EInOutError", "Invalid numeric input."},
        FailureCase{"CommaSeparator", "1,5\n", kFirstLines, "EInOutError", "Invalid numeric input."},
        FailureCase{"LoneMinus", "-\n", kFirstLines, "EInOutError", "Invalid numeric input."},
        FailureCase{"RealStepCount", "0\n1\n1\n2.5\n", kAllPrompts, "EInOutError", "Invalid numeric input."},
        FailureCase{"StepCountOutOfRange", "0\n1\n1\n2147483648\n", kAllPrompts, "EInOutError",
                    "Invalid numeric input."},
        FailureCase{"ZeroSteps", "0\n1\n1\n0\nN\n", kAllPrompts, "EZeroDivide", "Floating point division by zero."},
        FailureCase{"ZeroStepsEmptyInterval", "1\n1\n1\n0\nN\n", kAllPrompts, "EInvalidOp",
                    "Invalid floating point operation."},
        FailureCase{"EndOfInputAtOnce", "", kAllPrompts, "EInvalidOp", "Invalid floating point operation."},
        FailureCase{"EndOfInputAfterEndPoints", "0\n1\n", kAllPrompts, "EZeroDivide",
                    "Floating point division by zero."},
        FailureCase{"AnswerBeyondRange", "1e4933\n", kFirstLines, "EOverflow", "Floating point overflow."},
        FailureCase{"OverflowInMidTable", "0\n2\n1e4931\n2\nN\n", kOverflowTable, "EOverflow",
                    "Floating point overflow."},
        FailureCase{"InfiniteStart", "1e5120\n0\n1\n1\nN\n", kInfiniteStart, "EInvalidOp",
                    "Invalid floating point operation."},
        FailureCase{"NegativeInfiniteStart", "-1e5120\n0\n2\n3\nN\n", kNegativeInfiniteStart, "EInvalidOp",
                    "Invalid floating point operation."},
        FailureCase{"SameInfiniteEndPoints", "1e5120\n1e5120\n1\n3\nN\n", kAllPrompts, "EInvalidOp",
                    "Invalid floating point operation."}),
    [](const testing::TestParamInfo<FailureCase>& info) { return std::string(info.param.name); });

// The report names the program by its file name also when that file has
// been removed while it runs (Linux then calls it "NAME (deleted)").
TEST(FailureReport, NamesAProgramWhoseFileWasRemoved) {
    if (ProgramCommand().size() > 1 || WritesCp866Always() || WritesUtf8Always())
        GTEST_SKIP() << "the program under test is not started as a file of its own";
    ProcessSetup setup;
    setup.input = "abc\n";
    setup.inputKind = InputKind::AnswersAfterPrompts;
    setup.outputKind = OutputKind::Pipe;
    setup.awaitedPrompts = {kFirstLines};
    setup.environment = ConsoleEnvironment();
    setup.programCopy = "removed-odecompare";
    const ProcessResult result = RunProgram(setup);
    EXPECT_EQ(result.output, kFirstLines);
    EXPECT_EQ(MaskAddress(result.error),
              "Exception EInOutError in module removed-odecompare at ????????.\r\nInvalid numeric input.\r\n\r\n");
    EXPECT_EQ(result.status, 1);
}

// The report names the program's file, whatever name it was started under.
TEST(FailureReport, NamesTheProgramsFileNotItsArgumentZero) {
    if (ProgramCommand().size() > 1 || WritesCp866Always() || WritesUtf8Always())
        GTEST_SKIP() << "the program under test is not started as a file of its own";
    ProcessSetup setup;
    setup.input = "abc\n";
    setup.environment = ConsoleEnvironment();
    setup.argumentZero = "another-name";
    const ProcessResult result = RunProgram(setup);
    EXPECT_EQ(MaskAddress(result.error), "Exception EInOutError in module " + ModuleName() +
                                             " at ????????.\r\nInvalid numeric input.\r\n\r\n");
    EXPECT_EQ(result.status, 1);
}

TEST(InfiniteInterval, ZeroStepsIsNoFault) {
    ProcessSetup setup;
    setup.input = "0\n1e5120\n1\n0\nN\n";
    setup.environment = ConsoleEnvironment();
    const ProcessResult result = RunProgram(setup);
    EXPECT_EQ(result.output,
              InConsoleCharset(kAllPrompts + kHeader + Row("0.000", "1.000000", "1.000000", "1.000000") + kRepeatQuestion));
    EXPECT_EQ(result.error, "");
    EXPECT_EQ(result.status, 0);
}

// Faults of the streams themselves.  The codes of failed reads and writes
// are the system's: a Windows build (under Wine) has codes of its own.
struct StreamCase {
    const char* name;
    InputKind input;
    OutputKind output;
    std::string written;          // UTF-8; ignored when standard output is not captured
    const char* message;          // Linux
    const char* windowsMessage;   // a Windows build under Wine; nullptr: not to be had there
};

void PrintTo(const StreamCase& stream, std::ostream* out) { *out << stream.name; }

class StreamFault : public testing::TestWithParam<StreamCase> {};

TEST_P(StreamFault, ReportsTheCode) {
    const bool windows = WritesCp866Always();
    if (windows && GetParam().windowsMessage == nullptr) {
        // Wine's loader opens descriptors of its own (the wineserver socket,
        // the current directory) in place of a closed 0 or 1 before the
        // program starts, so the program finds a valid handle there.
        GTEST_SKIP() << "a closed standard stream cannot be handed to a program under Wine";
    }
    ProcessSetup setup;
    setup.input = "0\n1\n1\n4\nN\n";
    setup.inputKind = GetParam().input;
    setup.outputKind = GetParam().output;
    setup.environment = ConsoleEnvironment();
    const ProcessResult result = RunProgram(setup);
    if (GetParam().output == OutputKind::Captured) {
        EXPECT_EQ(result.output, InConsoleCharset(GetParam().written));
    }
    EXPECT_EQ(MaskAddress(result.error),
              Report("EInOutError", windows ? GetParam().windowsMessage : GetParam().message));
    EXPECT_EQ(result.signal, 0) << "ended by a signal";
    EXPECT_EQ(result.status, 1);
}

// Windows: ERROR_PIPE_NOT_CONNECTED (233) under Wine where Windows itself
// gives ERROR_NO_DATA (232); a directory handle's read is
// ERROR_INVALID_FUNCTION (1).
INSTANTIATE_TEST_SUITE_P(
    Streams, StreamFault,
    testing::Values(
        StreamCase{"OutputClosed", InputKind::Bytes, OutputKind::Closed, "", "I/O error 105.", nullptr},
        StreamCase{"OutputDiskFull", InputKind::Bytes, OutputKind::DevFull, "", "Disk full.", "Disk full."},
        StreamCase{"OutputPipeWithoutReader", InputKind::Bytes, OutputKind::PipeWithoutReader, "", "I/O error 32.",
                   "I/O error 233."},
        StreamCase{"InputClosed", InputKind::Closed, OutputKind::Captured, kFirstLines, "I/O error 104.", nullptr},
        StreamCase{"InputDirectory", InputKind::Directory, OutputKind::Captured, kFirstLines, "I/O error 21.",
                   "I/O error 1."}),
    [](const testing::TestParamInfo<StreamCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace end_to_end
