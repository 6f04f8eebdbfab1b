// odecompare-study when something fails: each failure has its exit status
// and a message on standard error that says what could not be done and why,
// leaves the picture file as it was, and takes bounded memory and time.
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "study/tests/run_study.h"

namespace {

using study_test::OutputTo;
using study_test::RunStudyProgram;
using study_test::ScratchDirectory;
using study_test::StudyRun;

constexpr bool kSanitized = study_test::kAddressSanitized;

bool Contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

std::string Path() { return std::getenv("PATH") != nullptr ? std::getenv("PATH") : ""; }

const std::vector<std::string> kStudy = {"0", "2", "1", "8", "16"};

std::vector<std::string> Arguments(std::vector<std::string> options, const std::string& program) {
    options.insert(options.begin(), {"--program", program});
    options.insert(options.end(), kStudy.begin(), kStudy.end());
    return options;
}

// A folder with a gnuplot of the test's making before the real one in PATH.
struct FakeGnuplot {
    ScratchDirectory folder;
    explicit FakeGnuplot(const std::string& script) { study_test::WriteScript(folder.Path() + "/gnuplot", script); }
    std::vector<std::string> Environment() const { return {"PATH=" + folder.Path() + ":" + Path()}; }
};

struct PictureFailure {
    const char* name;
    const char* gnuplot;  // the fake gnuplot's script
    const char* picture;  // the target's name
    std::vector<std::string> options;
    const char* message;
};

// The target exists before the run and must keep its bytes; no temporary
// file is left beside it.
TEST(Failure, GnuplotThatWritesNoCompletePictureLeavesTheTargetAsItWas) {
    const PictureFailure cases[] = {
        {"writes nothing", "#!/bin/sh\ncat >/dev/null\n", "study.png", {},
         "gnuplot did not write a complete PNG picture; "},
        {"writes garbage", "#!/bin/sh\ncat >/dev/null\necho garbage\n", "study.png", {},
         "gnuplot did not write a complete PNG picture; "},
        {"writes half a PNG", "#!/bin/sh\ncat >/dev/null\nprintf '\\211PNG\\r\\n\\032\\n\\000\\000\\000\\015IHDR'\n",
         "study.png", {}, "gnuplot did not write a complete PNG picture; "},
        {"writes garbage for an SVG", "#!/bin/sh\ncat >/dev/null\necho '<html></html>'\n", "study.svg", {},
         "gnuplot did not write a complete SVG picture; "},
        {"writes half an SVG", "#!/bin/sh\ncat >/dev/null\nprintf '<?xml version=\"1.0\"?>\\n<svg>\\n<g>\\n'\n",
         "study.svg", {}, "gnuplot did not write a complete SVG picture; "},
        {"fails", "#!/bin/sh\ncat >/dev/null\necho 'line 3: undefined variable' >&2\nexit 1\n", "study.png", {},
         "gnuplot ended with status 1:\nline 3: undefined variable"},
        {"hangs", "#!/bin/sh\nexec sleep 1000\n", "study.png", {"--gnuplot-time-limit", "1"},
         "gnuplot did not finish within 1 second and was stopped"},
        {"closes its output, then hangs", "#!/bin/sh\ncat >/dev/null\nexec >&- 2>&-\nexec sleep 20\n", "study.png",
         {"--gnuplot-time-limit", "1"}, "gnuplot did not finish within 1 second and was stopped"},
        // A whole picture is no picture when gnuplot did not finish.
        {"writes a complete PNG, then hangs",
         "#!/bin/sh\ncat >/dev/null\nprintf '\\211PNG\\r\\n\\032\\n\\000\\000\\000\\015IHDR\\000\\000\\000\\001\\000\\000\\000"
         "\\001\\010\\002\\000\\000\\000\\220wS\\336\\000\\000\\000\\000IEND\\256B`\\202'\nexec sleep 20\n",
         "study.png", {"--gnuplot-time-limit", "1"}, "gnuplot did not finish within 1 second and was stopped"},
    };
    for (const PictureFailure& failure : cases) {
        SCOPED_TRACE(failure.name);
        const FakeGnuplot gnuplot(failure.gnuplot);
        ScratchDirectory pictures;
        const std::string target = pictures.Path() + "/" + failure.picture;
        study_test::WriteScript(target, "the picture before\n");
        std::vector<std::string> options = failure.options;
        options.insert(options.end(), {"-o", target});
        const StudyRun run = RunStudyProgram(Arguments(options, study_test::OdecomparePath()), gnuplot.Environment());
        EXPECT_EQ(run.status, 3);
        EXPECT_TRUE(Contains(run.error, std::string("odecompare-study: ") + failure.message)) << run.error;
        EXPECT_TRUE(Contains(run.output, "Last order the table shows")) << "the report comes all the same";
        EXPECT_FALSE(Contains(run.output, "Pictures:"));
        EXPECT_EQ(study_test::ReadFile(target), "the picture before\n");
        EXPECT_EQ(pictures.Entries(), std::vector<std::string>{failure.picture});
        EXPECT_LT(run.seconds, 10);
    }
}

// The report that cannot be written is a failure, status 1, even when the
// picture was drawn.
TEST(Failure, ReportThatCannotBeWritten) {
    {
        const StudyRun run = RunStudyProgram(Arguments({"--no-plot"}, study_test::OdecomparePath()), {},
                                             OutputTo{OutputTo::File, "/dev/full"});
        EXPECT_EQ(run.status, 1);
        EXPECT_EQ(run.error, "odecompare-study: cannot write the report to standard output: No space left on device\n");
    }
    {
        const StudyRun run =
            RunStudyProgram({"--help"}, {}, OutputTo{OutputTo::File, "/dev/full"});
        EXPECT_EQ(run.status, 1);
        EXPECT_TRUE(Contains(run.error, "No space left on device")) << run.error;
    }
    REQUIRE_GNUPLOT();
    {
        // Text pictures come after the report, on the same stream: not drawn.
        const StudyRun run = RunStudyProgram(Arguments({"--terminal-plot"}, study_test::OdecomparePath()), {},
                                             OutputTo{OutputTo::File, "/dev/full"});
        EXPECT_EQ(run.status, 1);
        EXPECT_EQ(run.error, "odecompare-study: cannot write the report to standard output: No space left on device\n");
    }
    ScratchDirectory pictures;
    const std::string target = pictures.Path() + "/study.png";
    const StudyRun run =
        RunStudyProgram(Arguments({"-o", target}, study_test::OdecomparePath()), {}, OutputTo{OutputTo::Closed, ""});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.error, "odecompare-study: cannot write the report to standard output: Bad file descriptor\n");
    EXPECT_EQ(study_test::ReadFile(target).substr(1, 3), "PNG");
    EXPECT_EQ(pictures.Entries(), std::vector<std::string>{"study.png"});
}

// -o is checked before anything runs: --program names a program that
// cannot be run, so a run would end with status 1 instead.
TEST(Failure, PictureFileThatCannotBeWrittenIsRefusedBeforeTheRun) {
    ScratchDirectory scratch;
    mkdir((scratch.Path() + "/folder.png").c_str(), 0755);
    study_test::WriteScript(scratch.Path() + "/file", "");
    const struct {
        std::string target;
        std::string why;
    } cases[] = {
        {scratch.Path() + "/folder.png", "it is a directory"},
        {scratch.Path() + "/missing/study.png", "No such file or directory"},
        {scratch.Path() + "/file/study.png", "Not a directory"},
    };
    for (const auto& bad : cases) {
        const StudyRun run = RunStudyProgram(Arguments({"-o", bad.target}, scratch.Path() + "/no-such-odecompare"));
        EXPECT_EQ(run.status, 2) << bad.target;
        EXPECT_EQ(run.error, "odecompare-study: cannot write the pictures to " + bad.target + ": " + bad.why + "\n");
        EXPECT_EQ(run.output, "");
    }
    // A folder it may not write (not for root, who may write anywhere).
    if (geteuid() != 0) {
        mkdir((scratch.Path() + "/locked").c_str(), 0555);
        const StudyRun run =
            RunStudyProgram(Arguments({"-o", scratch.Path() + "/locked/study.png"}, scratch.Path() + "/no-such-odecompare"));
        EXPECT_EQ(run.status, 2);
        EXPECT_TRUE(Contains(run.error, "Permission denied")) << run.error;
    }
}

// A program that writes 200 MB without a line end, or 200 MB on its
// standard error: the study's memory stays small and its message short.
TEST(Failure, ProgramThatWritesWithoutEnd) {
    ScratchDirectory scratch;
    const struct {
        const char* name;
        const char* script;
        const char* message;
    } cases[] = {
        {"output", "#!/bin/sh\nhead -c 200000000 /dev/zero | tr '\\000' x\n",
         "wrote a line of more than 4096 bytes, which is not odecompare's table: \"xxxxxxxx"},
        {"error", "#!/bin/sh\nhead -c 200000000 /dev/zero | tr '\\000' x >&2\nexit 7\n",
         "failed on m = 8 (problem 1 of 2) before its table: exit status 7: xxxxxxxx"},
    };
    // A sanitized build starts larger (its shadow memory): its own small run
    // is added to the bound there.
    study_test::WriteScript(scratch.Path() + "/small", "#!/bin/sh\necho small\n");
    const long baseline = RunStudyProgram(Arguments({"--no-plot"}, scratch.Path() + "/small")).peakKilobytes;
    const long bound = 20 * 1024 + (kSanitized ? baseline : 0);
    for (const auto& writer : cases) {
        SCOPED_TRACE(writer.name);
        const std::string program = scratch.Path() + "/" + writer.name;
        study_test::WriteScript(program, writer.script);
        const StudyRun run = RunStudyProgram(Arguments({"--no-plot"}, program));
        EXPECT_EQ(run.status, 1);
        EXPECT_TRUE(Contains(run.error, writer.message)) << run.error.substr(0, 400);
        EXPECT_LT(run.error.size(), 600u);
        EXPECT_LT(run.peakKilobytes, bound);
    }
}

// A wrapper whose odecompare has ended but whose background process still
// holds the pipes: the study ends within a few seconds all the same.
TEST(Failure, WrapperWhoseBackgroundProcessHoldsThePipe) {
    ScratchDirectory scratch;
    const std::string pidFile = scratch.Path() + "/background.pid";
    const std::string wrapper = scratch.Path() + "/wrapper";
    study_test::WriteScript(wrapper, "#!/bin/sh\nsleep 60 &\necho $! > " + pidFile + "\nexec " +
                                         study_test::OdecomparePath() + "\n");
    const StudyRun run = RunStudyProgram(Arguments({"--no-plot"}, wrapper));
    const std::string background = study_test::ReadFile(pidFile);
    if (!background.empty()) kill(std::stoi(background), SIGKILL);
    EXPECT_EQ(run.status, 0) << run.error;
    EXPECT_TRUE(Contains(run.output, "Last order the table shows"));
    EXPECT_LT(run.seconds, 5);
}

// A program that is not odecompare, though it runs like it: its tables are
// checked, and what it writes on its standard error is kept even after it
// has closed its standard output.
TEST(Failure, ProgramThatIsNotOdecompare) {
    ScratchDirectory scratch;
    const std::string odecompare = study_test::OdecomparePath();
    const struct {
        const char* name;
        std::string script;
        const char* message;
    } cases[] = {
        {"a row left out", "#!/bin/sh\n" + odecompare + " | sed '/^| 0.250 |/,+1d'\n",
         "for m = 4 has 4 rows, not 5"},
        // The table breaks off at the row without its separator.
        {"a separator left out", "#!/bin/sh\n" + odecompare + " | sed '/^| 0.250 |/{n;d;}'\n",
         "for m = 4 has 2 rows, not 5"},
        {"a table left out", "#!/bin/sh\n{ head -n 4; echo N; } | " + odecompare + "\n",
         "wrote 1 table, not 2: is it odecompare?"},
        {"its output closed before it says why", "#!/bin/sh\nexec 1>&-\nsleep 0.3\necho 'no odecompare here' >&2\nexit 3\n",
         "failed on m = 4 (problem 1 of 2) before its table: exit status 3: no odecompare here"},
        // What it says, down to one byte, and nothing when it says nothing.
        {"one byte on its standard error", "#!/bin/sh\nprintf '!' >&2\nexit 3\n", "before its table: exit status 3: !\n"},
        {"nothing on its standard error", "#!/bin/sh\nexit 3\n", "before its table: exit status 3\n"},
    };
    for (const auto& impostor : cases) {
        SCOPED_TRACE(impostor.name);
        const std::string program = scratch.Path() + "/impostor";
        study_test::WriteScript(program, impostor.script);
        const StudyRun run = RunStudyProgram({"--no-plot", "--program", program, "0", "1", "1", "4", "8"});
        EXPECT_EQ(run.status, 1);
        EXPECT_TRUE(Contains(run.error, "odecompare-study: ")) << run.error;
        EXPECT_TRUE(Contains(run.error, impostor.message)) << run.error;
        EXPECT_EQ(run.output, "");
    }
}

// odecompare and gnuplot get their three standard streams and no other
// descriptor: not the other ends of their pipes, nor the picture's
// temporary file.
TEST(Failure, ChildrenGetNoDescriptorButTheirStandardStreams) {
    ScratchDirectory scratch;
    const std::string seen = scratch.Path() + "/descriptors";
    const std::string listing = "for fd in 3 4 5 6 7 8 9; do if { true >&$fd; } 2>/dev/null; then echo \"$0 $fd\"; fi; done >>'" +
                                seen + "'\n";
    const std::string program = scratch.Path() + "/odecompare";
    study_test::WriteScript(program, "#!/bin/sh\n" + listing + "exec " + study_test::OdecomparePath() + "\n");
    study_test::WriteScript(scratch.Path() + "/gnuplot", "#!/bin/sh\n" + listing + "cat >/dev/null\n");
    const StudyRun run = RunStudyProgram(
        {"--program", program, "--gnuplot-time-limit", "5", "-o", scratch.Path() + "/study.png", "0", "1", "1", "4"},
        {"PATH=" + scratch.Path() + ":" + Path()});
    EXPECT_EQ(run.status, 3) << run.error;  // that gnuplot draws nothing
    EXPECT_TRUE(Contains(run.output, "Last order the table shows"));
    EXPECT_EQ(study_test::ReadFile(seen), "");
}

// A picture that cannot be written is reported with the system's reason:
// here the file size limit, with SIGXFSZ ignored so that writes fail with
// EFBIG instead.  The target is not made, and nothing is left beside it.
TEST(Failure, PictureBeyondTheFileSizeLimit) {
    ScratchDirectory scratch;
    const FakeGnuplot gnuplot("#!/bin/sh\ncat >/dev/null\nhead -c 1000000 /dev/zero\n");
    const std::string limited = scratch.Path() + "/limited";
    // 16 blocks of 512 bytes for dash, of 1024 for bash: room for the report.
    study_test::WriteScript(limited, "#!/bin/sh\nulimit -f 16\ntrap '' XFSZ\nexec \"$@\"\n");
    ScratchDirectory pictures;
    const std::string target = pictures.Path() + "/study.png";
    const StudyRun run = study_test::RunProcess(
        {limited, STUDY_PROGRAM_PATH, "--program", study_test::OdecomparePath(), "-o", target, "0", "1", "1", "4"},
        gnuplot.Environment());
    EXPECT_EQ(run.status, 3);
    EXPECT_EQ(run.error, "odecompare-study: cannot write the pictures to " + target + ": File too large\n");
    EXPECT_TRUE(Contains(run.output, "Last order the table shows"));
    EXPECT_TRUE(pictures.Entries().empty());
}

// An odecompare that runs with its standard error closed writes its tables
// all the same, and the study reads them to the end.
TEST(Failure, OdecompareWhoseStandardErrorIsClosed) {
    ScratchDirectory scratch;
    const std::string wrapper = scratch.Path() + "/odecompare";
    study_test::WriteScript(wrapper, "#!/bin/sh\nexec 2>&-\nsleep 0.2\nexec " + study_test::OdecomparePath() + "\n");
    const StudyRun run = RunStudyProgram(Arguments({"--no-plot"}, wrapper));
    EXPECT_EQ(run.status, 0) << run.error;
    EXPECT_TRUE(Contains(run.output, "Last order the table shows")) << run.output;
}

// Of a long standard error of a failed gnuplot the message quotes the last
// 400 bytes, after "...".
TEST(Failure, GnuplotsLongStandardErrorIsQuotedByItsEnd) {
    const FakeGnuplot gnuplot("#!/bin/sh\ncat >/dev/null\nhead -c 1000 /dev/zero | tr '\\000' x >&2\nprintf END >&2\nexit 1\n");
    ScratchDirectory pictures;
    const StudyRun run = RunStudyProgram(Arguments({"-o", pictures.Path() + "/study.png"}, study_test::OdecomparePath()),
                                         gnuplot.Environment());
    EXPECT_EQ(run.status, 3);
    EXPECT_TRUE(Contains(run.error, "gnuplot ended with status 1:\n..." + std::string(397, 'x') + "END")) << run.error;
}

}  // namespace
