// The whole dialogue in memory: how its statements reach standard output.
#include <numeric>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "dialogue/main_loop.h"
#include "tests/support/memory_platform.h"

namespace {

// a = 0, b = 1, y0 = 1, m = 1, then N: each write statement as it is written
// to a console (LC_ALL=C.UTF-8, so the Russian lines are UTF-8).
const std::vector<std::string> kStatements = {
    "Введите граничные точки:\r\n",
    "a = ",
    "b = ",
    "Введите начальное значение функции:\r\n",
    "y0 = y(a) = ",
    "Введите число значений функции на промежутке [a,b]:\r\n",
    "m = ",
    "|-------|--------------------------------------------------|\r\n",
    "|       |                         Y                        |\r\n",
    "|   X   |----------------|----------------|----------------|\r\n",
    "|       |  Метод Эйлера  |  Метод Э.-Коши | Метод Р.-Кутта |\r\n",
    "|-------|----------------|----------------|----------------|\r\n",
    "| 0.000 |    1.000000    |    1.000000    |    1.000000    |\r\n",
    "|-------|----------------|----------------|----------------|\r\n",
    "| 1.000 |    1.000000    |    1.500000    |    1.645833    |\r\n",
    "|-------|----------------|----------------|----------------|\r\n",
    "Сделать еще проверку (Y/N) ",
};

class Dialogue : public testing::Test {
protected:
    // The 1 makes setenv replace an LC_ALL that is already set. The expected sizes count UTF-8
    // bytes, two per Cyrillic letter, so a locale inherited from the host must not decide the
    // encoding.
    void SetUp() override { setenv("LC_ALL", "C.UTF-8", 1); }
};

TEST_F(Dialogue, ConsoleGetsEveryStatementAsItEnds) {
    memory_platform::Setup setup;
    setup.input = "0\n1\n1\n1\nN\n";
    setup.outputKind = platform::OutputKind::CharacterDevice;
    const memory_platform::Result result = memory_platform::Run(setup, RunProgram);
    std::vector<std::size_t> expected;
    // Sizes are in bytes, not characters: the first statement has 26 characters but counts 47.
    for (const std::string& statement : kStatements) expected.push_back(statement.size());
    // The sizes show where one write ends and the next begins, which the joined text below cannot
    // show; the text in turn catches wrong bytes of the right length.
    EXPECT_EQ(result.writes, expected);
    EXPECT_EQ(result.output, std::accumulate(kStatements.begin(), kStatements.end(), std::string()));
    EXPECT_EQ(result.status, 0);
}

TEST_F(Dialogue, FileGetsFullBlocksAndTheFlushedPrompts) {
    memory_platform::Setup setup;
    setup.input = "0\n1\n1\n1\nN\n";
    setup.outputKind = platform::OutputKind::Other;
    const memory_platform::Result result = memory_platform::Run(setup, RunProgram);
    const std::string text = std::accumulate(kStatements.begin(), kStatements.end(), std::string());
    EXPECT_EQ(result.output, text);
    // The prompts are flushed explicitly, so a block ends after each of them
    // (statements 1, 2, 4, 6 and the question); in between, 128-byte blocks.
    std::vector<std::size_t> expected;
    // Bytes written by the program but not yet passed on, modelled here to predict each write. The
    // first two statements give 47 + 4 = 51, which go out at the "a = " prompt.
    std::size_t pending = 0;
    for (std::size_t i = 0; i < kStatements.size(); ++i) {
        pending += kStatements[i].size();
        // A block leaves as soon as it is full, even in the middle of a statement. The table's
        // lines have 62 bytes each, so the third brings pending to 186: 128 go out and 58 stay.
        while (pending >= 128) {
            expected.push_back(128);
            pending -= 128;
        }
        const bool prompt = i == 1 || i == 2 || i == 4 || i == 6 || i + 1 == kStatements.size();
        // A prompt that ends exactly on a block boundary leaves nothing to flush, so no write of
        // size zero is expected.
        if (prompt && pending > 0) {
            expected.push_back(pending);
            pending = 0;
        }
    }
    EXPECT_EQ(result.writes, expected);
}

TEST_F(Dialogue, EveryProblemIsReadAfresh) {
    memory_platform::Setup setup;
    setup.input = "0\n1\n1\n1\nY\n0\n1\n1\n1\nN\n";
    const memory_platform::Result twice = memory_platform::Run(setup, RunProgram);
    setup.input = "0\n1\n1\n1\nN\n";
    const memory_platform::Result once = memory_platform::Run(setup, RunProgram);
    // Anything carried over from the first problem, such as an old answer or table row, would make
    // the second half differ from a fresh run.
    EXPECT_EQ(twice.output, once.output + once.output);
}

}  // namespace
