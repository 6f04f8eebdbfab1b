// The failure report, the messages of the I/O error codes, the statements'
// checks, the trapped floating-point faults, the start of the run-time and
// the normal end of the process.
#include "console/failure.h"

#include <gtest/gtest.h>

#include <limits>
#include <map>
#include <regex>
#include <set>
#include <string>

#include "console/io_check.h"
#include "console/number_format.h"
#include "console/real.h"
#include "console/run_time.h"
#include "console/statements.h"
#include "console/text_input.h"
#include "console/text_output.h"
#include "tests/support/memory_platform.h"
#include "tests/support/real_bits.h"

namespace {

// Passing an offset and a message by hand checks the layout alone: the kind picks the exception
// name, the module and address follow, and the message gets a line of its own.
TEST(FailureReportTest, TextForEachKind) {
    struct Case {
        RunTimeErrorKind kind;
        const char* message;
        const char* expected;
    };
    const Case cases[] = {
        {RunTimeErrorKind::InOutError, "Invalid numeric input",
         "Exception EInOutError in module odecompare at 0040ABCD.\r\nInvalid numeric input.\r\n"},
        {RunTimeErrorKind::InvalidOp, "Invalid floating point operation",
         "Exception EInvalidOp in module odecompare at 0040ABCD.\r\nInvalid floating point operation.\r\n"},
        {RunTimeErrorKind::ZeroDivide, "Floating point division by zero",
         "Exception EZeroDivide in module odecompare at 0040ABCD.\r\nFloating point division by zero.\r\n"},
        {RunTimeErrorKind::Overflow, "Floating point overflow",
         "Exception EOverflow in module odecompare at 0040ABCD.\r\nFloating point overflow.\r\n"},
    };
    for (const Case& c : cases) EXPECT_EQ(FailureReport(c.kind, "odecompare", 0x0040ABCD, c.message), c.expected);
}

// Padding with zeros keeps the address at a fixed width: 0x1A2B must come out as 00001A2B, and 0
// still fills eight places. The DEADBEEF case rules out lower-case digits, and FFFFFFFF is the
// largest value a 32-bit offset holds.
TEST(FailureReportTest, AddressIsEightUpperCaseHexadecimalDigits) {
    struct Case {
        std::uint32_t offset;
        const char* digits;
    };
    const Case cases[] = {{0, "00000000"}, {0x1A2B, "00001A2B"}, {0xDEADBEEF, "DEADBEEF"}, {0xFFFFFFFF, "FFFFFFFF"}};
    for (const Case& c : cases)
        EXPECT_EQ(FailureReport(RunTimeErrorKind::InOutError, "odecompare.exe", c.offset, "Disk full"),
                  std::string("Exception EInOutError in module odecompare.exe at ") + c.digits + ".\r\nDisk full.\r\n");
}

TEST(FailureReportTest, FullStopOnlyWhenTheMessageIsNotEmptyAndDoesNotEndWithOne) {
    struct Case {
        const char* message;
        const char* secondLine;
    };
    // Only the last character decides: "A. b" has a full stop inside and still gets one added,
    // while "." is left alone. An empty message keeps its line end, so the report has two lines
    // even then.
    const Case cases[] = {
        {"Disk full", "Disk full.\r\n"},
        {"Ends here.", "Ends here.\r\n"},
        {"", "\r\n"},
        {".", ".\r\n"},
        {"x", "x.\r\n"},
        {"I/O error 32", "I/O error 32.\r\n"},
        {"A. b", "A. b.\r\n"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FailureReport(RunTimeErrorKind::InOutError, "m", 0x10, c.message),
                  std::string("Exception EInOutError in module m at 00000010.\r\n") + c.secondLine);
}

TEST(FailureReportTest, MessageForEveryIOErrorCode) {
    struct Case {
        int code;
        const char* message;
    };
    // Codes with a text of their own are mixed with codes that fall back to "I/O error" and the
    // number. Neighbours such as 101 and 102 show that a text belongs to one code and not to a
    // range. The texts carry no full stop, because FailureReport adds it.
    const Case cases[] = {
        {2, "File not found"},
        {3, "Invalid filename"},
        {4, "Too many open files"},
        {5, "File access denied"},
        {100, "Read beyond end of file"},
        {101, "Disk full"},
        {106, "Invalid numeric input"},
        {1, "I/O error 1"},
        {21, "I/O error 21"},
        {32, "I/O error 32"},
        {102, "I/O error 102"},
        {104, "I/O error 104"},
        {105, "I/O error 105"},
        {1005, "I/O error 1005"},
    };
    for (const Case& c : cases) EXPECT_EQ(IOErrorMessage(c.code), c.message) << c.code;
}

// The check raises whatever code a failed read or write leaves, with the
// message of its code: 1 is a code like any other (Windows' for a directory
// as standard input).
void ReadThenCheck() {
    ReadReal();
    SkipRestOfLine();
    IOCheck();
    EndNormally(0);
}

void WriteThenCheck() {
    WriteText("a = ");
    EndWriteStatement();
    IOCheck();
    EndNormally(0);
}

TEST(IOCheckTest, RaisesTheCodeOfEveryFailedReadOrWrite) {
    const struct {
        int code;
        const char* message;
    } cases[] = {{1, "I/O error 1"}, {2, "File not found"}, {5, "File access denied"}, {21, "I/O error 21"},
                 {101, "Disk full"}, {1005, "I/O error 1005"}};
    for (const auto& c : cases) {
        const std::regex expected(std::string("Exception EInOutError in module odecompare at [0-9A-F]{8}\\.\r\n") +
                                  c.message + "\\.\r\n\r\n");
        memory_platform::Setup reading;
        reading.readErrorCode = c.code;
        memory_platform::Result result = memory_platform::Run(reading, ReadThenCheck);
        EXPECT_EQ(result.status, 1) << "read, code " << c.code;
        EXPECT_TRUE(std::regex_match(result.error, expected)) << "read, code " << c.code << ": " << result.error;

        memory_platform::Setup writing;
        writing.outputKind = platform::OutputKind::CharacterDevice;  // written at the statement's end
        writing.outputLimit = 0;
        writing.outputLimitCode = c.code;
        result = memory_platform::Run(writing, WriteThenCheck);
        EXPECT_EQ(result.status, 1) << "write, code " << c.code;
        EXPECT_TRUE(std::regex_match(result.error, expected)) << "write, code " << c.code << ": " << result.error;
        EXPECT_EQ(result.output, "") << "write, code " << c.code;
    }
}

// The normal end writes the pending text out and ends with the status.
void WriteThenEnd() {
    WriteText("Text still in the buffer ");
    EndWriteStatement();
    IOCheck();
    EndNormally(0);
}

TEST(EndNormallyTest, WritesPendingOutputAndEndsWithStatus0) {
    // The result must not depend on whether output goes to a terminal or elsewhere, so both kinds
    // share the same expectations.
    for (platform::OutputKind kind : {platform::OutputKind::Other, platform::OutputKind::CharacterDevice}) {
        memory_platform::Setup setup;
        setup.outputKind = kind;
        const memory_platform::Result result = memory_platform::Run(setup, WriteThenEnd);
        EXPECT_EQ(result.status, 0);
        EXPECT_EQ(result.output, "Text still in the buffer ");
        // The text is 25 bytes long, counting its trailing blank, and must leave in a single
        // write. Comparing the list of writes also catches an empty or repeated write, which the
        // joined output could hide.
        EXPECT_EQ(result.writes, std::vector<std::size_t>{25});
        EXPECT_EQ(result.error, "");
    }
}

// The last write failing is a failure, never a silent success.
TEST(EndNormallyTest, FailedLastWriteIsReportedWithStatus1) {
    memory_platform::Setup setup;
    // With no room for even one byte, the pending text cannot be written, so nothing reaches the
    // output and the run must end with the disk full report.
    setup.outputLimit = 0;
    const memory_platform::Result result = memory_platform::Run(setup, WriteThenEnd);
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.output, "");
    EXPECT_TRUE(result.error.starts_with("Exception EInOutError in module odecompare at ")) << result.error;
    // FailureReport ends with one line end; the text on standard error carries a second one, which
    // leaves a blank line after the report.
    EXPECT_TRUE(result.error.ends_with(".\r\nDisk full.\r\n\r\n")) << result.error;
}

// Every statement ends the process at its own check when its read or write
// fails: the program goes no further than the failed statement, and the report
// is the statement's failure.
bool ranPastTheStatement;
void (*failingStatement)();

void StatementThenMore() {
    failingStatement();
    ranPastTheStatement = true;
    EndNormally(0);
}

TEST(StatementCheckTest, FailedStatementEndsTheProcessAtItsCheck) {
    using platform::OutputKind;
    const struct {
        const char* name;
        void (*statement)();
        std::string input;
        int readErrorCode;
        OutputKind outputKind;
        const char* message;
    } cases[] = {
        {"a real, invalid", [] { ReadRealStatement(); }, "abc\n", 0, OutputKind::Other, "Invalid numeric input."},
        {"a real, failed read", [] { ReadRealStatement(); }, "", 21, OutputKind::Other, "I/O error 21."},
        {"an integer, invalid", [] { ReadIntegerStatement(); }, "1a\n", 0, OutputKind::Other,
         "Invalid numeric input."},
        {"an integer, failed read", [] { ReadIntegerStatement(); }, "", 21, OutputKind::Other, "I/O error 21."},
        {"the repeat answer, failed read", [] { ReadByteStatement(); }, "", 21, OutputKind::Other, "I/O error 21."},
        {"the repeat answer, failed read after a line", [] { ReadByteStatement(); ReadByteStatement(); }, "Y\n", 21,
         OutputKind::Other, "I/O error 21."},
        {"a line, unavailable output", [] { WriteLineStatement("a line"); }, "", 0, OutputKind::Unavailable,
         "I/O error 105."},
        {"a prompt, unavailable output", [] { WritePromptStatement("a = "); }, "", 0, OutputKind::Unavailable,
         "I/O error 105."},
    };
    for (const auto& c : cases) {
        memory_platform::Setup setup;
        setup.input = c.input;
        setup.readErrorCode = c.readErrorCode;
        setup.outputKind = c.outputKind;
        failingStatement = c.statement;
        ranPastTheStatement = false;
        const memory_platform::Result result = memory_platform::Run(setup, StatementThenMore);
        EXPECT_EQ(result.status, 1) << c.name;
        EXPECT_FALSE(ranPastTheStatement) << c.name;
        EXPECT_TRUE(result.error.ends_with(std::string(".\r\n") + c.message + "\r\n\r\n")) << c.name << ": "
                                                                                                << result.error;
    }
}

// The start of the run-time leaves no code pending, whatever an earlier run
// (a test, a fuzzed dialogue) left behind.
TEST(RunTimeStartTest, NoCodeIsPendingAfterTheStart) {
    for (int code : {101, 106, kOverflowPending}) {
        SetIOError(code);
        memory_platform::Setup setup;
        const memory_platform::Result result = memory_platform::Run(setup, WriteThenEnd);
        EXPECT_EQ(result.status, 0) << "code " << code;
        EXPECT_EQ(result.output, "Text still in the buffer ") << "code " << code;
        EXPECT_EQ(result.error, "") << "code " << code;
    }
}

// Trapped floating-point faults: each ends the process at once with its
// report; the value it computed is never written.
enum class Operation { Add, Subtract, Multiply, Divide };

struct FaultCase {
    Operation operation;
    Real x;
    Real y;
    const char* kind;
    const char* message;
};

// WriteThenFault takes no parameters, so the test hands it the current case through this variable,
// which must be set before each run.
FaultCase faultCase;
bool returnedFromOperation;

Real Apply(Operation operation, Real x, Real y) {
    switch (operation) {
        case Operation::Add: return Add(x, y);
        case Operation::Subtract: return Subtract(x, y);
        case Operation::Multiply: return Multiply(x, y);
        case Operation::Divide: return Divide(x, y);
    }
    // Reached only if the value matches none of the enumerators; every case above returns.
    return 0;
}

void WriteThenFault() {
    WriteText("before ");
    EndWriteStatement();
    IOCheck();
    const Real result = Apply(faultCase.operation, faultCase.x, faultCase.y);
    // Runs only if the operation came back instead of ending the process, so the flag tells a
    // trapped fault from one noticed later.
    returnedFromOperation = true;
    char text[kFormattedRealCapacity];
    WriteText(std::string_view(text, FormatReal(result, 12, 6, text)));
    EndWriteStatement();
    IOCheck();
    EndNormally(0);
}

const Real kInf = kInfinity;

TEST(FloatFaultTest, EachKindEndsTheProcessWithItsReport) {
    // A finite nonzero number over zero is a division by zero whatever the signs, whereas 0/0,
    // Inf/Inf, Inf-Inf and 0*Inf have no defined value and are invalid operations. The overflow
    // cases start from finite operands: 1 / 2^-16445 would be 2^16445, beyond the 80-bit range,
    // which ends just below 2^16384.
    const FaultCase cases[] = {
        {Operation::Divide, 1.0_r, 0.0_r, "EZeroDivide", "Floating point division by zero"},
        {Operation::Divide, -2.5_r, -0.0_r, "EZeroDivide", "Floating point division by zero"},
        {Operation::Divide, 0.0_r, 0.0_r, "EInvalidOp", "Invalid floating point operation"},
        {Operation::Divide, kInf, kInf, "EInvalidOp", "Invalid floating point operation"},
        {Operation::Subtract, kInf, kInf, "EInvalidOp", "Invalid floating point operation"},
        {Operation::Add, kInf, -kInf, "EInvalidOp", "Invalid floating point operation"},
        {Operation::Multiply, 0.0_r, kInf, "EInvalidOp", "Invalid floating point operation"},
        {Operation::Multiply, kLargestFinite, 2.0_r, "EOverflow", "Floating point overflow"},
        {Operation::Add, kLargestFinite, kLargestFinite, "EOverflow", "Floating point overflow"},
        {Operation::Subtract, -kLargestFinite, kLargestFinite, "EOverflow", "Floating point overflow"},
        {Operation::Divide, kLargestFinite, 0.5_r, "EOverflow", "Floating point overflow"},
        {Operation::Divide, 1.0_r, 0x1p-16445_r, "EOverflow", "Floating point overflow"},
    };
    for (const FaultCase& c : cases) {
        faultCase = c;
        // Cleared for each case, since a value left from an earlier one would be blamed on this
        // one.
        returnedFromOperation = false;
        memory_platform::Setup setup;
        setup.outputKind = platform::OutputKind::Other;
        const memory_platform::Result result = memory_platform::Run(setup, WriteThenFault);
        // The address depends on where the fault arises, so the pattern accepts any eight
        // upper-case hexadecimal digits.
        const std::string expected = std::string("Exception ") + c.kind + " in module odecompare at [0-9A-F]{8}\\.\r\n" +
                                     c.message + "\\.\r\n\r\n";
        EXPECT_EQ(result.status, 1) << c.kind << " " << BitsOf(c.x);
        // regex_match must cover the whole text, so a second report or stray output would fail
        // here.
        EXPECT_TRUE(std::regex_match(result.error, std::regex(expected))) << result.error;
        EXPECT_FALSE(returnedFromOperation) << c.kind;
        // Text written before the fault must still come out, and no digits of the result may
        // follow it.
        EXPECT_EQ(result.output, "before ") << c.kind;
    }
}

// The address names the operation's statement, not its fault: every fault of
// one operation in the program's code (an invalid operation, a division by
// zero, an overflow) is reported at the one address its check returns to.
TEST(FloatFaultTest, EveryFaultOfAnOperationIsReportedAtTheSameAddress) {
    const FaultCase cases[] = {
        {Operation::Divide, 1.0_r, 0.0_r, "EZeroDivide", ""},
        {Operation::Divide, 0.0_r, 0.0_r, "EInvalidOp", ""},
        {Operation::Divide, kLargestFinite, 0.5_r, "EOverflow", ""},
        {Operation::Divide, -1.0_r, 0x1p-16445_r, "EOverflow", ""},
        {Operation::Divide, kInf, kInf, "EInvalidOp", ""},
        {Operation::Add, kInf, -kInf, "EInvalidOp", ""},
        {Operation::Add, kLargestFinite, kLargestFinite, "EOverflow", ""},
        {Operation::Subtract, kInf, kInf, "EInvalidOp", ""},
        {Operation::Subtract, -kLargestFinite, kLargestFinite, "EOverflow", ""},
        {Operation::Multiply, 0.0_r, kInf, "EInvalidOp", ""},
        {Operation::Multiply, kLargestFinite, -2.0_r, "EOverflow", ""},
    };
    const std::regex report("^Exception ([A-Za-z]+) in module odecompare at ([0-9A-F]{8})\\.\r\n");
    std::map<Operation, std::set<std::string>> addresses;
    for (const FaultCase& c : cases) {
        faultCase = c;
        memory_platform::Setup setup;
        const memory_platform::Result result = memory_platform::Run(setup, WriteThenFault);
        std::smatch match;
        ASSERT_TRUE(std::regex_search(result.error, match, report)) << result.error;
        EXPECT_EQ(match[1].str(), c.kind) << BitsOf(c.x) << ", " << BitsOf(c.y);
        addresses[c.operation].insert(match[2].str());
    }
    for (const auto& [operation, reported] : addresses)
        EXPECT_EQ(reported.size(), 1u) << "operation " << static_cast<int>(operation) << " reports "
                                       << reported.size() << " addresses";
}

TEST(FloatFaultTest, UnderflowDenormalsInexactAndExactInfinitiesAreNoFault) {
    struct Case {
        Operation operation;
        Real x;
        Real y;
        Real expected;
    };
    // The smallest normal number is 2^-16382, so 2^-16400 is a denormal, and 2^-32000 lies below
    // even the smallest denormal, 2^-16445, and becomes 0. A quarter of that denormal also rounds
    // to 0. One third fills all 64 significand bits, its last digit rounded up from A to B.
    const Case cases[] = {
        {Operation::Multiply, 0x1p-16000_r, 0x1p-400_r, 0x1p-16400_r},  // a denormal result
        {Operation::Multiply, 0x1p-16000_r, 0x1p-16000_r, 0.0_r},       // underflow to 0
        {Operation::Divide, 0x1p-16445_r, 4.0_r, 0.0_r},                // a denormal operand
        {Operation::Add, 0x1p-16445_r, 0x1p-16445_r, 0x1p-16444_r},
        {Operation::Divide, 1.0_r, 3.0_r, 0xAAAAAAAAAAAAAAABp-65_r},    // inexact
        {Operation::Add, kInf, 1.0_r, kInf},                            // an infinity carried along
        {Operation::Multiply, -kInf, 2.0_r, -kInf},
        {Operation::Divide, kInf, 0.0_r, kInf},                         // exact: no division by zero
        {Operation::Divide, 1.0_r, kInf, 0.0_r},
        {Operation::Subtract, kInf, kLargestFinite, kInf},
    };
    for (const Case& c : cases) {
        // Called directly, without the in-memory platform, because these operations must return to
        // their caller.
        const Real result = Apply(c.operation, c.x, c.y);
        // Comparing bits is stricter than ==, which would let -0 pass for 0.
        EXPECT_EQ(BitsOf(result), BitsOf(c.expected))
            << BitsOf(c.x) << ", " << BitsOf(c.y);
    }
}

}  // namespace
