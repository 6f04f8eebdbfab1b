// Standard output through the in-memory platform: what reaches the stream,
// in which writes, and what happens when it cannot be opened or written.
#include "console/text_output.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <regex>
#include <string>
#include <vector>

#include "console/failure.h"
#include "console/io_check.h"
#include "console/run_time.h"
#include "console/text_input.h"
#include "tests/support/memory_platform.h"

namespace {

using platform::OutputKind;
using Writes = std::vector<std::size_t>;

std::string MaskAddress(const std::string& report) {
    return std::regex_replace(report, std::regex("at [0-9A-F]{8}\\."), "at XXXXXXXX.");
}

std::string Report(const char* message) {
    return std::string("Exception EInOutError in module odecompare at XXXXXXXX.\r\n") + message + "\r\n\r\n";
}

// A table-like program: `lineCount` write statements of 10 bytes each,
// "line 000\r\n", "line 001\r\n", ..., each made of three writes and followed
// by the I/O check; then the normal end.
int lineCount;
int statementsChecked;

std::string Line(int i) {
    char number[16];
    std::snprintf(number, sizeof number, "%03d", i);
    return std::string("line ") + number + "\r\n";
}

std::string Lines(int from, int to) {
    std::string text;
    for (int i = from; i < to; ++i) text += Line(i);
    return text;
}

void WriteLines() {
    for (int i = 0; i < lineCount; ++i) {
        char number[16];
        std::snprintf(number, sizeof number, "%03d", i);
        WriteText("line ");
        WriteText(number);
        WriteLineEnd();
        EndWriteStatement();
        IOCheck();
        ++statementsChecked;
    }
    EndNormally(0);
}

memory_platform::Result RunLines(memory_platform::Setup setup, int count) {
    lineCount = count;
    statementsChecked = 0;
    return memory_platform::Run(setup, WriteLines);
}

TEST(TextOutputTest, FileOrPipeIsWrittenInBlocksOf128Bytes) {
    struct Case {
        int lines;
        Writes writes;
    };
    const Case cases[] = {
        {0, {}},
        {1, {10}},               // the partial block only at the end
        {12, {120}},
        {13, {128, 2}},          // the 13th line fills the block
        {30, {128, 128, 44}},
        {64, {128, 128, 128, 128, 128}},  // 640 bytes: no empty write at the end
    };
    for (const Case& c : cases) {
        memory_platform::Setup setup;
        setup.outputKind = OutputKind::Other;
        const memory_platform::Result result = RunLines(setup, c.lines);
        EXPECT_EQ(result.status, 0) << c.lines;
        EXPECT_EQ(result.error, "") << c.lines;
        EXPECT_EQ(result.output, Lines(0, c.lines)) << c.lines;
        EXPECT_EQ(result.writes, c.writes) << c.lines;
    }
}

TEST(TextOutputTest, CharacterDeviceIsWrittenAtTheEndOfEveryStatement) {
    memory_platform::Setup setup;
    setup.outputKind = OutputKind::CharacterDevice;
    const memory_platform::Result result = RunLines(setup, 14);
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(result.output, Lines(0, 14));
    EXPECT_EQ(result.writes, Writes(14, 10));  // one write per statement, none at the end
}

// An explicit flush writes the pending text at once, on any stream.

void PromptsAndFlushes() {
    WriteText("a = ");
    FlushOutput();
    IOCheck();
    FlushOutput();  // nothing pending: nothing written
    IOCheck();
    WriteText(std::string(200, 'x'));
    EndWriteStatement();
    IOCheck();
    WriteText("b = ");
    WriteText("    1.000000");
    WriteLineEnd();
    FlushOutput();
    IOCheck();
    EndNormally(0);
}

TEST(TextOutputTest, ExplicitFlushWritesThePendingText) {
    const std::string expected = "a = " + std::string(200, 'x') + "b =     1.000000\r\n";
    struct Case {
        OutputKind kind;
        Writes writes;
    };
    const Case cases[] = {
        // 4 flushed; 128 x fill the block; 72 x and 18 more flushed.
        {OutputKind::Other, {4, 128, 90}},
        // 4 flushed; the block of 128 x fills, 72 x at the statement's end.
        {OutputKind::CharacterDevice, {4, 128, 72, 18}},
    };
    for (const Case& c : cases) {
        memory_platform::Setup setup;
        setup.outputKind = c.kind;
        const memory_platform::Result result = memory_platform::Run(setup, PromptsAndFlushes);
        EXPECT_EQ(result.status, 0);
        EXPECT_EQ(result.output, expected);
        EXPECT_EQ(result.writes, c.writes);
    }
}

TEST(TextOutputTest, UnavailableOutputLeavesCode105AtTheFirstWriteStatement) {
    memory_platform::Setup setup;
    setup.outputKind = OutputKind::Unavailable;
    const memory_platform::Result result = RunLines(setup, 3);
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(MaskAddress(result.error), Report("I/O error 105."));
    EXPECT_EQ(statementsChecked, 0);
    EXPECT_EQ(result.output, "");
    EXPECT_TRUE(result.writes.empty());
}

// A text that would fill a block or more at once reaches no stream either.
void WriteLongText() {
    WriteText(std::string(300, 'x'));
    WriteLineEnd();
    EndWriteStatement();
    IOCheck();
    ++statementsChecked;
    EndNormally(0);
}

TEST(TextOutputTest, UnavailableOutputTakesNothingOfALongText) {
    memory_platform::Setup setup;
    setup.outputKind = OutputKind::Unavailable;
    statementsChecked = 0;
    const memory_platform::Result result = memory_platform::Run(setup, WriteLongText);
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(MaskAddress(result.error), Report("I/O error 105."));
    EXPECT_EQ(statementsChecked, 0);
    EXPECT_EQ(result.output, "");
    EXPECT_TRUE(result.writes.empty());
}

TEST(TextOutputTest, FailedWriteIsReportedAndNothingIsWrittenAfterIt) {
    struct Case {
        OutputKind kind;
        std::size_t limit;
        int code;
        const char* message;
        int statementsChecked;
        std::string output;
    };
    const Case cases[] = {
        // The third line would end at byte 30: beyond 25.
        {OutputKind::CharacterDevice, 25, 101, "Disk full.", 2, Lines(0, 2)},
        {OutputKind::CharacterDevice, 0, 101, "Disk full.", 0, ""},
        {OutputKind::CharacterDevice, 25, 32, "I/O error 32.", 2, Lines(0, 2)},
        // The second block (lines 12 to 25) fails in the 26th statement; the
        // rest of that line and of the block is lost, not written with the
        // report.
        {OutputKind::Other, 200, 101, "Disk full.", 25, Lines(0, 13).substr(0, 128)},
        {OutputKind::Other, 100, 5, "File access denied.", 12, ""},
    };
    for (const Case& c : cases) {
        memory_platform::Setup setup;
        setup.outputKind = c.kind;
        setup.outputLimit = c.limit;
        setup.outputLimitCode = c.code;
        const memory_platform::Result result = RunLines(setup, 30);
        EXPECT_EQ(result.status, 1) << c.message;
        EXPECT_EQ(MaskAddress(result.error), Report(c.message));
        EXPECT_EQ(statementsChecked, c.statementsChecked) << c.message;
        EXPECT_EQ(result.output, c.output) << c.message;
    }
}

// Text still in the buffer is written out before the failure report.
void PendingTextThenInvalidAnswer() {
    WriteText("| 0.000 |");
    WriteLineEnd();
    EndWriteStatement();
    IOCheck();
    ReadReal();
    SkipRestOfLine();
    IOCheck();
    EndNormally(0);
}

// A file or pipe still has the line pending, written just before the report;
// a character device has had it at the end of the statement, so nothing is
// pending and the report adds no write of its own, not even an empty one.
TEST(TextOutputTest, PendingTextIsWrittenBeforeTheFailureReport) {
    for (OutputKind kind : {OutputKind::Other, OutputKind::CharacterDevice}) {
        memory_platform::Setup setup;
        setup.outputKind = kind;
        setup.input = "abc\n";
        const memory_platform::Result result = memory_platform::Run(setup, PendingTextThenInvalidAnswer);
        EXPECT_EQ(result.status, 1);
        EXPECT_EQ(result.output, "| 0.000 |\r\n");
        EXPECT_EQ(result.writes, Writes{11});
        EXPECT_EQ(MaskAddress(result.error), Report("Invalid numeric input."));
    }
}

}  // namespace
