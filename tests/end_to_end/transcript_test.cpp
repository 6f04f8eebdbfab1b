// Whole dialogues, byte for byte: prompts, table, repeat question.
#include <dirent.h>

#include <algorithm>
#include <fstream>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/end_to_end/process.h"
#include "tests/end_to_end/texts.h"

namespace end_to_end {
namespace {

// a = 0, b = 1, y0 = 1, m = 4: the table given with the method.
const std::string kQuarterStepTranscript =
    kAllPrompts + kHeader + Row("0.000", "1.000000", "1.000000", "1.000000") +
    Row("0.250", "1.000000", "1.031250", "1.031743") + Row("0.500", "1.062500", "1.131958", "1.133148") +
    Row("0.750", "1.195313", "1.322092", "1.324782") + Row("1.000", "1.419434", "1.642286", "1.648710") +
    kRepeatQuestion;

// Gives the program all its answers at once as standard input, in ConsoleEnvironment(). The output
// is therefore in the console's character set, and callers pass expected UTF-8 text through
// InConsoleCharset unless they have already skipped builds that write code page 866 only.
ProcessResult RunDialogue(const std::string& input) {
    ProcessSetup setup;
    setup.input = input;
    setup.environment = ConsoleEnvironment();
    return RunProgram(setup);
}

TEST(Transcript, QuarterStepTableInUtf8) {
    if (WritesCp866Always()) GTEST_SKIP() << "this build writes code page 866 only";
    // With h = 0.25 the Euler column can be checked by hand: the slope at x = 0 is 0, so y stays
    // 1, then 1 + 0.25 * 1 * 0.25 = 1.0625, then 1.0625 + 0.5 * 1.0625 * 0.25 = 1.1953125, shown
    // as 1.195313.
    const ProcessResult result = RunDialogue("0\n1\n1\n4\nN\n");
    EXPECT_EQ(result.output, kQuarterStepTranscript);
    EXPECT_EQ(result.error, "");
    EXPECT_EQ(result.status, 0);
}

TEST(Transcript, QuarterStepTableInCodePage866) {
    if (WritesUtf8Always()) GTEST_SKIP() << "this build writes UTF-8 only";
    ProcessSetup setup;
    setup.input = "0\n1\n1\n4\nN\n";
    setup.environment = Cp866Environment();
    const ProcessResult result = RunProgram(setup);
    EXPECT_EQ(result.output, Utf8ToCp866(kQuarterStepTranscript));
    EXPECT_EQ(result.status, 0);
}

TEST(Transcript, LettersTheLocalesSetLacksBecomeQuestionMarks) {
    if (WritesCp866Always()) GTEST_SKIP() << "this build writes code page 866 only";
    if (WritesUtf8Always()) GTEST_SKIP() << "this build writes UTF-8 only";
    ProcessSetup setup;
    setup.input = "0\n1\n1\n4\nN\n";
    setup.environment = Latin1Environment();
    const ProcessResult result = RunProgram(setup);
    // ISO 8859-1 has none of the Cyrillic letters, and the texts have no
    // other letter beyond ASCII: each character of more than one UTF-8 byte
    // is one "?".
    std::string expected;
    for (char c : kQuarterStepTranscript) {
        const unsigned char byte = static_cast<unsigned char>(c);
        if (byte < 0x80) expected += c;
        else if (byte >= 0xC0) expected += '?';
    }
    EXPECT_EQ(result.output, expected);
    EXPECT_EQ(result.status, 0);
}

// The character set of the texts follows LC_CTYPE alone, taken from LC_ALL,
// LC_CTYPE or LANG, the first that is set and not empty.  The C/POSIX
// locale (ASCII), a locale that is not installed and a set that iconv cannot
// convert into all give UTF-8; a set without Cyrillic letters gives "?".
enum class Texts { Utf8, Cp866, QuestionMarks };

struct CharsetCase {
    const char* name;
    std::vector<std::string> environment;  // besides LOCPATH, for the locales made here
    Texts texts;
};

void PrintTo(const CharsetCase& charset, std::ostream* out) { *out << charset.name; }

class ConsoleCharset : public testing::TestWithParam<CharsetCase> {};

TEST_P(ConsoleCharset, TextsInTheLocalesCharacterSet) {
    if (WritesCp866Always()) GTEST_SKIP() << "this build writes code page 866 only";
    if (WritesUtf8Always()) GTEST_SKIP() << "this build writes UTF-8 only";
    const std::string locales = MadeLocalesPath();
    if (locales.empty()) GTEST_SKIP() << "localedef could not make the test's locales";
    ProcessSetup setup;
    setup.input = "0\n1\n1\n4\nN\n";
    setup.environment = GetParam().environment;
    if (!setup.environment.empty()) setup.environment.push_back("LOCPATH=" + locales);
    const ProcessResult result = RunProgram(setup);
    std::string expected = kQuarterStepTranscript;
    if (GetParam().texts == Texts::Cp866) expected = Utf8ToCp866(expected);
    if (GetParam().texts == Texts::QuestionMarks) {
        expected.clear();
        for (char c : kQuarterStepTranscript) {
            const unsigned char byte = static_cast<unsigned char>(c);
            if (byte < 0x80) expected += c;
            else if (byte >= 0xC0) expected += '?';
        }
    }
    EXPECT_EQ(result.output, expected);
    EXPECT_EQ(result.error, "");
    EXPECT_EQ(result.status, 0);
}

INSTANTIATE_TEST_SUITE_P(
    Locales, ConsoleCharset,
    testing::Values(
        CharsetCase{"NoLocaleAtAll", {}, Texts::Utf8}, CharsetCase{"LcAllC", {"LC_ALL=C"}, Texts::Utf8},
        CharsetCase{"LcAllPosix", {"LC_ALL=POSIX"}, Texts::Utf8}, CharsetCase{"LangC", {"LANG=C"}, Texts::Utf8},
        CharsetCase{"NotInstalled", {"LC_ALL=qq_QQ.KOI8-R"}, Texts::Utf8},
        CharsetCase{"SetIconvLacks", {"LC_ALL=C.NEXTSTEP"}, Texts::Utf8},
        CharsetCase{"SetIconvLacksFromLang", {"LANG=C.NEXTSTEP"}, Texts::Utf8},
        CharsetCase{"Cp866FromLcAll", {"LC_ALL=ru_RU.IBM866"}, Texts::Cp866},
        CharsetCase{"Cp866FromLcCtype", {"LC_CTYPE=ru_RU.IBM866"}, Texts::Cp866},
        CharsetCase{"Cp866FromLang", {"LANG=ru_RU.IBM866"}, Texts::Cp866},
        CharsetCase{"LcAllOverLcCtype", {"LC_ALL=C", "LC_CTYPE=ru_RU.IBM866"}, Texts::Utf8},
        CharsetCase{"EmptyLcAllIsUnset", {"LC_ALL=", "LC_CTYPE=ru_RU.IBM866"}, Texts::Cp866},
        CharsetCase{"LcCtypeOverLang", {"LANG=ru_RU.IBM866", "LC_CTYPE=C"}, Texts::Utf8},
        CharsetCase{"LcCtypeOverLangCp866", {"LANG=C", "LC_CTYPE=ru_RU.IBM866"}, Texts::Cp866},
        CharsetCase{"OtherCategoriesPlayNoPart",
                    {"LC_MESSAGES=ru_RU.IBM866", "LC_NUMERIC=de_DE.ISO-8859-1", "LC_COLLATE=ru_RU.IBM866"}, Texts::Utf8},
        CharsetCase{"MissingOtherCategory", {"LC_CTYPE=ru_RU.IBM866", "LC_NUMERIC=qq_QQ.UTF-8"}, Texts::Cp866},
        CharsetCase{"Latin1Numbers", {"LC_CTYPE=de_DE.ISO-8859-1", "LC_NUMERIC=de_DE.ISO-8859-1"},
                    Texts::QuestionMarks}),
    [](const testing::TestParamInfo<CharsetCase>& info) { return std::string(info.param.name); });

TEST(Transcript, OneStep) {
    // k1 = 0, k2 = 0.5, k3 = 0.625, k4 = 1.625: Runge-Kutta gives 1 + 3.875/6.
    const ProcessResult result = RunDialogue("0\n1\n1\n1\nN\n");
    // Euler stays at 1 because its slope at x = 0 is 0; Euler-Cauchy averages the increments 0 and
    // 1 and gives 1.5.
    EXPECT_EQ(result.output, InConsoleCharset(kAllPrompts + kHeader + Row("0.000", "1.000000", "1.000000", "1.000000") +
                                 Row("1.000", "1.000000", "1.500000", "1.645833") + kRepeatQuestion));
}

// Only a zero m faults in (b - a) / m. With m = -3 the division succeeds, no step is made, and the
// row of a = 0.5 and y0 = 2 stands alone before the question.
TEST(Transcript, NegativeStepCountWritesTheStartingRowOnly) {
    const ProcessResult result = RunDialogue("0.5\n1\n2\n-3\nN\n");
    EXPECT_EQ(result.output, InConsoleCharset(kAllPrompts + kHeader + Row("0.500", "2.000000", "2.000000", "2.000000") + kRepeatQuestion));
    EXPECT_EQ(result.status, 0);
}

TEST(Transcript, AnswersAreReadAsDescribed) {
    // Blank lines before an answer, CR LF line ends, the rest of a line
    // discarded, 2e-1 and $2 notations: a = 0, b = 0.2, m = 2, and y0 a
    // negative zero, which every product and sum of the march keeps (-0 * x
    // is -0 for x >= 0, and -0 + -0 is -0), so every cell shows "-0.000000".
    const ProcessResult result = RunDialogue("\r\n\r\n  0 1 1 10\r\n\t2e-1\r\n-0.0e5\n$2 junk\nN");
    // h = (0.2 - 0) / 2 = 0.1 gives the three abscissas. Had "1 1 10" after the first 0 been kept
    // as further answers, b would be 1 and the rows would differ. The last N also shows that an
    // answer needs no line end.
    const std::string zero = "-0.000000";
    EXPECT_EQ(result.output, InConsoleCharset(kAllPrompts + kHeader + Row("0.000", zero, zero, zero) + Row("0.100", zero, zero, zero) +
                                 Row("0.200", zero, zero, zero) + kRepeatQuestion));
}

TEST(Transcript, DenormalStartGrowsIntoSight) {
    // y0 = 1e-4948 is a denormal, and the Euler-Cauchy values stay denormal
    // for hundreds of steps; there halving k1 and k2 apart rounds where
    // halving their sum does not, and the last three rows show it (0.088039
    // instead of 0.088184 at x = 348.218).  Rows as the model in tests/model/
    // computes them: 2000 steps, then the repeat question.
    const ProcessResult result = RunDialogue("0\n348.5664\n1e-4948\n2000\nN\n");
    const std::string lastRows =
        Row("348.044", "0.000000", "0.000046", "1.475E+3436") + Row("348.218", "0.000000", "0.088184", "8.906E+3441") +
        Row("348.392", "0.000000", "167.916769", "5.388E+3447") +
        Row("348.566", "0.000000", "320057.458664", "3.266E+3453") + kRepeatQuestion;
    const std::string expectedEnd = InConsoleCharset(lastRows);
    ASSERT_GE(result.output.size(), expectedEnd.size());
    EXPECT_EQ(result.output.substr(result.output.size() - expectedEnd.size()), expectedEnd);
    EXPECT_EQ(std::count(result.output.begin(), result.output.end(), '\n'), 3 + 5 + 2 * 2001);
    EXPECT_EQ(result.error, "");
    EXPECT_EQ(result.status, 0);
}

// The repeat question: only a first byte 'Y' starts the next problem.
struct RepeatCase {
    // Becomes part of the test's name, so it must be unique and hold only letters, digits or
    // underscores.
    const char* name;
    const char* answer;
    bool repeats;
};

// GoogleTest finds this by argument-dependent lookup and prints the case's name in place of the
// struct's raw bytes.
void PrintTo(const RepeatCase& answer, std::ostream* out) { *out << answer.name; }

class RepeatAnswer : public testing::TestWithParam<RepeatCase> {};

TEST_P(RepeatAnswer, OnlyUpperCaseYRepeats) {
    const std::string first = "0\n1\n1\n4\n";
    const std::string second = "0\n1\n1\n1\n";
    const ProcessResult once = RunDialogue(first + "N\n");
    // The expected output is put together from two separate runs, so a repeated problem must write
    // exactly what a fresh process writes. The second problem has m = 1 instead of 4, which makes
    // its table distinct from the first.
    const ProcessResult secondAlone = RunDialogue(second + "N\n");
    const ProcessResult result = RunDialogue(first + GetParam().answer + second + "N\n");
    // Without a repeat, the second problem's answers are still waiting in the input, and nothing
    // may be written for them.
    EXPECT_EQ(result.output, GetParam().repeats ? once.output + secondAlone.output : once.output);
    EXPECT_EQ(result.error, "");
    EXPECT_EQ(result.status, 0);
}

INSTANTIATE_TEST_SUITE_P(
    Answers, RepeatAnswer,
    testing::Values(RepeatCase{"Y", "Y\n", true}, RepeatCase{"Yes", "Yes\n", true},
                    RepeatCase{"YCrLf", "Y\r\n", true}, RepeatCase{"LowerY", "y\n", false},
                    RepeatCase{"N", "N\n", false}, RepeatCase{"EmptyLine", "\n", false},
                    RepeatCase{"BlankThenY", " Y\n", false}, RepeatCase{"Cyrillic", "Да\n", false},
                    RepeatCase{"EndOfInputMark", "\x1A" "Y\n", false}),
    [](const testing::TestParamInfo<RepeatCase>& info) { return std::string(info.param.name); });

TEST(Transcript, EndOfInputAtTheRepeatQuestionEndsNormally) {
    const ProcessResult result = RunDialogue("0\n1\n1\n4\n");
    EXPECT_EQ(result.output, InConsoleCharset(kQuarterStepTranscript));
    EXPECT_EQ(result.status, 0);
}

// Transcripts made by the independent model of the program in tests/model/.
struct Fixture {
    std::string name;
};

// Binary mode keeps CR LF and code page 866 bytes as stored. A file that cannot be opened reads as
// an empty string.
std::string ReadFixture(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    std::ostringstream content;
    content << file.rdbuf();
    return content.str();
}

std::vector<std::string> FixtureNames() {
    std::vector<std::string> names;
    if (DIR* directory = opendir(ODECOMPARE_TRANSCRIPTS)) {
        while (dirent* entry = readdir(directory)) {
            const std::string file = entry->d_name;
            if (file.size() > 3 && file.compare(file.size() - 3, 3, ".in") == 0) names.push_back(file.substr(0, file.size() - 3));
        }
        closedir(directory);
    }
    // readdir promises no order; sorting keeps the order of the cases the same on every machine.
    std::sort(names.begin(), names.end());
    return names;
}

class ModelTranscript : public testing::TestWithParam<std::string> {
protected:
    std::string Path(const std::string& extension) const {
        return std::string(ODECOMPARE_TRANSCRIPTS) + "/" + GetParam() + extension;
    }
    void Check(const std::vector<std::string>& environment, const std::string& outputExtension) {
        ProcessSetup setup;
        setup.input = ReadFixture(Path(".in"));
        setup.environment = environment;
        const ProcessResult result = RunProgram(setup);
        std::string expectedError = ReadFixture(Path(".err"));
        const std::string modelModule = " in module odecompare at ";
        // The model's reports name the module odecompare, while the program under test may go by
        // another name. An expected error without that phrase, such as an empty one, is left
        // unchanged.
        if (std::size_t at = expectedError.find(modelModule); at != std::string::npos)
            expectedError.replace(at, modelModule.size(), " in module " + ModuleName() + " at ");
        EXPECT_EQ(result.output, ReadFixture(Path(outputExtension)));
        // Only the actual report is masked, so the .err file must already hold the masked form of
        // the address.
        EXPECT_EQ(MaskAddress(result.error), expectedError);
        EXPECT_EQ(result.status, std::stoi(ReadFixture(Path(".status"))));
    }
};

TEST_P(ModelTranscript, Utf8) {
    if (WritesCp866Always()) GTEST_SKIP() << "this build writes code page 866 only";
    Check(Utf8Environment(), ".utf8.out");
}

TEST_P(ModelTranscript, CodePage866) {
    if (WritesUtf8Always()) GTEST_SKIP() << "this build writes UTF-8 only";
    Check(Cp866Environment(), ".cp866.out");
}

INSTANTIATE_TEST_SUITE_P(Model, ModelTranscript, testing::ValuesIn(FixtureNames()),
                         [](const testing::TestParamInfo<std::string>& info) {
                             std::string name;
                             // GoogleTest accepts only letters, digits and underscores here, so
                             // "a-b" becomes "a_b"; fixture names must still differ after that.
                             // The cast is needed because isalnum is undefined for negative char
                             // values.
                             for (char c : info.param) name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
                             return name;
                         });
// Without this, GoogleTest would itself report a suite with no instances as a failure; the next
// test checks the number of fixtures instead.
GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST(ModelTranscript);

// A directory that cannot be listed (a 32-bit readdir fails on a 64-bit
// inode number or directory offset) would leave the cases above without a
// single instance.
TEST(Transcript, ModelFixturesAreFound) { EXPECT_GE(FixtureNames().size(), 10u); }

}  // namespace
}  // namespace end_to_end
