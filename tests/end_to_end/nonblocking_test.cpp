// Standard streams handed over in non-blocking mode: the program waits for
// answers that have not arrived yet and for a slow reader to make room, and
// writes the same bytes as with blocking streams.
#include <ostream>
#include <string>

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

}  // namespace
}  // namespace end_to_end
