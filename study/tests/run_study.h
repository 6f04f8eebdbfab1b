// Runs the built odecompare-study as a process, with arguments and
// environment, and captures what it writes and how it ends.
#pragma once

#include <string>
#include <vector>

namespace study_test {

struct StudyRun {
    std::string output;
    std::string error;
    int status = -1;  // exit status, or -1 when ended by a signal
};

// Runs a program with standard input from /dev/null; `environment` entries
// ("NAME=value") replace or add to this process's.
StudyRun RunProcess(std::vector<std::string> words, const std::vector<std::string>& environment = {});

// The same for the built odecompare-study.
StudyRun RunStudyProgram(const std::vector<std::string>& arguments,
                         const std::vector<std::string>& environment = {});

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

// The lines of a text, without their line ends (LF, or CR LF).
std::vector<std::string> Lines(const std::string& text);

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
