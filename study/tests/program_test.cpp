// odecompare-study as a user runs it: its exit statuses and messages, the
// report, and the pictures gnuplot draws (PNG, SVG, text).
#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "study/tests/run_study.h"

namespace {

using study_test::RunStudyProgram;
using study_test::StudyRun;

std::vector<std::string> With(std::vector<std::string> arguments) {
    arguments.insert(arguments.begin(), {"--program", study_test::OdecomparePath()});
    return arguments;
}

bool Contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

struct BadInput {
    std::vector<std::string> arguments;
    std::string message;
};

// Each is refused before odecompare runs: --program names a file that does
// not exist, so a run would end with status 1 instead.
TEST(Program, BadInputIsRefusedWithStatusTwo) {
    const BadInput cases[] = {
        {{"abc", "1", "1", "4"}, "a: \"abc\" is not a number"},
        {{"1,5", "2", "1", "4"}, "a: \"1,5\" is not a number"},
        {{"0", "-", "1", "4"}, "b: \"-\" is not a number"},
        {{"0", "1e+", "1", "4"}, "b: \"1e+\" is not a number"},
        {{"0", "1", "1e5000", "4"}, "y0: \"1e5000\" is beyond the range"},
        {{"0", "1", "1" + std::string(64, '0'), "4"}, "y0: \"1" + std::string(64, '0') + "\" is longer than the 64 characters odecompare reads"},
        {{"2", "2", "1", "4"}, "a and b must differ"},
        {{"0", "1", "1", "0"}, "m: the number of steps must be at least 1, not 0"},
        {{"0", "1", "1", "-3"}, "m: the number of steps must be at least 1, not -3"},
        {{"0", "1", "1", "2.5"}, "m: \"2.5\" is not a whole number of steps"},
        {{"0", "1", "1", "$10"}, "m: \"$10\" is not a whole number of steps"},
        {{"0", "1", "1", "2147483648"}, "m: \"2147483648\" is more steps than odecompare can count (at most 2147483647)"},
        {{"0", "1", "1", "16", "8"}, "the numbers of steps must increase: 8 after 16"},
        {{"0", "1", "1"}, "give a, b, y0 and at least one number of steps m"},
        {{"--doublings", "2", "0", "1", "1", "4", "8"}, "with --doublings give a single m"},
        {{"--doublings", "30", "0", "1", "1", "4"}, "--doublings: 30 doublings of 4 steps are more than odecompare can count"},
        {{"--doublings=", "0", "1", "1", "4"}, "--doublings: \"\" is not a whole number from 0 to 30"},
        {{"--doublings", "-1", "0", "1", "1", "2"}, "--doublings: \"-1\" is not a whole number from 0 to 30"},
        {{"--doublings", "x", "0", "1", "1", "2"}, "--doublings: \"x\" is not a whole number from 0 to 30"},
        {{"--colour", "0", "1", "1", "4"}, "unknown option --colour"},
        {{"-o", "study.pdf", "0", "1", "1", "4"}, "the picture file's name must end in .png or .svg: study.pdf"},
        {{"-o", "study.png", "--no-plot", "0", "1", "1", "4"}, "choose one of -o, --terminal-plot and --no-plot"},
        {{"-o", "/nonexistent-directory/study.png", "0", "1", "1", "4"},
         "cannot write the pictures to /nonexistent-directory/study.png: No such file or directory"},
        {{"0", "1", "1", "4", "--program"}, "option --program needs a value"},
    };
    for (const BadInput& bad : cases) {
        std::vector<std::string> arguments = {"--program", "/nonexistent-directory/odecompare"};
        arguments.insert(arguments.end(), bad.arguments.begin(), bad.arguments.end());
        const StudyRun run = RunStudyProgram(arguments);
        SCOPED_TRACE(bad.message);
        EXPECT_EQ(run.status, 2);
        EXPECT_TRUE(Contains(run.error, std::string("odecompare-study: ") + bad.message)) << run.error;
        EXPECT_TRUE(Contains(run.error, "Try 'odecompare-study --help'.") || Contains(run.error, "cannot write")) << run.error;
        EXPECT_EQ(run.output, "");
    }
}

TEST(Program, Help) {
    const StudyRun run = RunStudyProgram({"--help"});
    EXPECT_EQ(run.status, 0);
    EXPECT_TRUE(Contains(run.output, "Usage: odecompare-study [OPTION]... A B Y0 M [M]..."));
    EXPECT_TRUE(Contains(run.output, "Exit status:"));
    EXPECT_TRUE(Contains(run.output, "--terminal-plot"));
    EXPECT_EQ(run.error, "");
}

// Without --program it runs the odecompare beside it, in the build tree as
// when installed.  A doubling series, a negative end point.
TEST(Program, ReportWithTheOdecompareBesideIt) {
    const StudyRun run = RunStudyProgram({"--no-plot", "--doublings", "2", "-1", "1", "1000", "10"});
    ASSERT_EQ(run.status, 0) << run.error;
    EXPECT_EQ(run.error, "");
    EXPECT_TRUE(Contains(run.output, "a = -1, b = 1, y0 = 1000"));
    EXPECT_TRUE(Contains(run.output, "y(b) = 1000\n"));  // exp(0)
    for (const char* m : {"\n      10 ", "\n      20 ", "\n      40 "}) EXPECT_TRUE(Contains(run.output, m)) << m;
}

// With y0 = 1 the Runge-Kutta errors drop below what six decimals show
// (expected_orders.txt: 9.1e-6 at m = 32) before its order is near 4 (3.778
// from 8 to 16): the report says so and shows no order for them.
TEST(Program, ReportMakesPlainWhatTheTableCannotShow) {
    const StudyRun run = RunStudyProgram(With({"--no-plot", "0", "2", "1", "8", "16", "32", "64", "128"}));
    ASSERT_EQ(run.status, 0) << run.error;
    const std::vector<std::string> lines = study_test::Lines(run.output);
    auto rowOf = [&lines](const std::string& m) {
        for (const std::string& line : lines) {
            if (line.rfind(std::string(8 - m.size(), ' ') + m + " ", 0) == 0) return line;
        }
        return std::string();
    };
    EXPECT_TRUE(Contains(rowOf("16"), "1.391e-04   3.778")) << rowOf("16");
    for (const char* m : {"32", "64", "128"}) {
        const std::string row = rowOf(m);
        EXPECT_TRUE(row.ends_with("e-06*      -") || row.ends_with("e-08*      -")) << row;
    }
    EXPECT_TRUE(Contains(run.output, "* below what the table can show"));
    EXPECT_TRUE(Contains(run.output, "Runge-Kutta:   3.778 from m = 8 to 16, not yet near 4;"));
    EXPECT_TRUE(Contains(run.output, "at m = 32, 64 and 128 its error is below what the table can show"));
    EXPECT_TRUE(Contains(run.output, "so the table cannot show its order come near 4"));
    EXPECT_TRUE(Contains(run.output, "Euler:         0.953 from m = 64 to 128, near 1"));
}

TEST(Program, OdecompareFailureGivesStatusOneAndItsReason) {
    const StudyRun run = RunStudyProgram(With({"--no-plot", "0", "10", "1e4925", "10"}));
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.output, "");
    EXPECT_TRUE(Contains(run.error, "failed on m = 10 (problem 1 of 1) after 6 of the table's 11 rows: EOverflow: "
                                    "Floating point overflow."))
        << run.error;
}

// odecompare writes its texts in the locale's charset: code page 866 (a
// locale made with localedef) gives the same report as UTF-8.
TEST(Program, SameReportWhateverTheLocalesCharset) {
    study_test::ScratchDirectory locales;
    const StudyRun made = study_test::RunProcess(
        {"/usr/bin/localedef", "--no-archive", "-c", "-i", "ru_RU", "-f", "IBM866", locales.Path() + "/ru_RU.IBM866"});
    if (study_test::ReadFile(locales.Path() + "/ru_RU.IBM866/LC_CTYPE").empty()) {
        if (study_test::InContinuousIntegration()) FAIL() << "localedef failed: " << made.error;
        GTEST_SKIP() << "no code page 866 locale here (localedef, package locales)";
    }
    const std::vector<std::string> arguments = With({"--no-plot", "0", "1", "3", "5", "7"});
    const StudyRun utf8 = RunStudyProgram(arguments, {"LC_ALL=C.UTF-8"});
    const StudyRun cp866 = RunStudyProgram(arguments, {"LOCPATH=" + locales.Path(), "LC_ALL=ru_RU.IBM866"});
    ASSERT_EQ(utf8.status, 0) << utf8.error;
    EXPECT_EQ(cp866.status, 0) << cp866.error;
    EXPECT_EQ(cp866.output, utf8.output);
    EXPECT_TRUE(Contains(utf8.output, "Last order the table shows"));
}

TEST(Program, GnuplotMissing) {
    study_test::ScratchDirectory scratch;  // an empty directory as the whole PATH
    const std::vector<std::string> environment = {"PATH=" + scratch.Path()};
    const std::vector<std::string> study = {"0", "2", "1000", "8", "16"};
    const std::string warning = "odecompare-study: gnuplot is not in PATH (Debian's package gnuplot-nox has it): no pictures";
    // No picture asked for: a warning, the report and status 0.
    {
        std::vector<std::string> arguments = With(study);
        StudyRun run = RunStudyProgram(arguments, environment);
        EXPECT_EQ(run.status, 0);
        EXPECT_EQ(run.error, "");  // standard output is not a terminal: no picture was due
        EXPECT_TRUE(Contains(run.output, "Last order the table shows"));
    }
    // Pictures asked for: the report, the warning, status 3, no file left.
    const std::string picture = scratch.Path() + "/study.png";
    for (const std::vector<std::string>& option : {std::vector<std::string>{"--terminal-plot"}, {"-o", picture}}) {
        std::vector<std::string> arguments = option;
        arguments.insert(arguments.end(), study.begin(), study.end());
        const StudyRun run = RunStudyProgram(With(arguments), environment);
        EXPECT_EQ(run.status, 3) << option[0];
        EXPECT_TRUE(Contains(run.error, warning)) << run.error;
        EXPECT_TRUE(Contains(run.output, "Last order the table shows"));
        EXPECT_TRUE(scratch.Entries().empty()) << scratch.Entries().front();
    }
}

unsigned BigEndian32(const std::string& bytes, std::size_t at) {
    unsigned value = 0;
    for (std::size_t index = at; index < at + 4; ++index) value = value << 8 | static_cast<unsigned char>(bytes[index]);
    return value;
}

TEST(Program, PngPicture) {
    REQUIRE_GNUPLOT();
    study_test::ScratchDirectory scratch;
    const std::string picture = scratch.Path() + "/study.PNG";  // the ending in any case
    const StudyRun run = RunStudyProgram(With({"-o", picture, "0", "2", "1", "8", "16", "32", "64", "128"}));
    ASSERT_EQ(run.status, 0) << run.error;
    EXPECT_EQ(run.error, "");
    EXPECT_TRUE(Contains(run.output, "\nPictures: " + picture + "\n"));
    const std::string png = study_test::ReadFile(picture);
    ASSERT_GE(png.size(), 33u);
    EXPECT_EQ(png.substr(0, 8), std::string("\x89PNG\r\n\x1a\n", 8));
    // The first chunk: IHDR, 13 bytes, width and height.
    EXPECT_EQ(BigEndian32(png, 8), 13u);
    EXPECT_EQ(png.substr(12, 4), "IHDR");
    EXPECT_EQ(BigEndian32(png, 16), 960u);
    EXPECT_EQ(BigEndian32(png, 20), 1280u);
    EXPECT_EQ(png.substr(png.size() - 8, 4), "IEND");
    EXPECT_EQ(scratch.Entries(), std::vector<std::string>{"study.PNG"});  // no temporary file left
}

TEST(Program, SvgPictureParses) {
    REQUIRE_GNUPLOT();
    if (std::string(PYTHON_PROGRAM).empty()) {
        if (study_test::InContinuousIntegration()) FAIL() << "no Python in CI to parse the SVG";
        GTEST_SKIP() << "no Python here to parse the SVG";
    }
    study_test::ScratchDirectory scratch;
    const std::string picture = scratch.Path() + "/study.svg";
    const StudyRun run = RunStudyProgram(With({"-o", picture, "0", "2", "1000", "8", "16", "32"}));
    ASSERT_EQ(run.status, 0) << run.error;
    EXPECT_EQ(run.error, "");
    // Python's XML parser: the document is well-formed and an <svg> of the size asked.
    const std::string check = scratch.Path() + "/check.py";
    {
        std::FILE* script = std::fopen(check.c_str(), "w");
        ASSERT_NE(script, nullptr);
        std::fputs("import sys, xml.etree.ElementTree as tree\n"
                   "root = tree.parse(sys.argv[1]).getroot()\n"
                   "print(root.tag, root.get('width'), root.get('height'))\n",
                   script);
        std::fclose(script);
    }
    const StudyRun python = study_test::RunProcess({PYTHON_PROGRAM, check, picture});
    EXPECT_EQ(python.status, 0) << python.error;
    EXPECT_EQ(python.output, "{http://www.w3.org/2000/svg}svg 960 1280\n");
}

// The pictures as text: two pages of gnuplot's dumb terminal after the
// report, each 32 lines of 80 characters.
TEST(Program, TextPicturesHaveTheirSize) {
    REQUIRE_GNUPLOT();
    const StudyRun run = RunStudyProgram(With({"--terminal-plot", "0", "2", "1000", "8", "16", "32", "64"}));
    ASSERT_EQ(run.status, 0) << run.error;
    EXPECT_EQ(run.error, "");
    EXPECT_EQ(run.output.find('\f'), std::string::npos);
    ASSERT_TRUE(run.output.ends_with("\n"));
    const std::vector<std::string> lines = study_test::Lines(run.output);
    ASSERT_GT(lines.size(), 64u);
    const std::vector<std::string> pictures(lines.end() - 64, lines.end());
    for (const std::string& line : pictures) EXPECT_EQ(line.size(), 80u) << "[" << line << "]";
    std::string first, second;
    for (std::size_t index = 0; index < 32; ++index) first += pictures[index] + "\n", second += pictures[index + 32] + "\n";
    EXPECT_TRUE(Contains(first, "exact")) << first;
    EXPECT_TRUE(Contains(first, "Runge-Kutta")) << first;
    EXPECT_TRUE(Contains(second, "slope 4")) << second;
    EXPECT_TRUE(Contains(second, "0.03125")) << second;  // the steps are the tics
    // Before the pictures: the report, then an empty line.
    EXPECT_TRUE(lines[lines.size() - 65].empty());
}

struct TerminalRun {
    std::string shown;
    int status = -1;
};

// Runs the study on a pseudo-terminal of the given size (raw: the bytes as
// written) until it and gnuplot have closed it.
TerminalRun RunOnTerminal(const std::vector<std::string>& arguments, const std::string& path, int columns, int rows) {
    TerminalRun run;
    std::vector<std::string> words = {STUDY_PROGRAM_PATH, "--program", study_test::OdecomparePath()};
    words.insert(words.end(), arguments.begin(), arguments.end());
    int master = -1;
    winsize size{};
    size.ws_col = static_cast<unsigned short>(columns);
    size.ws_row = static_cast<unsigned short>(rows);
    termios settings{};
    cfmakeraw(&settings);
    const pid_t child = forkpty(&master, nullptr, &settings, &size);
    if (child < 0) return run;
    if (child == 0) {
        setenv("PATH", path.c_str(), 1);
        std::vector<char*> argv;
        for (const std::string& word : words) argv.push_back(const_cast<char*>(word.c_str()));
        argv.push_back(nullptr);
        execv(argv[0], argv.data());
        _exit(127);
    }
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (std::chrono::steady_clock::now() < deadline) {
        pollfd descriptor{master, POLLIN, 0};
        if (poll(&descriptor, 1, 1000) <= 0) continue;
        char buffer[4096];
        const ssize_t count = read(master, buffer, sizeof buffer);
        if (count <= 0) break;  // EIO once the study and gnuplot have closed the terminal
        run.shown.append(buffer, static_cast<std::size_t>(count));
    }
    int status = 0;
    waitpid(child, &status, 0);
    close(master);
    if (WIFEXITED(status)) run.status = WEXITSTATUS(status);
    return run;
}

// On a terminal the pictures come by themselves, as wide as the terminal
// and one line less high.
TEST(Program, TextPicturesFillTheTerminal) {
    REQUIRE_GNUPLOT();
    const TerminalRun run = RunOnTerminal({"0", "2", "1000", "8", "16"}, std::getenv("PATH") != nullptr ? std::getenv("PATH") : "", 100, 41);
    EXPECT_EQ(run.status, 0);
    const std::vector<std::string> lines = study_test::Lines(run.shown);
    ASSERT_GT(lines.size(), 80u);
    for (auto line = lines.end() - 80; line != lines.end(); ++line) EXPECT_EQ(line->size(), 100u) << "[" << *line << "]";
}

// Pictures due only because of the terminal: without gnuplot a warning, the
// report, and status 0.
TEST(Program, GnuplotMissingOnATerminal) {
    study_test::ScratchDirectory empty;
    const TerminalRun run = RunOnTerminal({"0", "2", "1000", "8", "16"}, empty.Path(), 100, 41);
    EXPECT_EQ(run.status, 0);
    EXPECT_TRUE(Contains(run.shown, "Last order the table shows")) << run.shown;
    EXPECT_TRUE(Contains(run.shown, "odecompare-study: gnuplot is not in PATH")) << run.shown;
}

}  // namespace
