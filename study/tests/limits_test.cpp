// The command line and the answers at their limits: the longest answer
// accepted and one longer, each form of a number accepted or refused, the
// largest real and the next one up, the largest m, the most doublings and
// the longest time limit, and one past each.
#include <cfloat>
#include <cmath>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "study/answers.h"
#include "study/command_line.h"
#include "study/tests/run_study.h"

namespace {

bool Contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

// `start`, `count` zeros, then `end`.
std::string WithZeros(const char* start, std::size_t count, const char* end) {
    std::string text = start;
    text.append(count, '0');
    return text + end;
}

// A real of exactly `length` characters with the value 1: "1." and zeros.
std::string LongOne(std::size_t length) { return WithZeros("1.", length - 2, ""); }

struct RealCase {
    std::string text;
    bool accepted;
    long double value;        // when accepted
    const char* problemPart;  // when refused
};

TEST(Limits, RealAnswers) {
    const char* notANumber = "is not a number (write it like 2, -0.5 or 1.5e-3";
    const char* tooLong = "is longer than the 64 characters odecompare reads";
    const char* beyond = "is beyond the range of odecompare's reals (about 1.19e4932)";
    const RealCase cases[] = {
        {LongOne(64), true, 1, ""},
        {LongOne(65), false, 0, tooLong},
        {WithZeros("1", 59, "e-59"), true, 1, ""},
        {WithZeros("-", 60, "2.5"), true, -2.5L, ""},
        // The shape is judged first: a long word that is no number says so.
        {LongOne(65) + "x", false, 0, notANumber},
        {"2", true, 2, ""},
        {"-0.5", true, -0.5L, ""},
        {"1.5e-3", true, 1.5e-3L, ""},
        {"+7", true, 7, ""},
        {".5", true, 0.5L, ""},
        {"5.", true, 5, ""},
        {"-.25E+2", true, -25, ""},
        {"1E3", true, 1000, ""},
        {"-0", true, 0, ""},
        {"", false, 0, notANumber},
        {"+", false, 0, notANumber},
        {"-", false, 0, notANumber},
        {".", false, 0, notANumber},
        {"-.", false, 0, notANumber},
        {"e5", false, 0, notANumber},
        {"1e", false, 0, notANumber},
        {"1e-", false, 0, notANumber},
        {"1.5.2", false, 0, notANumber},
        {"1,5", false, 0, notANumber},
        {"$10", false, 0, notANumber},
        {"0x1A", false, 0, notANumber},
        {"inf", false, 0, notANumber},
        {"nan", false, 0, notANumber},
        {" 1", false, 0, notANumber},
        {"1 ", false, 0, notANumber},
        {"--1", false, 0, notANumber},
        {"1e2.5", false, 0, notANumber},
        {"1d5", false, 0, notANumber},
        // The largest real is (2^64 - 1) 2^16320; from halfway to the next
        // power of two, 1.18973149535723176505351...e4932, a value rounds to
        // an infinity.
        {"1.1897314953572317650535e4932", true, 0, ""},
        {"-1.1897314953572317650535e4932", true, 0, ""},
        {"1.1897314953572317650536e4932", false, 0, beyond},
        {"-1.1897314953572317650536e4932", false, 0, beyond},
        {"1e5000", false, 0, beyond},
        // Too small for any real: zero, as odecompare reads it too.
        {"1e-5000", true, 0, ""},
    };
    for (const RealCase& real : cases) {
        SCOPED_TRACE("\"" + real.text + "\"");
        long double value = -123;
        std::string problem;
        ASSERT_EQ(study::CheckRealAnswer(real.text, value, problem), real.accepted) << problem;
        if (!real.accepted) {
            EXPECT_TRUE(Contains(problem, "\"" + real.text + "\" " + real.problemPart)) << problem;
        } else if (real.text.find("4932") != std::string::npos) {
            EXPECT_EQ(std::fabs(value), LDBL_MAX);
            EXPECT_EQ(value < 0, real.text[0] == '-');
        } else {
            EXPECT_EQ(value, real.value);
        }
    }
}

struct StepCase {
    std::string text;
    int m;                    // 0 when refused
    const char* problemPart;  // when refused
};

TEST(Limits, StepCounts) {
    const char* notWhole = "is not a whole number of steps (write it in decimal digits, such as 16)";
    const char* tooMany = "is more steps than odecompare can count (at most 2147483647)";
    const StepCase cases[] = {
        {"1", 1, ""},
        {"2147483647", 2147483647, ""},
        {"+2147483647", 2147483647, ""},
        {"2147483648", 0, tooMany},
        {"99999999999999999999", 0, tooMany},
        // 32 characters, as many as odecompare reads, and 33.
        {WithZeros("+", 29, "16"), 16, ""},
        {WithZeros("", 30, "16"), 16, ""},
        {WithZeros("", 31, "16"), 0, "is longer than the 32 characters odecompare reads"},
        {"0", 0, "the number of steps must be at least 1, not 0"},
        {"-0", 0, "the number of steps must be at least 1, not -0"},
        {"-1", 0, "the number of steps must be at least 1, not -1"},
        {"", 0, notWhole},
        {"+", 0, notWhole},
        {"-", 0, notWhole},
        {"++1", 0, notWhole},
        {"1.0", 0, notWhole},
        {"1e3", 0, notWhole},
        {" 1", 0, notWhole},
        {"1 ", 0, notWhole},
        {"0x10", 0, notWhole},
        {"$10", 0, notWhole},
    };
    for (const StepCase& step : cases) {
        SCOPED_TRACE("\"" + step.text + "\"");
        int m = -5;
        std::string problem;
        ASSERT_EQ(study::CheckStepCount(step.text, m, problem), step.m != 0) << problem;
        if (step.m != 0) {
            EXPECT_EQ(m, step.m);
        } else {
            EXPECT_TRUE(Contains(problem, step.problemPart)) << problem;
            if (std::string(step.problemPart).rfind("the number", 0) != 0) {
                EXPECT_TRUE(Contains(problem, "\"" + step.text + "\"")) << problem;
            }
        }
    }
}

struct LineCase {
    const char* name;
    std::vector<std::string> words;
    std::vector<int> steps;   // empty when refused
    const char* problemPart;  // when refused
};

std::vector<int> Doubled(int first, int count) {
    std::vector<int> steps = {first};
    for (int doubling = 0; doubling < count; ++doubling) steps.push_back(2 * steps.back());
    return steps;
}

TEST(Limits, NumbersOfStepsAndDoublings) {
    const LineCase cases[] = {
        {"30 doublings of 1", {"--doublings", "30", "0", "1", "1", "1"}, Doubled(1, 30), ""},
        {"31 doublings", {"--doublings", "31", "0", "1", "1", "1"}, {}, "--doublings: \"31\" is not a whole number from 0 to 30"},
        {"30 doublings of 2", {"--doublings", "30", "0", "1", "1", "2"}, {},
         "--doublings: 30 doublings of 2 steps are more than odecompare can count"},
        {"the last doubling that fits", {"--doublings=1", "0", "1", "1", "1073741823"}, {1073741823, 2147483646}, ""},
        {"one past it", {"--doublings=1", "0", "1", "1", "1073741824"}, {},
         "--doublings: 1 doublings of 1073741824 steps are more than odecompare can count"},
        {"no doubling", {"--doublings", "0", "0", "1", "1", "5"}, {5}, ""},
        {"a leading zero", {"--doublings", "02", "0", "1", "1", "5"}, {5, 10, 20}, ""},
        {"a sign", {"--doublings", "+2", "0", "1", "1", "5"}, {}, "--doublings: \"+2\" is not a whole number from 0 to 30"},
        {"no value", {"0", "1", "1", "5", "--doublings"}, {}, "option --doublings needs a value"},
        {"the largest m", {"0", "1", "1", "2147483646", "2147483647"}, {2147483646, 2147483647}, ""},
        {"m that repeats", {"0", "1", "1", "4", "4"}, {}, "the numbers of steps must increase: 4 after 4"},
        {"m that falls", {"0", "1", "1", "1", "5", "4"}, {}, "the numbers of steps must increase: 4 after 5"},
    };
    for (const LineCase& line : cases) {
        SCOPED_TRACE(line.name);
        study::StudyRequest request;
        std::string problem;
        ASSERT_EQ(study::ParseCommandLine(line.words, request, problem), !line.steps.empty()) << problem;
        if (line.steps.empty()) EXPECT_TRUE(Contains(problem, line.problemPart)) << problem;
        else EXPECT_EQ(request.stepCounts, line.steps);
    }
}

TEST(Limits, GnuplotTimeLimit) {
    struct Limit {
        std::vector<std::string> words;
        int seconds;  // 0 when refused
    };
    const Limit cases[] = {
        {{}, 60},
        {{"--gnuplot-time-limit", "1"}, 1},
        {{"--gnuplot-time-limit=86400"}, 86400},
        {{"--gnuplot-time-limit", "86401"}, 0},
        {{"--gnuplot-time-limit", "0"}, 0},
        {{"--gnuplot-time-limit="}, 0},
        {{"--gnuplot-time-limit", "+5"}, 0},
        {{"--gnuplot-time-limit", "-5"}, 0},
        {{"--gnuplot-time-limit", "1e3"}, 0},
        {{"--gnuplot-time-limit", "99999999999999999999"}, 0},
    };
    for (const Limit& limit : cases) {
        std::vector<std::string> words = limit.words;
        SCOPED_TRACE(words.empty() ? "default" : words.back());
        words.insert(words.end(), {"0", "1", "1", "4"});
        study::StudyRequest request;
        std::string problem;
        ASSERT_EQ(study::ParseCommandLine(words, request, problem), limit.seconds != 0) << problem;
        if (limit.seconds != 0) {
            EXPECT_EQ(request.gnuplotTimeLimit, limit.seconds);
        } else {
            EXPECT_TRUE(Contains(problem, "is not a whole number of seconds from 1 to 86400")) << problem;
        }
    }
}

TEST(Limits, WordsThatAreNumbersAndPictureNames) {
    struct Words {
        const char* name;
        std::vector<std::string> words;
        bool accepted;
        const char* detail;  // the picture file, or a part of the problem
    };
    const Words cases[] = {
        {"negative end points need no --", {"-5", "-.5", "1", "4"}, true, ""},
        {"a dash and a letter is an option", {"-e5", "1", "1", "4"}, false, "unknown option -e5"},
        {"after -- every word is an answer", {"--", "-x", "1", "1", "4"}, false, "a: \"-x\" is not a number"},
        {"-o and its value in one word", {"-ostudy.png", "0", "1", "1", "4"}, true, "study.png"},
        {"-o and a value of one character", {"-ox", "0", "1", "1", "4"}, false, "must end in .png or .svg: x"},
        {"--output=", {"--output=pictures.SVG", "0", "1", "1", "4"}, true, "pictures.SVG"},
        {"an ending in either case", {"--output", "x.PnG", "0", "1", "1", "4"}, true, "x.PnG"},
        {"nothing but the ending", {"-o", ".svg", "0", "1", "1", "4"}, true, ".svg"},
        {"no dot", {"-o", "png", "0", "1", "1", "4"}, false, "must end in .png or .svg: png"},
        {"an ending further in", {"-o", "x.png.txt", "0", "1", "1", "4"}, false, "must end in .png or .svg: x.png.txt"},
        {"-o without its value", {"0", "1", "1", "4", "-o"}, false, "option -o needs a value"},
        {"two pictures", {"-o", "a.png", "--output", "b.png", "0", "1", "1", "4"}, false, "choose one of -o"},
        {"text and none", {"--terminal-plot", "--no-plot", "0", "1", "1", "4"}, false, "choose one of -o"},
        {"an option without a value given one", {"--no-plot=yes", "0", "1", "1", "4"}, false, "unknown option --no-plot=yes"},
        {"equal end points, written apart", {"1", "1.0", "1", "4"}, false, "a and b must differ"},
        {"zero and minus zero", {"0", "-0", "1", "4"}, false, "a and b must differ"},
        {"one m too few", {"0", "1", "1"}, false, "give a, b, y0 and at least one number of steps m"},
    };
    for (const Words& line : cases) {
        SCOPED_TRACE(line.name);
        study::StudyRequest request;
        std::string problem;
        ASSERT_EQ(study::ParseCommandLine(line.words, request, problem), line.accepted) << problem;
        if (!line.accepted) {
            EXPECT_TRUE(Contains(problem, line.detail)) << problem;
        } else if (*line.detail != '\0') {
            EXPECT_EQ(request.plot, study::PlotTarget::File);
            EXPECT_EQ(request.pictureFile, line.detail);
            const bool svg = std::string(line.detail).ends_with("SVG") || std::string(line.detail).ends_with("svg");
            EXPECT_EQ(request.pictureFormat, svg ? study::PictureFormat::Svg : study::PictureFormat::Png);
        }
    }
    study::StudyRequest request;
    std::string problem;
    ASSERT_TRUE(study::ParseCommandLine({"-5", "-.5", "1", "4"}, request, problem));
    EXPECT_EQ(request.a, "-5");
    EXPECT_EQ(request.bValue, -0.5L);
    EXPECT_EQ(request.plot, study::PlotTarget::Automatic);
}

// The longest answers accepted are read by odecompare as the companion read
// them: a 64-character a, the largest y0 and a 32-character m make a study.
TEST(Limits, TheLongestAnswersRunInOdecompare) {
    const std::string a = WithZeros("-", 61, ".5");
    const std::string m = WithZeros("+", 30, "2");
    ASSERT_EQ(a.size(), 64u);
    ASSERT_EQ(m.size(), 32u);
    const study_test::StudyRun run = study_test::RunStudyProgram(
        {"--no-plot", "--program", study_test::OdecomparePath(), a, "-0.25", "1.1897314953572317650535e4932", m, "3"});
    ASSERT_EQ(run.status, 0) << run.error;
    EXPECT_TRUE(Contains(run.output, "with a = " + a + ", b = -0.25, y0 = 1.1897314953572317650535e4932\n")) << run.output;
    // y(b) = y0 exp((1/16 - 1/4)/2) = 1.0832628537829214...e4932 (Python's decimal).
    EXPECT_TRUE(Contains(run.output, "y(b) = 1.08326285378292e+4932\n")) << run.output;
    std::vector<std::string> steps;
    for (const std::string& line : study_test::Lines(run.output)) {
        std::istringstream fields(line);
        std::string first, second;
        if (fields >> first >> second && (first == "2" || first == "3")) steps.push_back(first + " " + second);
    }
    EXPECT_EQ(steps, (std::vector<std::string>{"2 0.125", "3 0.0833333"})) << run.output;
}

}  // namespace

namespace {

// The text pictures on a terminal are as wide as it, from 40 to 240
// columns, and a line less high, from 16 to 60 lines (80 by 32 when it
// gives no size): the size that gnuplot is told, here by a gnuplot that
// keeps its script.
TEST(Limits, TerminalSizeOfTheTextPictures) {
    struct Terminal {
        int columns, rows;
        const char* size;
    };
    const Terminal cases[] = {
        {100, 41, "100,40"}, {240, 61, "240,60"}, {241, 62, "240,60"},
        {40, 17, "40,16"},   {39, 16, "40,16"},
        // A terminal that says nothing of its size: 80 columns and 32 lines.
        {0, 30, "80,32"},    {100, 0, "80,32"},
        // One line: as few lines as a picture may have.
        {100, 1, "100,16"},
        // One column: as few columns as a picture may have.
        {1, 30, "40,29"},
    };
    const char* found = std::getenv("PATH");
    const std::string path = found != nullptr ? found : "";
    for (const Terminal& terminal : cases) {
        SCOPED_TRACE(std::to_string(terminal.columns) + " x " + std::to_string(terminal.rows));
        study_test::ScratchDirectory fake;
        const std::string scripts = fake.Path() + "/scripts";
        study_test::WriteScript(fake.Path() + "/gnuplot", "#!/bin/sh\ncat >>'" + scripts + "'\n");
        const study_test::TerminalRun run =
            study_test::RunOnTerminal({"0", "2", "1000", "8", "16"}, fake.Path() + ":" + path, terminal.columns, terminal.rows);
        EXPECT_TRUE(Contains(run.shown, "Last order the table shows")) << run.shown;
        const std::string script = study_test::ReadFile(scripts);
        std::vector<std::string> sizes;
        const std::string command = "set terminal dumb size ";
        for (std::size_t at = script.find(command); at != std::string::npos; at = script.find(command, at + 1)) {
            sizes.push_back(script.substr(at + command.size(), script.find(' ', at + command.size()) - at - command.size()));
        }
        EXPECT_FALSE(sizes.empty()) << script;
        for (const std::string& size : sizes) EXPECT_EQ(size, terminal.size);
    }
}

// Answers for more problems than a pipe holds at once: 400 m with
// answers of 64 characters each are about 80 kB of dialogue, which
// odecompare reads as it goes; every table comes.
TEST(Limits, ADialogueLongerThanAPipeHolds) {
    const std::string a = WithZeros("0.", 62, ""), b = WithZeros("1.", 62, ""), y0 = WithZeros("2.", 62, "");
    std::vector<std::string> arguments = {"--no-plot", "--program", study_test::OdecomparePath(), a, b, y0};
    for (int m = 1; m <= 400; ++m) arguments.push_back(std::to_string(m));
    const study_test::StudyRun run = study_test::RunStudyProgram(arguments);
    ASSERT_EQ(run.status, 0) << run.error;
    std::size_t rows = 0;
    for (const std::string& line : study_test::Lines(run.output)) {
        std::istringstream fields(line);
        std::string first, second;
        if (fields >> first >> second && first == std::to_string(rows + 1)) ++rows;
    }
    EXPECT_EQ(rows, 400u) << run.output.substr(0, 2000);
}

}  // namespace
