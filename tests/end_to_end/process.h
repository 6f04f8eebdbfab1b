// Runs the built program as a process with given standard input bytes and
// environment, and captures what it writes and how it ends.
//
// ODECOMPARE_PROGRAM names another build to test (default: this build's),
// ODECOMPARE_RUNNER a launcher to put in front of it (such as wine, or
// "qemu-s390x -L ROOT" with its arguments, split at blanks), and
// ODECOMPARE_CONSOLE_CHARSET=cp866 says that the program always writes code
// page 866 whatever the locale (a Windows build): tests of other encodings
// are then skipped and the locale is left to the runner's environment.
// ODECOMPARE_CONSOLE_CHARSET=utf8 says that it always writes UTF-8 (the web
// build): the tests in code page 866 are skipped.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace end_to_end {

enum class InputKind {
    Bytes,
    Closed,
    Directory,
    // A pipe in non-blocking mode on the program's side; the input's lines
    // arrive one by one, 30 ms apart, the first 30 ms after the start.
    SlowNonBlockingPipe,
    // A pipe in non-blocking mode on the program's side; each line of the
    // input is given only once what the program has written ends with that
    // line's entry of `awaitedPrompts`.  The output is watched as it comes:
    // a file (Captured), a pipe (OutputKind::Pipe) or a non-blocking pipe of
    // one page (OutputKind::SlowNonBlockingPipe, read as fast as it fills).
    // A prompt that is not written within 10 s ends the run (SIGKILL).
    AnswersAfterPrompts,
};
enum class OutputKind {
    Captured,
    Closed,
    DevFull,
    PipeWithoutReader,
    // A pipe of one page in non-blocking mode on the program's side, read in
    // small pieces with pauses between them, after a first pause in which it
    // fills: the program's writes meet a full pipe again and again.
    SlowNonBlockingPipe,
    // A pipe read by the test as the program writes (AnswersAfterPrompts).
    Pipe,
};

struct ProcessSetup {
    std::string input;
    InputKind inputKind = InputKind::Bytes;
    OutputKind outputKind = OutputKind::Captured;
    std::vector<std::string> environment;  // "NAME=value", added to a clean one
    // The file-size limit (RLIMIT_FSIZE, as `ulimit -f` sets it) in bytes.
    // SIGXFSZ is left at its default action, as a shell leaves it.
    std::optional<unsigned long> fileSizeLimit;
    // For InputKind::AnswersAfterPrompts: one entry per line of `input`.
    std::vector<std::string> awaitedPrompts;
    // For InputKind::AnswersAfterPrompts: a pause between a prompt's
    // appearance and its answer, for each of the first `pausedAnswers`.
    int answerPauseMilliseconds = 0;
    std::size_t pausedAnswers = 0;
    // When not empty: the program is copied under this file name into the
    // run's temporary folder and started from there, and for
    // InputKind::AnswersAfterPrompts the copy is removed before the first
    // answer is given (the program runs on from a deleted file).
    std::string programCopy;
    // When not empty: the name the program is started under (its argv[0]),
    // in place of its path.
    std::string argumentZero;
};

struct ProcessResult {
    std::string output;
    std::string error;
    int status = -1;  // exit status, or -1 when ended by a signal
    int signal = 0;
    // For InputKind::AnswersAfterPrompts: the answers given before the run
    // ended (or stopped waiting for a prompt).
    std::size_t answersGiven = 0;
    // The processor time (user and system) that the program's process took
    // during those pauses, in milliseconds, as Linux's /proc counts it.
    long cpuMillisecondsWhilePaused = 0;
};

ProcessResult RunProgram(const ProcessSetup& setup);

// The command that starts the program under test: the runner's words, if
// any, then the program.
std::vector<std::string> ProgramCommand();

// The program's file name as its report names it.
std::string ModuleName();
// True when the program under test always writes code page 866, or UTF-8.
bool WritesCp866Always();
bool WritesUtf8Always();
// The environment for a UTF-8 run, and for a run in the Russian code page 866
// locale (an IBM866 locale made with localedef into a temporary LOCPATH).
std::vector<std::string> Utf8Environment();
std::vector<std::string> Cp866Environment();
// The environment for a run in a locale whose character set (ISO 8859-1)
// has no Cyrillic letters.
std::vector<std::string> Latin1Environment();
// The folders for LOCPATH that hold the Russian code page 866 locale
// (ru_RU.IBM866), the ISO 8859-1 one (de_DE.ISO-8859-1) and C.NEXTSTEP, the C
// locale in the NeXTSTEP character set, which the system's iconv cannot
// convert into; joined by ":", or "" when localedef could not make them all.
std::string MadeLocalesPath();

// The environment of a run whose output the tests expect in UTF-8, and that
// expected text as the program under test writes it (UTF-8, or code page
// 866 for a build that always writes it).
std::vector<std::string> ConsoleEnvironment();
std::string InConsoleCharset(const std::string& utf8);

// The report with its eight hexadecimal address digits replaced by "????????".
std::string MaskAddress(const std::string& report);

// UTF-8 text (Cyrillic and ASCII only) in code page 866.
std::string Utf8ToCp866(const std::string& text);

}  // namespace end_to_end
