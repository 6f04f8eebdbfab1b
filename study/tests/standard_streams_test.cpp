// The study's own standard streams at their edges: a standard output left
// non-blocking by whoever started the study and full when it writes, and a
// picture file that cannot be made once the report has been written, or
// could not be.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "study/tests/run_study.h"

namespace {

using study_test::OutputTo;
using study_test::RunStudyProgram;
using study_test::ScratchDirectory;
using study_test::StudyRun;

const std::vector<std::string> kStudy = {"--no-plot", "0", "1", "1", "4", "8"};

// Starts the study with standard output on `output`, standard input and
// error on /dev/null.
pid_t StartStudy(int output) {
    std::vector<std::string> words = {STUDY_PROGRAM_PATH, "--program", study_test::OdecomparePath()};
    words.insert(words.end(), kStudy.begin(), kStudy.end());
    std::vector<std::string> environment = study_test::ChildEnvironment();
    std::vector<char*> argv = study_test::ExecList(words);
    std::vector<char*> envp = study_test::ExecList(environment);
    const pid_t child = fork();
    if (child == 0) {
        const int nothing = open("/dev/null", O_RDWR);
        dup2(nothing, 0);
        dup2(output, 1);
        dup2(nothing, 2);
        for (int fd = 3; fd < 256; ++fd) close(fd);
        execve(argv[0], argv.data(), envp.data());
        _exit(127);
    }
    return child;
}

// Whether the process sleeps and has no child left: the study has read
// odecompare's end and waits on its full standard output (or has ended).
bool WaitsWithNoChild(pid_t process) {
    const std::string here = "/proc/" + std::to_string(process);
    const std::string stat = study_test::ReadFile(here + "/stat");
    const std::size_t close = stat.rfind(')');
    if (close == std::string::npos || close + 2 >= stat.size()) return true;  // gone
    const char state = stat[close + 2];
    if (state == 'Z') return true;
    const std::string children = study_test::ReadFile(here + "/task/" + std::to_string(process) + "/children");
    return state == 'S' && children.empty();
}

// A pipe that the caller made non-blocking and filled: the study's first
// write finds no room (EAGAIN); it waits until there is, and the report
// arrives whole after what was there, as it does into a file.
TEST(StandardStreams, ReportThroughAFullNonBlockingPipeArrivesWhole) {
    std::vector<std::string> words = {"--program", study_test::OdecomparePath()};
    words.insert(words.end(), kStudy.begin(), kStudy.end());
    const StudyRun toFile = RunStudyProgram(words);
    ASSERT_EQ(toFile.status, 0) << toFile.error;
    ASSERT_FALSE(toFile.output.empty());

    int ends[2];
    ASSERT_EQ(pipe2(ends, O_CLOEXEC), 0);
    ASSERT_EQ(fcntl(ends[1], F_SETFL, O_NONBLOCK), 0);
    const std::string block(4096, '#');
    std::size_t filled = 0;
    for (;;) {
        const ssize_t count = write(ends[1], block.data(), block.size());
        if (count <= 0) break;
        filled += static_cast<std::size_t>(count);
    }
    ASSERT_EQ(errno, EAGAIN);
    const pid_t study = StartStudy(ends[1]);
    close(ends[1]);
    ASSERT_GT(study, 0);

    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (!WaitsWithNoChild(study) && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    // Once there is room the rest takes a moment; the bound only ends a study that never goes on.
    const auto drained = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    std::string received;
    bool ended = false;
    while (std::chrono::steady_clock::now() < drained) {
        pollfd readable{ends[0], POLLIN, 0};
        if (poll(&readable, 1, 1000) <= 0) continue;
        char buffer[65536];
        const ssize_t count = read(ends[0], buffer, sizeof buffer);
        if (count <= 0) {
            ended = true;
            break;
        }
        received.append(buffer, static_cast<std::size_t>(count));
    }
    close(ends[0]);
    if (!ended) kill(study, SIGKILL);
    int status = 0;
    waitpid(study, &status, 0);
    ASSERT_TRUE(ended) << "the study still held its standard output 20 s after there was room, with " << received.size()
                       << " bytes of it read";
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    ASSERT_GE(received.size(), filled);
    EXPECT_EQ(received.substr(0, filled), std::string(filled, '#'));
    EXPECT_EQ(received.substr(filled), toFile.output);
}

// The temporary file beside the target cannot be made (its name, the
// target's and six characters more, is longer than a folder entry may be),
// which is known only after the report.  When the report was written, the
// picture's problem alone is told, with status 3; when it could not be
// written either, both are, with status 1.
TEST(StandardStreams, PictureFileThatCannotBeMadeAfterTheReport) {
    ScratchDirectory pictures;
    const std::string target = pictures.Path() + "/" + std::string(251, 'p') + ".png";
    const std::string pictureProblem =
        "odecompare-study: cannot write the pictures to " + target + ": " + std::strerror(ENAMETOOLONG) + "\n";
    const struct {
        const char* name;
        OutputTo::Kind output;
        int status;
        std::string error;
    } cases[] = {
        {"report written", OutputTo::Captured, 3, pictureProblem},
        {"output closed", OutputTo::Closed, 1,
         pictureProblem + "odecompare-study: cannot write the report to standard output: " + std::strerror(EBADF) + "\n"},
    };
    for (const auto& run : cases) {
        SCOPED_TRACE(run.name);
        OutputTo output;
        output.kind = run.output;
        const StudyRun study = RunStudyProgram({"--program", study_test::OdecomparePath(), "-o", target, "0", "1", "1", "4"},
                                               {}, output);
        EXPECT_EQ(study.status, run.status);
        EXPECT_EQ(study.error, run.error);
        if (run.output == OutputTo::Captured) {
            EXPECT_TRUE(study.output.starts_with("y' = x*y")) << study.output;
            EXPECT_EQ(study.output.find("Pictures:"), std::string::npos) << study.output;
        }
        EXPECT_TRUE(pictures.Entries().empty());
    }
}

}  // namespace
