// Standard streams handed over in non-blocking mode: the program waits for
// answers that have not arrived yet and for a slow reader to make room, and
// writes the same bytes as with blocking streams.
#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/end_to_end/process.h"
#include "tests/end_to_end/texts.h"

namespace end_to_end {
namespace {

struct StreamsCase {
    const char* name;
    InputKind input;
    OutputKind output;
};

void PrintTo(const StreamsCase& streams, std::ostream* out) { *out << streams.name; }

class NonBlockingStreams : public testing::TestWithParam<StreamsCase> {};

// Two problems: a table of 12.8 KB, three times the pipe's capacity, then one
// of two rows; every answer is awaited on its own.
TEST_P(NonBlockingStreams, SameBytesAsBlockingStreams) {
    ProcessSetup setup;
    setup.input = "0\n1\n0\n100\nY\n0\n1\n0\n1\nN\n";
    setup.inputKind = GetParam().input;
    setup.outputKind = GetParam().output;
    setup.environment = ConsoleEnvironment();
    const ProcessResult result = RunProgram(setup);
    EXPECT_EQ(result.output,
              InConsoleCharset(kAllPrompts + ZeroTable(100) + kRepeatQuestion + kAllPrompts + ZeroTable(1) + kRepeatQuestion));
    EXPECT_EQ(result.error, "");
    EXPECT_EQ(result.status, 0);
}

INSTANTIATE_TEST_SUITE_P(
    Streams, NonBlockingStreams,
    testing::Values(StreamsCase{"BlockingFiles", InputKind::Bytes, OutputKind::Captured},
                    StreamsCase{"InputArrivingSlowly", InputKind::SlowNonBlockingPipe, OutputKind::Captured},
                    StreamsCase{"OutputReadSlowly", InputKind::Bytes, OutputKind::SlowNonBlockingPipe},
                    StreamsCase{"Both", InputKind::SlowNonBlockingPipe, OutputKind::SlowNonBlockingPipe}),
    [](const testing::TestParamInfo<StreamsCase>& info) { return std::string(info.param.name); });

// Each answer is given only once its prompt has been written, into a
// standard input in non-blocking mode: a prompt still in the buffer while the
// program waits for its answer stops the dialogue.  Every prompt of two
// problems, the repeat question's Y and N among them; blank lines before an
// answer do not bring its prompt again.
struct PromptOutputCase {
    const char* name;
    OutputKind output;
};

void PrintTo(const PromptOutputCase& output, std::ostream* out) { *out << output.name; }

class AnswersAfterPrompts : public testing::TestWithParam<PromptOutputCase> {};

TEST_P(AnswersAfterPrompts, EveryPromptIsWrittenBeforeItsAnswerIsAwaited) {
    ProcessSetup setup;
    setup.input = "0\n1\n\n0\n100\nY\n0\n1\n0\n1\nN\n";
    setup.inputKind = InputKind::AnswersAfterPrompts;
    setup.outputKind = GetParam().output;
    setup.environment = ConsoleEnvironment();
    const std::string question = InConsoleCharset(kSeparator + kRepeatQuestion);
    const std::vector<std::string> problem = {InConsoleCharset(kFirstLines), "b = ",
                                              InConsoleCharset(kInitialValueLine + "y0 = y(a) = "),
                                              InConsoleCharset(kStepCountLine + "m = ")};
    setup.awaitedPrompts = {problem[0], problem[1], problem[2], problem[2], problem[3], question,
                            problem[0], problem[1], problem[2], problem[3], question};
    const ProcessResult result = RunProgram(setup);
    EXPECT_EQ(result.answersGiven, setup.awaitedPrompts.size()) << "shown before the wait:\n" << result.output;
    EXPECT_EQ(result.output,
              InConsoleCharset(kAllPrompts + ZeroTable(100) + kRepeatQuestion + kAllPrompts + ZeroTable(1) + kRepeatQuestion));
    EXPECT_EQ(result.error, "");
    EXPECT_EQ(result.status, 0);
}

INSTANTIATE_TEST_SUITE_P(
    Outputs, AnswersAfterPrompts,
    testing::Values(PromptOutputCase{"File", OutputKind::Captured}, PromptOutputCase{"Pipe", OutputKind::Pipe},
                    PromptOutputCase{"NonBlockingPipe", OutputKind::SlowNonBlockingPipe}),
    [](const testing::TestParamInfo<PromptOutputCase>& info) { return std::string(info.param.name); });

// A read of a non-blocking input waits for the answer asleep: while the
// first three answers are held back for 200 ms each, the program takes a
// small part of that time on the processor (a read that tried again and
// again would take most of it).
TEST(AwaitedAnswers, TheWaitTakesNoProcessorTime) {
    ProcessSetup setup;
    setup.input = "0\n1\n0\n1\nN\n";
    setup.inputKind = InputKind::AnswersAfterPrompts;
    setup.outputKind = OutputKind::Pipe;
    setup.environment = ConsoleEnvironment();
    setup.awaitedPrompts = {InConsoleCharset(kFirstLines), "b = ", InConsoleCharset(kInitialValueLine + "y0 = y(a) = "),
                            InConsoleCharset(kStepCountLine + "m = "), InConsoleCharset(kSeparator + kRepeatQuestion)};
    setup.answerPauseMilliseconds = 200;
    setup.pausedAnswers = 3;
    const ProcessResult result = RunProgram(setup);
    EXPECT_EQ(result.output, InConsoleCharset(kAllPrompts + ZeroTable(1) + kRepeatQuestion));
    EXPECT_EQ(result.status, 0);
    EXPECT_LT(result.cpuMillisecondsWhilePaused, 150) << "of 600 ms of waiting";
}

}  // namespace
}  // namespace end_to_end
