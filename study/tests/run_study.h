// Runs the built odecompare-study as a process, with arguments and
// environment, and captures what it writes and how it ends.
#pragma once

#include <string>
#include <vector>

namespace study_test {

// True in a build with AddressSanitizer, whose run-time takes memory of its
// own and reads /proc.
#if defined(__SANITIZE_ADDRESS__)
inline constexpr bool kAddressSanitized = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
inline constexpr bool kAddressSanitized = true;
#else
inline constexpr bool kAddressSanitized = false;
#endif
#else
inline constexpr bool kAddressSanitized = false;
#endif

struct StudyRun {
    std::string output;
    std::string error;
    int status = -1;  // exit status, or -1 when ended by a signal
    int signal = 0;   // the signal that ended it
    long peakKilobytes = 0;  // its largest resident size (and its children's)
    double seconds = 0;
};

// Where a run's standard output goes: captured, to a file, or closed.
struct OutputTo {
    enum Kind { Captured, File, Closed } kind = Captured;
    std::string path;
};

// The environment of a program that a test runs: this process's without its
// locale (LANG, LANGUAGE, LC_*, LOCPATH), so that the caller's locale never
// decides what a test sees; then `environment` ("NAME=value"), replacing or
// adding; and LC_ALL=C.UTF-8 when `environment` sets no locale variable.
std::vector<std::string> ChildEnvironment(const std::vector<std::string>& environment = {});

// Runs a program with standard input from /dev/null, in ChildEnvironment.
StudyRun RunProcess(std::vector<std::string> words, const std::vector<std::string>& environment = {},
                    const OutputTo& output = {});

// What a run on a pseudo-terminal showed, and its exit status.
struct TerminalRun {
    std::string shown;
    int status = -1;
};

// Runs the built odecompare-study, with --program naming the build's
// odecompare, on a pseudo-terminal of the given size (raw: the bytes as
// written) until it and gnuplot have closed it; PATH is `path`.
TerminalRun RunOnTerminal(const std::vector<std::string>& arguments, const std::string& path, int columns, int rows);

// The same for the built odecompare-study.
StudyRun RunStudyProgram(const std::vector<std::string>& arguments,
                         const std::vector<std::string>& environment = {}, const OutputTo& output = {});

// The environment of a locale given by LANG alone, whatever this process has
// (LC_ALL, LC_* and LANGUAGE emptied, which glibc takes as unset).
std::vector<std::string> LangEnvironment(const std::string& lang);

// LOCPATH entries for ru_RU.UTF-8 and ru_RU.IBM866, made once per build tree
// with localedef (a fresh machine need not have them); empty when localedef
// failed.
std::vector<std::string> RussianLocalePath();

// The null-ended list of pointers into `strings` that execve takes; valid
// while `strings` lives and is not changed.
std::vector<char*> ExecList(std::vector<std::string>& strings);

// Writes an executable shell script.
void WriteScript(const std::string& path, const std::string& text);

// The build's odecompare, named with --program in most runs.
std::string OdecomparePath();

// A directory of its own under TMPDIR, removed with everything in it.
class ScratchDirectory {
public:
    ScratchDirectory();
    ~ScratchDirectory();
    ScratchDirectory(const ScratchDirectory&) = delete;
    ScratchDirectory& operator=(const ScratchDirectory&) = delete;
    const std::string& Path() const { return path_; }
    std::vector<std::string> Entries() const;

private:
    std::string path_;
};

std::string ReadFile(const std::string& path);
std::vector<std::string> DirectoryEntries(const std::string& path);

// The lines of a text, without their line ends (LF, or CR LF).
std::vector<std::string> Lines(const std::string& text);

// The number of characters of UTF-8 text.
std::size_t Utf8Width(const std::string& text);

// A text picture: its lines, the rows inside its frame (between gnuplot's
// borders "+---...---+", each between its sides "|"), and what it shows
// there.
struct TextPicture {
    std::vector<std::string> lines;
    std::vector<std::string> rows;
    std::string inside;  // the rows, one after the other
};

// The text pictures of `count` pages of `pageLines` lines each that end
// the lines.  Empty when there are not so many lines.
std::vector<TextPicture> PicturesAtTheEnd(const std::vector<std::string>& lines, std::size_t pageLines,
                                          std::size_t count = 2);

std::size_t CountOf(const std::string& text, char mark);

// True when gnuplot is in PATH.  Outside CI a test that needs it skips when
// it is missing; in CI (CI set) it fails instead.
bool GnuplotAvailable();
bool InContinuousIntegration();

}  // namespace study_test

// In a test: skips (or, in CI, fails) when gnuplot is missing.
#define REQUIRE_GNUPLOT()                                                              \
    do {                                                                               \
        if (!::study_test::GnuplotAvailable()) {                                       \
            if (::study_test::InContinuousIntegration()) FAIL() << "gnuplot is missing in CI"; \
            GTEST_SKIP() << "gnuplot is not in PATH (package gnuplot-nox)";            \
        }                                                                              \
    } while (false)
