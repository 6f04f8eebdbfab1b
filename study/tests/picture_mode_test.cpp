// The picture file that the companion writes is an ordinary file with the
// mode that the user's umask gives a new file, whatever mode its temporary
// file was made with; nothing else is left beside it, and the report's last
// line says where it is.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "study/picture_file.h"
#include "study/tests/run_study.h"

namespace {

// The smallest complete PNG, as printf writes it: the signature, an IHDR of
// 13 bytes and an empty IEND, then the last byte of its CRC.
constexpr const char* kPngButItsLastByte =
    "\\211PNG\\r\\n\\032\\n\\000\\000\\000\\015IHDR\\000\\000\\000\\001\\000\\000\\000\\001\\010\\002"
    "\\000\\000\\000\\220wS\\336\\000\\000\\000\\000IEND\\256B`";
constexpr const char* kPngLastByte = "\\202";

// A gnuplot that reads its script and writes that PNG at once.
const std::string kPngGnuplot =
    std::string("#!/bin/sh\ncat >/dev/null\nprintf '") + kPngButItsLastByte + kPngLastByte + "'\n";

// Sets the umask for what this process starts, and puts it back.
class UmaskFor {
public:
    explicit UmaskFor(mode_t mask) : previous_(umask(mask)) {}
    ~UmaskFor() { umask(previous_); }
    UmaskFor(const UmaskFor&) = delete;
    UmaskFor& operator=(const UmaskFor&) = delete;

private:
    mode_t previous_;
};

TEST(PictureFile, ModeIsTheUmasksAndNothingIsLeftBeside) {
    study_test::ScratchDirectory fake;
    study_test::WriteScript(fake.Path() + "/gnuplot", kPngGnuplot);
    const char* path = std::getenv("PATH");
    const std::vector<std::string> environment = {"PATH=" + fake.Path() + ":" + (path != nullptr ? path : "")};
    for (const mode_t mask : {mode_t{022}, mode_t{077}, mode_t{002}, mode_t{027}, mode_t{0}}) {
        SCOPED_TRACE("umask " + std::to_string(mask));
        study_test::ScratchDirectory pictures;
        const std::string target = pictures.Path() + "/study.png";
        study_test::StudyRun run;
        {
            const UmaskFor umaskFor(mask);
            run = study_test::RunStudyProgram(
                {"--program", study_test::OdecomparePath(), "-o", target, "0", "1", "1", "4", "8"}, environment);
        }
        ASSERT_EQ(run.status, 0) << run.error;
        struct stat status {};
        ASSERT_EQ(stat(target.c_str(), &status), 0);
        EXPECT_TRUE(S_ISREG(status.st_mode));
        EXPECT_EQ(status.st_mode & 07777, 0666 & ~mask);
        EXPECT_EQ(pictures.Entries(), std::vector<std::string>{"study.png"});
        // The report, an empty line, and where the pictures are: the last line.
        EXPECT_TRUE(run.output.ends_with("what the table can show.\n\nPictures: " + target + "\n")) << run.output;
    }
}

// gnuplot's picture comes through a pipe in pieces of any size, down to a
// single byte: here its last byte comes a while after the rest.
TEST(PictureFile, PictureThatComesInPieces) {
    study_test::ScratchDirectory fake;
    study_test::WriteScript(fake.Path() + "/gnuplot", std::string("#!/bin/sh\ncat >/dev/null\nprintf '") +
                                                          kPngButItsLastByte + "'\nsleep 0.3\nprintf '" + kPngLastByte +
                                                          "'\n");
    const char* path = std::getenv("PATH");
    study_test::ScratchDirectory pictures;
    const std::string target = pictures.Path() + "/study.png";
    const study_test::StudyRun run =
        study_test::RunStudyProgram({"--program", study_test::OdecomparePath(), "-o", target, "0", "1", "1", "4"},
                                    {"PATH=" + fake.Path() + ":" + (path != nullptr ? path : "")});
    ASSERT_EQ(run.status, 0) << run.error;
    const std::string picture = study_test::ReadFile(target);
    EXPECT_EQ(picture.size(), 8u + 25u + 12u);
    EXPECT_EQ(picture.substr(picture.size() - 4), "\xae\x42\x60\x82");
}

// An SVG's title says what the pictures show also when gnuplot's
// "<title>Gnuplot</title>" comes in two pieces.
TEST(PictureFile, SvgTitleThatComesInPieces) {
    study_test::ScratchDirectory fake;
    study_test::WriteScript(fake.Path() + "/gnuplot",
                            "#!/bin/sh\ncat >/dev/null\nprintf '<?xml version=\"1.0\"?>\\n<svg>\\n<tit'\nsleep 0.3\n"
                            "printf 'le>Gnuplot</title>\\n</svg>\\n'\n");
    const char* path = std::getenv("PATH");
    study_test::ScratchDirectory pictures;
    const std::string target = pictures.Path() + "/study.svg";
    const study_test::StudyRun run =
        study_test::RunStudyProgram({"--program", study_test::OdecomparePath(), "-o", target, "0", "1", "1", "4"},
                                    {"PATH=" + fake.Path() + ":" + (path != nullptr ? path : "")});
    ASSERT_EQ(run.status, 0) << run.error;
    const std::string picture = study_test::ReadFile(target);
    EXPECT_EQ(picture.find("Gnuplot"), std::string::npos) << picture;
    EXPECT_NE(picture.find("<title>odecompare-study: y' = x y, y(0) = 1 on [0, 1]"), std::string::npos) << picture;
}

// Whether bytes written to a file make a complete picture of the kind.
bool Complete(const std::string& bytes, bool png) {
    study_test::ScratchDirectory scratch;
    const std::string path = scratch.Path() + "/picture";
    const int descriptor = open(path.c_str(), O_RDWR | O_CREAT | O_TRUNC, 0600);
    EXPECT_GE(descriptor, 0);
    EXPECT_EQ(write(descriptor, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
    const bool complete = png ? study::IsCompletePng(descriptor) : study::IsCompleteSvg(descriptor);
    close(descriptor);
    return complete;
}

std::string BigEndian(unsigned long value) {
    return {static_cast<char>(value >> 24 & 0xFF), static_cast<char>(value >> 16 & 0xFF), static_cast<char>(value >> 8 & 0xFF),
            static_cast<char>(value & 0xFF)};
}

// A chunk: its length, type, data and a CRC (which is not checked).
std::string Chunk(const std::string& type, const std::string& data) { return BigEndian(data.size()) + type + data + "CRC!"; }

// An SVG whose root begins at the byte `at`, after its declaration and a
// comment that fills the room between.
std::string RootAt(std::size_t at) {
    const std::string declaration = "<?xml version=\"1.0\"?>\n";
    const std::string comment = "<!--" + std::string(at - declaration.size() - 8, '.') + "-->\n";
    return declaration + comment + "<svg></svg>\n";
}

TEST(PictureFile, WhatMakesACompletePicture) {
    const std::string signature("\x89PNG\r\n\x1a\n", 8);
    const std::string header = Chunk("IHDR", std::string(13, '\1'));
    const std::string end = Chunk("IEND", "");
    const struct {
        const char* name;
        std::string bytes;
        bool complete;
    } pngs[] = {
        {"the smallest", signature + header + end, true},
        {"with data", signature + header + Chunk("IDAT", std::string(70000, 'x')) + end, true},
        // A chunk of 16 MiB: every byte of its length counts.
        {"a chunk of 2^24 bytes", signature + header + Chunk("IDAT", std::string(1ul << 24, 'x')) + end, true},
        {"no IEND", signature + header, false},
        {"cut in its last chunk", (signature + header + end).substr(0, 8 + 25 + 11), false},
        {"a byte after IEND", signature + header + end + "x", false},
        {"IHDR not first", signature + Chunk("IDAT", "x") + header + end, false},
        {"IHDR of 12 bytes", signature + Chunk("IHDR", std::string(12, '\1')) + end, false},
        {"a length beyond the end", signature + header + BigEndian(1000) + "IDAT" + "x" + end, false},
        {"no signature", header + end, false},
        {"a signature with its last byte another", std::string("\x89PNG\r\n\x1a\r", 8) + header + end, false},
        {"empty", "", false},
    };
    for (const auto& png : pngs) EXPECT_EQ(Complete(png.bytes, true), png.complete) << png.name;
    const struct {
        const char* name;
        std::string bytes;
        bool complete;
    } svgs[] = {
        {"with its declaration", "<?xml version=\"1.0\"?>\n<svg width=\"9\">\n</svg>\n", true},
        {"blanks around it", " \t\r\n<?xml version=\"1.0\"?>\n<svg>\n</svg>\n\n ", true},
        {"a blank before it", " <svg></svg>", true},
        {"three blanks before it", "\n\t <?xml version=\"1.0\"?>\n<svg></svg>", true},
        {"many blank lines after it", "<?xml version=\"1.0\"?>\n<svg>\n</svg>" + std::string(58, '\n'), true},
        // The last tag is looked for in the last 64 bytes: with a blank more it is beyond them.
        {"blank lines after it beyond the look", "<?xml version=\"1.0\"?>\n<svg>\n</svg>" + std::string(59, '\n'), false},
        {"a doctype and a comment first", "<?xml version=\"1.0\"?>\n<!DOCTYPE svg>\n<!-- drawn -->\n<svg></svg>", true},
        {"the root alone", "<svg></svg>", true},
        // The root is looked for in the first 4096 bytes: here it ends at the last of them, then a byte beyond.
        {"the root at the end of the look", RootAt(4092), true},
        {"the root beyond the look", RootAt(4093), false},
        {"another element first", "<?xml version=\"1.0\"?>\n<html><svg></svg>", false},
        {"not closed", "<?xml version=\"1.0\"?>\n<svg>\n<g>\n", false},
        {"text after it", "<svg></svg>\ngarbage", false},
        {"no root", "<?xml version=\"1.0\"?>\n", false},
        {"only blanks", "  \n", false},
        {"empty", "", false},
    };
    for (const auto& svg : svgs) EXPECT_EQ(Complete(svg.bytes, false), svg.complete) << svg.name;
}

// Standard output that takes the report but not the line after it that
// says where the pictures are (a file size limit, SIGXFSZ ignored): the
// report could not be written whole, status 1.
TEST(PictureFile, LineThatSaysWhereThatCannotBeWritten) {
    if (std::string(PYTHON_PROGRAM).empty()) {
        if (study_test::InContinuousIntegration()) FAIL() << "no Python in CI to set the limit";
        GTEST_SKIP() << "no Python here to set the limit";
    }
    study_test::ScratchDirectory fake;
    study_test::WriteScript(fake.Path() + "/gnuplot", kPngGnuplot);
    const char* path = std::getenv("PATH");
    const std::vector<std::string> environment = {"PATH=" + fake.Path() + ":" + (path != nullptr ? path : "")};
    study_test::ScratchDirectory pictures;
    const std::string target = pictures.Path() + "/study.png";
    const std::vector<std::string> study = {STUDY_PROGRAM_PATH, "--program", study_test::OdecomparePath(), "-o", target,
                                            "0", "1", "1", "4", "8"};
    const study_test::StudyRun whole = study_test::RunProcess(study, environment);
    ASSERT_EQ(whole.status, 0) << whole.error;
    const std::string line = "\nPictures: " + target + "\n";
    ASSERT_TRUE(whole.output.ends_with(line));
    // Room for the report and half the line.
    const std::size_t room = whole.output.size() - line.size() / 2;
    std::vector<std::string> limited = {PYTHON_PROGRAM, "-c",
                                        "import os, resource, signal, sys\n"
                                        "resource.setrlimit(resource.RLIMIT_FSIZE, (int(sys.argv[1]), int(sys.argv[1])))\n"
                                        "signal.signal(signal.SIGXFSZ, signal.SIG_IGN)\n"
                                        "os.execv(sys.argv[2], sys.argv[2:])\n",
                                        std::to_string(room)};
    limited.insert(limited.end(), study.begin(), study.end());
    const study_test::StudyRun run = study_test::RunProcess(limited, environment);
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.error, "odecompare-study: cannot write the report to standard output: File too large\n");
    EXPECT_EQ(run.output.size(), room);
}

}  // namespace

namespace {

// The study as a user without the power to write anywhere: as root, with
// the capabilities that override file permissions dropped from its bounding
// set (so that they are not given back at exec); empty when that cannot be
// done here.
std::vector<std::string> WithoutOverridingPermissions(const std::vector<std::string>& words) {
    if (geteuid() != 0) return words;
    if (std::string(PYTHON_PROGRAM).empty()) return {};
    std::vector<std::string> dropped = {PYTHON_PROGRAM, "-c",
                                        "import ctypes, os, sys\n"
                                        "libc = ctypes.CDLL(None, use_errno=True)\n"
                                        "PR_CAPBSET_DROP, CAP_DAC_OVERRIDE, CAP_DAC_READ_SEARCH = 24, 1, 2\n"
                                        "for capability in (CAP_DAC_OVERRIDE, CAP_DAC_READ_SEARCH):\n"
                                        "    if libc.prctl(PR_CAPBSET_DROP, capability, 0, 0, 0) != 0: sys.exit(125)\n"
                                        "os.execv(sys.argv[1], sys.argv[1:])\n"};
    dropped.insert(dropped.end(), words.begin(), words.end());
    return dropped;
}

// The picture's folder must be writable and searchable (the temporary file
// is made and renamed there), and need not be readable; this is checked
// before anything runs, so a study whose --program cannot be run ends with
// status 2 and no report for a folder refused, and with status 1 (the
// program's failure) for a folder taken.
TEST(PictureFile, FolderMustBeWritableAndSearchable) {
    const struct {
        mode_t mode;
        bool refused;
    } cases[] = {
        {0555, true}, {0444, true}, {0666, true}, {0333, false}, {0700, false},
    };
    for (const auto& folder : cases) {
        SCOPED_TRACE("folder mode " + std::to_string(folder.mode));
        study_test::ScratchDirectory scratch;
        const std::string locked = scratch.Path() + "/pictures";
        ASSERT_EQ(mkdir(locked.c_str(), 0700), 0);
        ASSERT_EQ(chmod(locked.c_str(), folder.mode), 0);
        const std::string target = locked + "/study.png";
        const std::vector<std::string> words = WithoutOverridingPermissions(
            {STUDY_PROGRAM_PATH, "--program", scratch.Path() + "/no-such-odecompare", "-o", target, "0", "1", "1", "4"});
        if (words.empty()) {
            if (study_test::InContinuousIntegration()) FAIL() << "no Python in CI to drop root's capabilities";
            GTEST_SKIP() << "no Python here to drop root's capabilities";
        }
        const study_test::StudyRun run = study_test::RunProcess(words);
        chmod(locked.c_str(), 0700);  // for the scratch folder's removal
        if (run.status == 125) GTEST_SKIP() << "root's capabilities cannot be dropped here";
        if (folder.refused) {
            EXPECT_EQ(run.status, 2);
            EXPECT_EQ(run.error, "odecompare-study: cannot write the pictures to " + target + ": Permission denied\n");
            EXPECT_EQ(run.output, "");
        } else {
            EXPECT_EQ(run.status, 1) << run.error;
            EXPECT_TRUE(run.error.starts_with("odecompare-study: cannot run " + scratch.Path() + "/no-such-odecompare"))
                << run.error;
        }
    }
}

}  // namespace

namespace {

// A study started with one of its standard streams closed, and a gnuplot
// that warns: the warning goes nowhere (standard error is closed) or to
// standard error, never into the picture, which is gnuplot's PNG byte for
// byte.
TEST(PictureFile, PictureOfAStudyStartedWithAStandardStreamClosed) {
    study_test::ScratchDirectory fake;
    study_test::WriteScript(fake.Path() + "/gnuplot", std::string("#!/bin/sh\ncat >/dev/null\necho 'warning: a tic' >&2\nprintf '") +
                                                          kPngButItsLastByte + kPngLastByte + "'\n");
    const char* path = std::getenv("PATH");
    const std::vector<std::string> environment = {"PATH=" + fake.Path() + ":" + (path != nullptr ? path : "")};
    // The smallest PNG of kPngGnuplot, written here by hand.
    const std::string png = std::string("\x89PNG\r\n\x1a\n", 8) + std::string("\0\0\0\x0dIHDR", 8) +
                            std::string("\0\0\0\x01\0\0\0\x01\x08\x02\0\0\0", 13) + "\x90wS\xde" +
                            std::string("\0\0\0\0IEND", 8) + "\xae\x42\x60\x82";
    const struct {
        const char* name;
        const char* closing;
        const char* error;  // how standard error begins; empty: it stays empty
    } cases[] = {
        {"standard input", "exec 0<&-", "odecompare-study: gnuplot warns:\nwarning: a tic"},
        {"standard error", "exec 2>&-", ""},
    };
    for (const auto& closed : cases) {
        SCOPED_TRACE(closed.name);
        study_test::ScratchDirectory pictures;
        const std::string target = pictures.Path() + "/study.png";
        const study_test::StudyRun run = study_test::RunProcess(
            {"/bin/sh", "-c", std::string(closed.closing) + "\nexec \"$@\"", "sh", STUDY_PROGRAM_PATH, "--program",
             study_test::OdecomparePath(), "-o", target, "0", "1", "1", "4", "8"},
            environment);
        EXPECT_EQ(run.status, 0) << run.error;
        if (*closed.error == '\0') EXPECT_EQ(run.error, "");
        else EXPECT_TRUE(run.error.starts_with(closed.error)) << run.error;
        EXPECT_TRUE(run.output.ends_with("\nPictures: " + target + "\n")) << run.output;
        EXPECT_TRUE(study_test::ReadFile(target) == png);
        EXPECT_EQ(pictures.Entries(), std::vector<std::string>{"study.png"});
    }
}

}  // namespace

namespace {

// Once the picture cannot be written (here beyond the file size limit, with
// SIGXFSZ ignored), gnuplot's run is over: what it says after that is not
// reported, only why the picture could not be written.
TEST(PictureFile, WhatGnuplotSaysAfterThePictureCouldNotBeWrittenIsNotReported) {
    study_test::ScratchDirectory fake;
    study_test::WriteScript(fake.Path() + "/gnuplot",
                            "#!/bin/sh\ncat >/dev/null\nhead -c 1000000 /dev/zero\necho 'warning: a late one' >&2\n");
    const char* path = std::getenv("PATH");
    const std::vector<std::string> environment = {"PATH=" + fake.Path() + ":" + (path != nullptr ? path : "")};
    const std::string limited = fake.Path() + "/limited";
    // 16 blocks of 512 bytes for dash, of 1024 for bash: room for the report.
    study_test::WriteScript(limited, "#!/bin/sh\nulimit -f 16\ntrap '' XFSZ\nexec \"$@\"\n");
    study_test::ScratchDirectory pictures;
    const std::string target = pictures.Path() + "/study.png";
    const study_test::StudyRun run = study_test::RunProcess(
        {limited, STUDY_PROGRAM_PATH, "--program", study_test::OdecomparePath(), "-o", target, "0", "1", "1", "4"},
        environment);
    EXPECT_EQ(run.status, 3);
    EXPECT_EQ(run.error, "odecompare-study: cannot write the pictures to " + target + ": File too large\n");
    EXPECT_TRUE(pictures.Entries().empty());
}

}  // namespace
