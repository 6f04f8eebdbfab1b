// odecompare-study as a user runs it: its exit statuses and messages, the
// report, and the pictures gnuplot draws (PNG, SVG, text).
#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <iconv.h>

#include <chrono>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "study/tests/run_study.h"

namespace {

using study_test::RunOnTerminal;
using study_test::RunStudyProgram;
using study_test::StudyRun;
using study_test::TerminalRun;

std::vector<std::string> With(std::vector<std::string> arguments) {
    arguments.insert(arguments.begin(), {"--program", study_test::OdecomparePath()});
    return arguments;
}

bool Contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

std::vector<std::string> Fields(const std::string& line) {
    std::vector<std::string> fields;
    std::istringstream words(line);
    for (std::string word; words >> word;) fields.push_back(word);
    return fields;
}

// The fields of the report's row for m: the line whose first field it is.
std::vector<std::string> RowOf(const std::string& report, const std::string& m) {
    for (const std::string& line : study_test::Lines(report)) {
        const std::vector<std::string> fields = Fields(line);
        if (!fields.empty() && fields[0] == m) return fields;
    }
    return {};
}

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
        {{"--gnuplot-time-limit", "0", "0", "1", "1", "4"},
         "--gnuplot-time-limit: \"0\" is not a whole number of seconds from 1 to 86400"},
        {{"--gnuplot-time-limit=1.5", "0", "1", "1", "4"},
         "--gnuplot-time-limit: \"1.5\" is not a whole number of seconds from 1 to 86400"},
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
    EXPECT_EQ(RowOf(run.output, "10").size(), 5u);  // no order yet
    for (const char* m : {"20", "40"}) EXPECT_EQ(RowOf(run.output, m).size(), 8u) << m;
}

// With y0 = 1 the Runge-Kutta errors drop below what six decimals show
// (expected_orders.txt: 9.1e-6 at m = 32) before its order is near 4 (3.778
// from 8 to 16): the report says so and shows no order for them.
TEST(Program, ReportMakesPlainWhatTheTableCannotShow) {
    const StudyRun run = RunStudyProgram(With({"--no-plot", "0", "2", "1", "8", "16", "32", "64", "128"}));
    ASSERT_EQ(run.status, 0) << run.error;
    const std::vector<std::string> sixteen = RowOf(run.output, "16");
    ASSERT_EQ(sixteen.size(), 8u) << run.output;
    EXPECT_EQ(sixteen[6], "1.391e-04");
    EXPECT_EQ(sixteen[7], "3.778");
    for (const char* m : {"32", "64", "128"}) {
        const std::vector<std::string> row = RowOf(run.output, m);
        ASSERT_EQ(row.size(), 8u) << m;
        EXPECT_TRUE(row[6].ends_with("e-06*") || row[6].ends_with("e-08*")) << row[6];
        EXPECT_EQ(row[7], "-");
    }
    EXPECT_TRUE(Contains(run.output, "* below what the table can show"));
    EXPECT_TRUE(Contains(run.output, "Runge-Kutta:   3.778 from m = 8 to 16, not yet near 4;"));
    // A long list is wrapped to fit 80 columns, its further lines indented.
    EXPECT_TRUE(Contains(run.output, "at m = 32, 64 and 128 its error is below what the table can\n"
                                     "                 show,\n"));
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

std::string FromCp866(const std::string& text) {
    const iconv_t converter = iconv_open("UTF-8", "IBM866");
    std::string converted(text.size() * 3, '\0');
    char* in = const_cast<char*>(text.data());
    char* out = converted.data();
    std::size_t inLeft = text.size(), outLeft = converted.size();
    iconv(converter, &in, &inLeft, &out, &outLeft);
    iconv_close(converter);
    converted.resize(converted.size() - outLeft);
    return converted;
}

// odecompare writes its texts in the locale's charset, and so does
// odecompare-study: code page 866 (a locale made with localedef) gives the
// report of UTF-8, in code page 866, where "×", which it lacks, is "x".
TEST(Program, SameReportWhateverTheLocalesCharset) {
    const std::vector<std::string> locales = study_test::RussianLocalePath();
    if (locales.empty()) {
        if (study_test::InContinuousIntegration()) FAIL() << "localedef failed";
        GTEST_SKIP() << "no Russian locales here (localedef, package locales)";
    }
    const std::vector<std::string> arguments = With({"--no-plot", "0", "1", "3", "5", "7"});
    std::vector<std::string> utf8 = study_test::LangEnvironment("ru_RU.UTF-8");
    std::vector<std::string> cp866 = study_test::LangEnvironment("ru_RU.IBM866");
    utf8.push_back(locales[0]);
    cp866.push_back(locales[0]);
    const StudyRun inUtf8 = RunStudyProgram(arguments, utf8);
    const StudyRun inCp866 = RunStudyProgram(arguments, cp866);
    ASSERT_EQ(inUtf8.status, 0) << inUtf8.error;
    EXPECT_EQ(inCp866.status, 0) << inCp866.error;
    EXPECT_TRUE(Contains(inUtf8.output, "Последний порядок по таблице")) << inUtf8.output;
    EXPECT_FALSE(Contains(inCp866.output, "Последний")) << "not in code page 866";
    const std::string times = "×";
    ASSERT_NE(inUtf8.output.find(times), std::string::npos) << "the note on the table's limit";
    std::string transliterated;
    for (std::size_t at = 0; at < inUtf8.output.size();) {
        const bool sign = inUtf8.output.compare(at, times.size(), times) == 0;
        transliterated += sign ? 'x' : inUtf8.output[at];
        at += sign ? times.size() : 1;
    }
    EXPECT_EQ(FromCp866(inCp866.output), transliterated);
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
                   "print(root.tag, root.get('width'), root.get('height'))\n"
                   "print(root.find('{http://www.w3.org/2000/svg}title').text)\n",
                   script);
        std::fclose(script);
    }
    const StudyRun python = study_test::RunProcess({PYTHON_PROGRAM, check, picture});
    EXPECT_EQ(python.status, 0) << python.error;
    // The document's title says what it shows.
    EXPECT_EQ(python.output,
              "{http://www.w3.org/2000/svg}svg 960 1280\n"
              "odecompare-study: y' = x y, y(0) = 1000 on [0, 2], m from 8 to 32: the methods' values and their errors at "
              "b\n");
}

// Every mark of each method is seen in its text pictures, none hidden by
// another's where they meet: in the errors' picture one for each m (E, C
// and R, or e, c and r below the limit); in the solution's as many of each
// method, with the exact solution's line.
void ExpectEveryMark(const std::vector<study_test::TextPicture>& pictures, std::size_t steps) {
    ASSERT_EQ(pictures.size(), 2u);
    const std::string& solution = pictures[0].inside;
    EXPECT_GE(study_test::CountOf(solution, 'E'), 5u) << solution;
    EXPECT_EQ(study_test::CountOf(solution, 'C'), study_test::CountOf(solution, 'E')) << solution;
    EXPECT_EQ(study_test::CountOf(solution, 'R'), study_test::CountOf(solution, 'E')) << solution;
    EXPECT_GE(study_test::CountOf(solution, '*'), 20u) << solution;
    const std::string& errors = pictures[1].inside;
    for (const std::string marks : {"Ee", "Cc", "Rr"}) {
        EXPECT_EQ(study_test::CountOf(errors, marks[0]) + study_test::CountOf(errors, marks[1]), steps) << marks << "\n"
                                                                                                      << errors;
    }
}

// The pictures as text: the report, an empty line, then two pages of
// gnuplot's dumb terminal, each 32 lines of 80 characters.  Each series has
// its own character, and the key says which.
TEST(Program, TextPicturesHaveTheirSize) {
    REQUIRE_GNUPLOT();
    const StudyRun run = RunStudyProgram(With({"--terminal-plot", "0", "2", "1", "8", "16", "32", "64"}));
    ASSERT_EQ(run.status, 0) << run.error;
    EXPECT_EQ(run.error, "");
    EXPECT_EQ(run.output.find('\f'), std::string::npos);
    ASSERT_TRUE(run.output.ends_with("\n"));
    const std::vector<std::string> lines = study_test::Lines(run.output);
    const std::vector<study_test::TextPicture> pictures = study_test::PicturesAtTheEnd(lines, 32);
    ASSERT_EQ(pictures.size(), 2u);
    ASSERT_GT(lines.size(), 65u);
    EXPECT_TRUE(lines[0].starts_with("y' = x*y, y(a) = y0 with a = 0")) << lines[0];
    EXPECT_EQ(lines[lines.size() - 66], "lifts small errors above what the table can show.");
    EXPECT_TRUE(lines[lines.size() - 65].empty());
    for (const study_test::TextPicture& picture : pictures) {
        for (const std::string& line : picture.lines) EXPECT_EQ(line.size(), 80u) << "[" << line << "]";
    }
    std::string first, second;
    for (std::size_t index = 0; index < 32; ++index) first += pictures[0].lines[index] + "\n", second += pictures[1].lines[index] + "\n";
    for (const char* entry : {"******* exact y0 exp((x^2-a^2)/2)", "   E    Euler", "   C    Euler-Cauchy", "   R    Runge-Kutta"}) {
        EXPECT_TRUE(Contains(first, entry)) << entry << "\n" << first;
    }
    for (const char* entry : {"***E*** Euler", "###C### Euler-Cauchy", "$$$R$$$ Runge-Kutta", "%%%%%%% slope 1",
                              "@@@@@@@ slope 2", "&&&&&&& slope 4", "        e, c, r: below the limit",
                              "======= table's limit"}) {
        EXPECT_TRUE(Contains(second, entry)) << entry << "\n" << second;
    }
    EXPECT_GT(study_test::CountOf(pictures[1].inside, 'r'), 0u) << second;  // y0 = 1: Runge-Kutta below the limit
    EXPECT_TRUE(Contains(second, "0.03125")) << second;  // the steps are the tics
    EXPECT_TRUE(Contains(second, "10^-")) << second;     // powers of ten on the error axis
    ExpectEveryMark(pictures, 4);
}

// Where E, C and R meet, E and R stand a column beside C: also on an
// interval around zero, and on one of negative x.
TEST(Program, TextPicturesShowEveryMarkWhereverTheIntervalLies) {
    REQUIRE_GNUPLOT();
    for (const std::vector<std::string>& study :
         {std::vector<std::string>{"-1", "1.25", "1000", "8", "16", "32"}, std::vector<std::string>{"-3", "-2", "1000", "8", "16", "32"}}) {
        SCOPED_TRACE(study[0] + " " + study[1]);
        std::vector<std::string> arguments = {"--terminal-plot"};
        arguments.insert(arguments.end(), study.begin(), study.end());
        const StudyRun run = RunStudyProgram(With(arguments));
        ASSERT_EQ(run.status, 0) << run.error;
        ExpectEveryMark(study_test::PicturesAtTheEnd(study_test::Lines(run.output), 32), 3);
    }
}

// y0 = 0: every value is 0, so the solution's axis has no span of its own,
// and no error can be drawn on a log axis; the pictures come all the same.
TEST(Program, PicturesOfTheZeroSolution) {
    REQUIRE_GNUPLOT();
    const StudyRun run = RunStudyProgram(With({"--terminal-plot", "0", "1", "0", "4", "8"}));
    EXPECT_EQ(run.status, 0) << run.error;
    EXPECT_EQ(run.error, "");
    const std::vector<study_test::TextPicture> pictures = study_test::PicturesAtTheEnd(study_test::Lines(run.output), 32);
    ASSERT_EQ(pictures.size(), 2u) << run.output;
    EXPECT_GT(study_test::CountOf(pictures[0].inside, 'E'), 0u) << pictures[0].inside;
}

struct TerminalCase {
    const char* name;
    int columns, rows;
    std::vector<std::string> study;
    std::size_t steps;
};

// On a terminal the pictures come by themselves, after the report and an
// empty line, each as wide as the terminal and one line less high: the
// screen shows the picture of the errors whole, with the line after it,
// and above it the solution's, as high, then the report.  At 80 x 24 each
// still shows every mark of its data.
TEST(Program, TextPicturesFillTheTerminal) {
    REQUIRE_GNUPLOT();
    const TerminalCase cases[] = {
        {"80 x 24", 80, 24, {"0", "2", "1", "8", "16", "32", "64", "128"}, 5},
        {"100 x 41", 100, 41, {"0", "2", "1000", "8", "16"}, 2},
    };
    for (const TerminalCase& terminal : cases) {
        SCOPED_TRACE(terminal.name);
        const TerminalRun run = RunOnTerminal(terminal.study, std::getenv("PATH") != nullptr ? std::getenv("PATH") : "",
                                              terminal.columns, terminal.rows);
        EXPECT_EQ(run.status, 0);
        const std::vector<std::string> lines = study_test::Lines(run.shown);
        const std::size_t pageLines = static_cast<std::size_t>(terminal.rows - 1);
        const std::vector<study_test::TextPicture> pictures = study_test::PicturesAtTheEnd(lines, pageLines);
        ASSERT_EQ(pictures.size(), 2u) << run.shown;
        ASSERT_GT(lines.size(), 2 * pageLines + 2);
        EXPECT_TRUE(lines[0].starts_with("y' = x*y")) << lines[0];
        EXPECT_TRUE(lines[lines.size() - 2 * pageLines - 1].empty());
        EXPECT_TRUE(Contains(pictures[0].lines[0], "y' = x y, y(0) = ")) << pictures[0].lines[0];
        EXPECT_TRUE(Contains(pictures[1].lines[0], "Error at x = b")) << pictures[1].lines[0];
        for (const study_test::TextPicture& picture : pictures) {
            for (const std::string& line : picture.lines) {
                EXPECT_EQ(line.size(), static_cast<std::size_t>(terminal.columns)) << "[" << line << "]";
            }
            // Room for the data: the frame holds more than half the lines.
            EXPECT_GT(2 * picture.rows.size(), pageLines) << picture.rows.size();
        }
        ExpectEveryMark(pictures, terminal.steps);
    }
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
