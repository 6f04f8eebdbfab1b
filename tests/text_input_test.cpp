// Reading answers from standard input, through the in-memory platform: each
// scenario is a script of read statements run as the program, with the
// result of every read recorded, then compared with what the reading rules
// give for its input.
#include "console/text_input.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "console/failure.h"
#include "console/io_check.h"
#include "console/run_time.h"
#include "tests/support/memory_platform.h"
#include "tests/support/real_bits.h"

using namespace std::string_literals;

namespace {

enum class Op { Real, Integer, Byte, Skip, Check, Clear };

// Serves both as an instruction and as a recorded result. Fields that do not belong to op stay 0
// on both sides, which lets SameResult compare all of them without looking at op.
struct Step {
    Op op;
    Real real = 0;
    std::int32_t integer = 0;
    int byte = 0;
};

Step R(Real value) { return {Op::Real, value, 0, 0}; }
Step I(std::int32_t value) { return {Op::Integer, 0, value, 0}; }
Step B(int value) { return {Op::Byte, 0, 0, value}; }
const Step kSkip{Op::Skip};
const Step kCheck{Op::Check};
const Step kClear{Op::Clear};  // takes the pending code away, as the check does before its report

bool SameBits(Real x, Real y) { return BitsOf(x) == BitsOf(y); }

std::string Describe(const Step& step) {
    switch (step.op) {
        case Op::Real: {
            std::ostringstream text;
            text << "real " << BitsOf(step.real);
            return text.str();
        }
        case Op::Integer: return "integer " + std::to_string(step.integer);
        case Op::Byte: return "byte " + std::to_string(step.byte);
        case Op::Skip: return "skip";
        case Op::Check: return "check";
        case Op::Clear: return "clear";
    }
    return "";
}

bool SameResult(const Step& x, const Step& y) {
    return x.op == y.op && SameBits(x.real, y.real) && x.integer == y.integer && x.byte == y.byte;
}

// Run takes a plain function without arguments, so the script and its record pass through these
// globals. The pointer refers to the caller's vector, which must live until the run is over; a
// braced list in a RunSteps call does, as it lasts to the end of that full expression.
const std::vector<Step>* script;
std::vector<Step> done;

void RunScript() {
    for (const Step& step : *script) {
        Step result{step.op};
        switch (step.op) {
            case Op::Real: result.real = ReadReal(); break;
            case Op::Integer: result.integer = ReadInteger(); break;
            case Op::Byte: result.byte = ReadByte(); break;
            case Op::Skip: SkipRestOfLine(); break;
            case Op::Check: IOCheck(); break;
            case Op::Clear: ClearIOError(); break;
        }
        done.push_back(result);
    }
    EndNormally(0);
}

// Clears the earlier record first and leaves the new one in done, where the tests look at it after
// the run.
memory_platform::Result RunSteps(const memory_platform::Setup& setup, const std::vector<Step>& steps) {
    script = &steps;
    done.clear();
    return memory_platform::Run(setup, RunScript);
}

// The address varies with the build, so it is replaced before comparing: "at 0040A1F2." becomes
// "at XXXXXXXX.". Eight uppercase hexadecimal digits and the full stop are required; an address in
// another form stays as it is and makes the comparison fail.
std::string MaskAddress(const std::string& report) {
    return std::regex_replace(report, std::regex("at [0-9A-F]{8}\\."), "at XXXXXXXX.");
}

// The steps are at once the script to run and the results expected from it. The input is a
// std::string because it may hold zero bytes.
struct Scenario {
    const char* name;
    std::string input;
    std::vector<Step> steps;
};

// Leading zeros lengthen a token without changing its value. 63 of them and a 5 make a token of
// exactly 64 bytes that reads as 5, while 64 zeros followed by a 7 read as 0 and leave the 7 for
// the next read.
const std::string kZeros64(64, '0');
const std::string kZeros32(32, '0');

// B(0x1A) is expected both for that byte in the input and at the end of the input. The first input
// needs the s suffix, as a plain literal would be cut at its \x00. Literals such as "\x1A" "2\n"
// are split because a hexadecimal escape would otherwise take in the digit after it.
const Scenario kScenarios[] = {
    {"blank lines and control bytes before a token are skipped",
     "\r\n\n  \t\x01\x1F\x00\x0B 1.5 \r\n\n\n \t 7\n"s,
     {R(1.5_r), kSkip, I(7), kSkip, B(0x1A)}},
    {"end of input before a token yields 0", "", {R(0), I(0), B(0x1A), kSkip, B(0x1A), R(0), kCheck}},
    {"only blanks, then end of input", "  \r\n\n\t", {R(0), I(0), B(0x1A), kCheck}},
    {"a real token of 64 bytes is whole", std::string(63, '0') + "5\n", {R(5)}},
    {"a real token is cut after 64 bytes, the tail stays", kZeros64 + "7 8\n", {R(0), R(7), R(8)}},
    {"the line skip discards the tail of a cut real token", kZeros64 + "x\n3\n", {R(0), kSkip, R(3), kCheck}},
    {"an integer token of 32 bytes is whole", std::string(31, '0') + "9\n", {I(9)}},
    {"an integer token is cut after 32 bytes, the tail stays", kZeros32 + "9 4\n", {I(0), I(9), I(4)}},
    {"the line skip discards the tail of a cut integer token", kZeros32 + "x\n4\n", {I(0), kSkip, I(4), kCheck}},
    {"the byte ending a token stays: blank", "12 Y\n", {R(12), B(' '), B('Y'), B('\n'), B(0x1A)}},
    {"the byte ending a token stays: CR", "12\r\n", {R(12), B('\r'), B('\n')}},
    {"the byte ending a token stays: tab", "$10\tx", {I(16), B('\t'), B('x')}},
    {"more answers on one line: the rest is discarded", "0 1 1 10\n5\n", {R(0), kSkip, R(5)}},
    {"0x1A ends a token and is met again by every read", "1\x1A" "2\n",
     {R(1), R(0), B(0x1A), kSkip, B(0x1A), I(0), R(0), B(0x1A), kCheck}},
    {"0x1A before a token", "  \x1A" "5\n", {R(0), B(0x1A), I(0)}},
    {"0x1A stops the line skip", "1 abc\x1A\n7\n", {R(1), kSkip, R(0), B(0x1A)}},
    {"0x1A as the first byte of a line", "5\n\x1A" "6\n", {I(5), kSkip, B(0x1A), B(0x1A), I(0)}},
    {"the line skip ends after LF", "1 junk\n2\n", {R(1), kSkip, R(2), kSkip, B(0x1A)}},
    {"the line skip ends after CR LF", "1 junk\r\n2\r\n", {R(1), kSkip, R(2), kSkip, B(0x1A)}},
    {"a CR followed by other bytes does not end a line", "1\r2\n3\n", {R(1), kSkip, R(3)}},
    {"a CR followed by other bytes does not end a line: byte", "Y\rN\nZ", {B('Y'), kSkip, B('Z')}},
    {"a CR followed by end of input ends the line", "Y\r", {B('Y'), kSkip, B(0x1A), R(0)}},
    {"the line skip at end of input simply stops", "Y", {B('Y'), kSkip, kSkip, B(0x1A)}},
    {"the line skip consumes nothing past the LF", "\n\nY", {kSkip, B('\n'), B('Y')}},
    {"the repeat answer of an empty CR LF line is its CR", "1\n\r\nY\n", {R(1), kSkip, B('\r'), kSkip, B('Y')}},
    {"the repeat answer of an empty LF line is its LF", "1\n\nY", {R(1), kSkip, B('\n'), B('Y')}},
    {"the repeat answer is the very next byte, blank or not", "1\n Y\n", {R(1), kSkip, B(' '), B('Y')}},
    {"the repeat answer is unchanged", "1\n\xD0\xE0\n", {R(1), kSkip, B(0xD0), B(0xE0)}},
};

// The parameter is the most bytes one read of standard input may deliver.
class TextInputTest : public ::testing::TestWithParam<std::size_t> {};

// Every scenario gives the same results however the input arrives.
TEST_P(TextInputTest, ScenarioGivesTheRulesResults) {
    const std::size_t chunk = GetParam();
    for (const Scenario& scenario : kScenarios) {
        memory_platform::Setup setup;
        setup.input = scenario.input;
        setup.readChunk = chunk;
        const memory_platform::Result result = RunSteps(setup, scenario.steps);
        EXPECT_EQ(result.status, 0) << scenario.name;
        EXPECT_EQ(result.error, "") << scenario.name;
        // The loop below indexes the expected steps by the size of done, so a different count must
        // stop the test here.
        ASSERT_EQ(done.size(), scenario.steps.size()) << scenario.name;
        for (std::size_t i = 0; i < done.size(); ++i)
            EXPECT_TRUE(SameResult(done[i], scenario.steps[i]))
                << scenario.name << ", step " << i << ": " << Describe(done[i]) << " instead of "
                << Describe(scenario.steps[i]);
    }
}

// 4096 lets a whole input arrive in one read if the reader's buffer has room. The small sizes put
// boundaries inside tokens and between CR and LF: with 2, "Y\rN\nZ" arrives as "Y\r", "N\n", "Z",
// so the byte after the CR is not yet there when the CR is met.
INSTANTIATE_TEST_SUITE_P(ReadChunks, TextInputTest, ::testing::Values(4096, 1, 2, 3),
                         [](const ::testing::TestParamInfo<std::size_t>& info) {
                             // Test names may hold only letters, digits and underscores, as in
                             // chunks_of_4096.
                             return "chunks_of_" + std::to_string(info.param);
                         });

// Compared after MaskAddress, hence the X's. The module name matches what the in-memory
// ProgramFileName returns.
const char kInvalidNumericInput[] =
    "Exception EInOutError in module odecompare at XXXXXXXX.\r\nInvalid numeric input.\r\n\r\n";

struct InvalidCase {
    std::string input;
    Op op;
};

TEST(TextInputFailureTest, InvalidTokenIsReportedAtTheCheckAfterTheLineSkip) {
    const InvalidCase cases[] = {
        {"abc\n", Op::Real},    {"1,5\n", Op::Real}, {"-\n", Op::Real},     {"+\n", Op::Real},
        {"1e 5\n", Op::Real},   {"2.5\n", Op::Integer}, {"$\n", Op::Integer}, {"1a\n", Op::Integer},
        {"2147483648\n", Op::Integer}, {"\x7F\n", Op::Real},  // 0x7F is above 0x20: a token byte
        {"!5\n", Op::Real}, {"5!\n", Op::Integer},  // and so is 0x21, the least of them
        // Cut after 64 bytes, the token ends in its exponent letter.
        {std::string(63, '1') + "e5\n", Op::Real},
    };
    for (const InvalidCase& c : cases) {
        for (std::size_t chunk : {4096, 1}) {
            memory_platform::Setup setup;
            setup.input = c.input;
            setup.readChunk = chunk;
            const memory_platform::Result result = RunSteps(setup, {Step{c.op}, kSkip, kCheck, R(0)});
            EXPECT_EQ(result.status, 1) << c.input;
            EXPECT_EQ(MaskAddress(result.error), kInvalidNumericInput) << c.input;
            EXPECT_EQ(done.size(), 2u) << c.input << ": nothing runs after the check";
        }
    }
}

// The code stays pending through the line skip, and the skip still consumes
// the rest of the line: once the code is taken away, the next read starts on
// the next line.
int pendingAfterSkip;
Real readAfterSkip;

// Leaves out IOCheck, which would end the process on the pending code. The code must be fetched
// before it is cleared, and cleared before the second read, whose value shows where the skip
// stopped.
void InvalidTokenThenNextLine() {
    ReadReal();
    SkipRestOfLine();
    pendingAfterSkip = PendingIOError();
    ClearIOError();
    readAfterSkip = ReadReal();
    EndNormally(0);
}

TEST(TextInputFailureTest, LineSkipStillHappensWhileTheCodeIsPending) {
    const struct {
        const char* input;
        int pending;
    } cases[] = {
        {"abc def\n7\n", 106},
        {"1,5 2 3\r\n7\r\n", 106},
        {"1e4933 2 3\n7\n", kOverflowPending},  // beyond the range
    };
    for (const auto& c : cases) {
        memory_platform::Setup setup;
        setup.input = c.input;
        // Reset for each case, so that values left by the previous one cannot pass for this one's.
        pendingAfterSkip = 0;
        readAfterSkip = -1;
        const memory_platform::Result result = memory_platform::Run(setup, InvalidTokenThenNextLine);
        EXPECT_EQ(result.status, 0) << c.input;
        EXPECT_EQ(pendingAfterSkip, c.pending) << c.input;
        EXPECT_TRUE(SameBits(readAfterSkip, 7)) << c.input << ": read " << BitsOf(readAfterSkip);
    }
}

// Reported like an invalid token, by the check after the line skip, so that
// the report names the read statement; a later failure of the same
// statement does not displace it.
TEST(TextInputFailureTest, RealBeyondTheRangeIsEOverflowAtTheCheckAfterTheLineSkip) {
    const char kOverflow[] =
        "Exception EOverflow in module odecompare at XXXXXXXX.\r\nFloating point overflow.\r\n\r\n";
    // The largest finite real is about 1.19e4932, so 2e4932 is already beyond the range although
    // its exponent is not. The sign is kept, giving negative infinity.
    const struct {
        const char* input;
        Real value;
    } cases[] = {
        {"1.5\n1e4933\n2\n", kInfinity},
        {"1.5\n-2e4932 x y\n2\n", -kInfinity},
        {"1.5\n1e4933 x", kInfinity},  // the line skip's read then fails
    };
    for (const auto& c : cases) {
        memory_platform::Setup setup;
        setup.input = c.input;
        // Matters to the last case: its second line has no end, so the skip runs into code 21
        // while the overflow is pending, and the overflow must still be the one reported.
        setup.readErrorCode = 21;  // once the input is used up
        const memory_platform::Result result =
            RunSteps(setup, {R(1.5_r), kSkip, kCheck, R(c.value), kSkip, kCheck, R(2)});
        EXPECT_EQ(result.status, 1) << c.input;
        EXPECT_EQ(MaskAddress(result.error), kOverflow) << c.input;
        // The first statement's read, skip and check pass, then the overflowing read and its skip
        // are recorded, which makes five; the second check does not return. The overflowing read
        // is therefore entry 3.
        ASSERT_EQ(done.size(), 5u) << c.input << ": the check after the line skip ends the process";
        EXPECT_TRUE(SameResult(done[3], R(c.value))) << c.input << ": read " << Describe(done[3]);
    }
}

TEST(TextInputFailureTest, StandardInputThatCannotBeOpenedLeavesCode104) {
    // Each kind of read, the line skip included, must leave the code itself. The input holds a
    // valid answer, so ignoring the failed opening would show as a script that ends with status 0.
    for (Op op : {Op::Real, Op::Integer, Op::Byte, Op::Skip}) {
        memory_platform::Setup setup;
        setup.input = "5\n";
        setup.openInputError = 104;
        const memory_platform::Result result = RunSteps(setup, {Step{op}, kCheck});
        EXPECT_EQ(result.status, 1);
        EXPECT_EQ(MaskAddress(result.error),
                  "Exception EInOutError in module odecompare at XXXXXXXX.\r\nI/O error 104.\r\n\r\n");
        EXPECT_EQ(done.size(), 1u);
    }
}

// A stream that cannot be opened is the end of input for every read, the
// first included: the numbers read as 0, the byte as 0x1A; only the check
// then tells the failure.
TEST(TextInputFailureTest, StandardInputThatCannotBeOpenedReadsAsTheEndOfInput) {
    const std::vector<std::vector<Step>> scripts = {
        {B(0x1A), B(0x1A), kSkip, B(0x1A)},
        {kSkip, B(0x1A), R(0)},
        {R(0), I(0), B(0x1A)},
        {I(0), B(0x1A)},
    };
    for (const std::vector<Step>& steps : scripts) {
        memory_platform::Setup setup;
        setup.input = "5\n";
        setup.openInputError = 104;
        std::vector<Step> checked = steps;
        checked.push_back(kCheck);
        const memory_platform::Result result = RunSteps(setup, checked);
        EXPECT_EQ(result.status, 1);
        EXPECT_EQ(MaskAddress(result.error),
                  "Exception EInOutError in module odecompare at XXXXXXXX.\r\nI/O error 104.\r\n\r\n");
        ASSERT_EQ(done.size(), steps.size());
        for (std::size_t i = 0; i < done.size(); ++i)
            EXPECT_TRUE(SameResult(done[i], steps[i]))
                << "step " << i << ": " << Describe(done[i]) << " instead of " << Describe(steps[i]);
    }
}

// A stream that failed, by its opening or by a read, stays at its end: the
// read during which it failed yields what the end of input yields (0, the
// byte 0x1A), even with a token begun, and once the code is taken away every
// later read meets the end again and takes nothing more from the system.
TEST(TextInputFailureTest, FailedStreamStaysAtTheEndOfInput) {
    const struct {
        const char* name;
        std::string input;
        int openInputError;
        int readErrorCode;
        std::vector<Step> steps;
    } cases[] = {
        {"cannot be opened, met by the line skip", "5\n7\n", 104, 0, {kSkip, kClear, R(0), I(0), B(0x1A)}},
        {"cannot be opened, met by a byte", "Y\n", 104, 0, {B(0x1A), kClear, B(0x1A), kSkip, R(0)}},
        {"the first read fails: a byte", "", 0, 21, {B(0x1A), kClear, B(0x1A), R(0)}},
        {"the first read fails: a real", "", 0, 21, {R(0), kClear, B(0x1A), I(0)}},
        {"a read fails within a real token", "12", 0, 21, {R(0), kClear, R(0), B(0x1A)}},
        {"a read fails within an integer token", "12", 0, 21, {I(0), kClear, I(0), B(0x1A)}},
        {"a read fails after a whole line", "5\n", 0, 21, {R(5), kSkip, B(0x1A), kClear, R(0), B(0x1A)}},
    };
    for (const auto& c : cases) {
        for (std::size_t chunk : {4096, 1}) {
            memory_platform::Setup setup;
            setup.input = c.input;
            setup.openInputError = c.openInputError;
            setup.readErrorCode = c.readErrorCode;
            setup.readChunk = chunk;
            const memory_platform::Result result = RunSteps(setup, c.steps);
            EXPECT_EQ(result.status, 0) << c.name << ": no code is left after the last clear";
            EXPECT_EQ(result.error, "") << c.name;
            ASSERT_EQ(done.size(), c.steps.size()) << c.name;
            for (std::size_t i = 0; i < done.size(); ++i)
                EXPECT_TRUE(SameResult(done[i], c.steps[i]))
                    << c.name << ", chunks of " << chunk << ", step " << i << ": " << Describe(done[i])
                    << " instead of " << Describe(c.steps[i]);
        }
    }
}

// While a code is pending, the reads of one statement after the failed one
// take nothing from the input and yield 0 (a byte: 0x1A); the line skip still
// consumes the line, and the check reports the first failure.
TEST(TextInputFailureTest, ReadsAfterAFailureInTheSameStatementYieldZero) {
    const Scenario scenarios[] = {
        {"an invalid real, then an integer, a real and a byte", "abc 5 6 Y\n7\n",
         {R(0), I(0), R(0), B(0x1A), kSkip, kCheck}},
        {"an invalid integer, then another integer", "1a 5\n7\n", {I(0), I(0), I(0), kSkip, kCheck}},
        {"a real beyond the range, then an integer", "1e4933 5\n7\n", {R(kInfinity), I(0), kSkip, kCheck}},
    };
    for (const Scenario& scenario : scenarios) {
        memory_platform::Setup setup;
        setup.input = scenario.input;
        const memory_platform::Result result = RunSteps(setup, scenario.steps);
        EXPECT_EQ(result.status, 1) << scenario.name;
        ASSERT_EQ(done.size(), scenario.steps.size() - 1) << scenario.name << ": the check ends the process";
        for (std::size_t i = 0; i < done.size(); ++i)
            EXPECT_TRUE(SameResult(done[i], scenario.steps[i]))
                << scenario.name << ", step " << i << ": " << Describe(done[i]) << " instead of "
                << Describe(scenario.steps[i]);
    }
}

TEST(TextInputFailureTest, FailedReadLeavesTheSystemsCode) {
    const char kReport[] = "Exception EInOutError in module odecompare at XXXXXXXX.\r\nI/O error 21.\r\n\r\n";
    for (std::size_t chunk : {4096, 1}) {
        memory_platform::Setup setup;
        setup.readErrorCode = 21;
        setup.readChunk = chunk;

        setup.input = "";
        memory_platform::Result result = RunSteps(setup, {Step{Op::Real}, kCheck});
        EXPECT_EQ(result.status, 1);
        EXPECT_EQ(MaskAddress(result.error), kReport);
        EXPECT_EQ(done.size(), 1u);

        // The first answer reads well; the read for the second one fails.
        setup.input = "5\n";
        // The first check passes even though the input is used up by then: the failure arises when
        // the integer read asks for more. That read still returns and is recorded, making four
        // entries before the second check ends the run.
        result = RunSteps(setup, {R(5), kSkip, kCheck, Step{Op::Integer}, kCheck});
        EXPECT_EQ(result.status, 1);
        EXPECT_EQ(MaskAddress(result.error), kReport);
        ASSERT_EQ(done.size(), 4u);
        EXPECT_TRUE(SameBits(done[0].real, 5));
    }
}

// An invalid token, then a read that fails while the line skip looks for the
// line's end: the statement reports its first failure, the invalid token.
TEST(TextInputFailureTest, FirstFailureOfAStatementIsReported) {
    for (std::size_t chunk : {4096, 1}) {
        memory_platform::Setup setup;
        // At 5003 bytes the input does not fit in one read even with chunks of 4096, so the token,
        // cut after 64 bytes, has been rejected before the failing read takes place.
        setup.input = "abc" + std::string(5000, '0');  // no line end: the skip reads on until the read fails
        setup.readErrorCode = 21;
        setup.readChunk = chunk;
        const memory_platform::Result result = RunSteps(setup, {Step{Op::Real}, kSkip, kCheck});
        EXPECT_EQ(result.status, 1);
        EXPECT_EQ(MaskAddress(result.error), kInvalidNumericInput);
        EXPECT_EQ(done.size(), 2u);
    }
}

}  // namespace
