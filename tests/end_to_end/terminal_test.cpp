// On a terminal every write statement reaches it at once: each prompt is on
// the screen before its answer is read.  The test answers each prompt only
// after it has appeared, so a prompt held back in a buffer stops the dialogue
// (and the test fails on its time limit instead of hanging).  A terminal in
// non-blocking mode (as an editor's may be) is waited on the same way.
#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/end_to_end/process.h"

namespace end_to_end {
namespace {

class Terminal {
public:
    Terminal() {
        termios settings{};
        cfmakeraw(&settings);  // no echo, no CR LF translation: the program's bytes as they are
        if (openpty(&master_, &slave_, nullptr, &settings, nullptr) != 0) master_ = slave_ = -1;
    }
    ~Terminal() {
        if (child_ > 0) {
            kill(child_, SIGKILL);
            waitpid(child_, nullptr, 0);
        }
        if (master_ >= 0) close(master_);
        if (slave_ >= 0) close(slave_);
    }
    bool Ready() const { return master_ >= 0; }

    // The program's side in non-blocking mode: a read finds no answer yet.
    void MakeNonBlocking() { fcntl(slave_, F_SETFL, fcntl(slave_, F_GETFL) | O_NONBLOCK); }

    void Start(const std::vector<std::string>& environment) {
        std::vector<std::string> arguments = ProgramCommand();
        child_ = fork();
        if (child_ == 0) {
            setsid();
            dup2(slave_, 0);
            dup2(slave_, 1);
            dup2(slave_, 2);
            for (int fd = 3; fd < 256; ++fd) close(fd);
            for (const std::string& entry : environment) putenv(const_cast<char*>(entry.c_str()));
            std::vector<char*> argv;
            for (std::string& argument : arguments) argv.push_back(argument.data());
            argv.push_back(nullptr);
            execvp(argv[0], argv.data());
            _exit(127);
        }
    }

    // Reads until `expected` ends what has been shown so far, or the time is up.
    bool WaitFor(const std::string& expected, std::chrono::seconds limit = std::chrono::seconds(20)) {
        const auto deadline = std::chrono::steady_clock::now() + limit;
        while (shown_.size() < expected.size() || shown_.compare(shown_.size() - expected.size(), expected.size(), expected) != 0) {
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
            if (left.count() <= 0) return false;
            pollfd descriptor{master_, POLLIN, 0};
            if (poll(&descriptor, 1, static_cast<int>(left.count())) <= 0) continue;
            char buffer[512];
            const ssize_t count = read(master_, buffer, sizeof buffer);
            if (count <= 0) return false;
            shown_.append(buffer, static_cast<std::size_t>(count));
        }
        return true;
    }

    void Type(const std::string& text) { (void)!write(master_, text.data(), text.size()); }

    int Wait() {
        int status = 0;
        waitpid(child_, &status, 0);
        child_ = -1;
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

    const std::string& Shown() const { return shown_; }

private:
    int master_ = -1;
    int slave_ = -1;
    pid_t child_ = -1;
    std::string shown_;
};

enum class Mode { Blocking, NonBlocking };

void AnswerEachPromptAfterItIsShown(Mode mode) {
    if (WritesCp866Always()) {
        // Wine puts a console of its own between the program and the
        // terminal: it redraws the screen with escape sequences, in the
        // terminal's character set, and takes CR as the Enter key.
        GTEST_SKIP() << "under Wine the terminal shows Wine's console, not the program's bytes";
    }
    Terminal terminal;
    ASSERT_TRUE(terminal.Ready()) << "no pseudo-terminal here";
    if (mode == Mode::NonBlocking) terminal.MakeNonBlocking();
    terminal.Start(ConsoleEnvironment());
    const std::vector<std::pair<std::string, std::string>> dialogue = {
        {InConsoleCharset("Введите граничные точки:\r\na = "), "0\n"},
        {"b = ", "1\n"},
        {"y0 = y(a) = ", "1\n"},
        {"m = ", "1\n"},
        {InConsoleCharset("Сделать еще проверку (Y/N) "), "N\n"},
    };
    for (const auto& [prompt, answer] : dialogue) {
        ASSERT_TRUE(terminal.WaitFor(prompt)) << "not shown: " << prompt << "\nshown so far:\n" << terminal.Shown();
        terminal.Type(answer);
    }
    EXPECT_EQ(terminal.Wait(), 0);
    // Each table line reached the terminal: the last row precedes the question.
    const std::string lastRow = "| 1.000 |    1.000000    |    1.500000    |    1.645833    |\r\n";
    EXPECT_NE(terminal.Shown().find(lastRow), std::string::npos) << terminal.Shown();
}

TEST(Terminal, EachPromptIsShownBeforeItsAnswerIsRead) { AnswerEachPromptAfterItIsShown(Mode::Blocking); }

TEST(Terminal, NonBlockingTerminalWaitsForEachAnswer) { AnswerEachPromptAfterItIsShown(Mode::NonBlocking); }

}  // namespace
}  // namespace end_to_end
