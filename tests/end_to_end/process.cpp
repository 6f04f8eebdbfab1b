#include "tests/end_to_end/process.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <bit>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>
#include <sstream>
#include <stdexcept>

extern char** environ;

namespace end_to_end {
namespace {

std::string EnvironmentValue(const char* name, const std::string& fallback = "") {
    const char* value = std::getenv(name);
    return value != nullptr && *value != '\0' ? value : fallback;
}

std::string ProgramPath() { return EnvironmentValue("ODECOMPARE_PROGRAM", ODECOMPARE_DEFAULT_PROGRAM); }

std::string TemporaryDirectory(const std::string& parent = EnvironmentValue("TMPDIR", "/tmp")) {
    std::string pattern = parent + "/odecompare-test-XXXXXX";
    if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
    return pattern;
}

std::string ReadFile(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    std::ostringstream content;
    content << file.rdbuf();
    return content.str();
}

void WriteFile(const std::string& path, const std::string& content) {
    std::ofstream file(path, std::ios::binary);
    file << content;
}

bool IsLocaleVariable(const std::string& entry) {
    return entry.rfind("LC_", 0) == 0 || entry.rfind("LANG=", 0) == 0 || entry.rfind("LANGUAGE=", 0) == 0 ||
           entry.rfind("LOCPATH=", 0) == 0;
}

std::vector<std::string> ChildEnvironment(const ProcessSetup& setup) {
    std::vector<std::string> result;
    for (char** entry = environ; *entry != nullptr; ++entry) {
        const std::string text = *entry;
        // A Windows build takes its code page from the runner's locale.
        if (!WritesCp866Always() && IsLocaleVariable(text)) continue;
        result.push_back(text);
    }
    for (const std::string& entry : setup.environment) result.push_back(entry);
    return result;
}

using Clock = std::chrono::steady_clock;

constexpr auto kLinePause = std::chrono::milliseconds(30);
constexpr auto kFirstReadPause = std::chrono::milliseconds(100);
constexpr auto kReadPause = std::chrono::milliseconds(2);
constexpr std::size_t kReadPiece = 512;
constexpr int kPipeCapacity = 4096;  // the least a pipe can have
constexpr auto kPipeRunLimit = std::chrono::seconds(60);

void MakeNonBlocking(int descriptor) { fcntl(descriptor, F_SETFL, fcntl(descriptor, F_GETFL) | O_NONBLOCK); }

// Feeds `input` line by line into `inputEnd` and drains `outputEnd` slowly
// into `output`, each while it is open (-1: not a pipe), until the program has
// taken all input and closed its output.  Both are closed at the end.  False
// when the time is up.
bool FeedAndDrain(int inputEnd, const std::string& input, int outputEnd, std::string& output) {
    const auto start = Clock::now();
    auto nextLine = start + kLinePause;
    auto nextRead = start + kFirstReadPause;
    std::size_t position = 0;
    while (inputEnd >= 0 || outputEnd >= 0) {
        const auto now = Clock::now();
        if (now - start > kPipeRunLimit) {
            if (inputEnd >= 0) close(inputEnd);
            if (outputEnd >= 0) close(outputEnd);
            return false;
        }
        if (inputEnd >= 0 && now >= nextLine) {
            std::size_t end = input.find('\n', position);
            end = end == std::string::npos ? input.size() : end + 1;
            // The program may have ended already: the rest is not taken (EPIPE).
            if (end > position && write(inputEnd, input.data() + position, end - position) < 0) end = input.size();
            position = end;
            if (position == input.size()) {
                close(inputEnd);
                inputEnd = -1;
            }
            nextLine = now + kLinePause;
        }
        if (outputEnd >= 0 && now >= nextRead) {
            pollfd ready{outputEnd, POLLIN, 0};
            if (poll(&ready, 1, 0) > 0) {
                char piece[kReadPiece];
                const ssize_t count = read(outputEnd, piece, sizeof piece);
                if (count > 0) output.append(piece, static_cast<std::size_t>(count));
                if (count == 0) {
                    close(outputEnd);
                    outputEnd = -1;
                }
            }
            nextRead = now + kReadPause;
        }
        usleep(1000);
    }
    return true;
}

constexpr auto kPromptLimit = std::chrono::seconds(10);

bool EndsWith(const std::string& text, const std::string& end) {
    return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

// Gives the lines of `input` into `inputEnd` one by one, each once `output`
// (what has been read so far from `outputEnd`, a pipe or the output file)
// ends with its prompt; then reads a pipe to its end.  Both are closed at the
// end.  Returns the number of lines given; stops early when a prompt is not
// written in time.
// The processor time that process `child` has taken so far, in clock ticks
// (user and system, fields 14 and 15 of /proc/PID/stat); 0 where unknown.
long ProcessorTicks(pid_t child) {
    std::ifstream file("/proc/" + std::to_string(child) + "/stat");
    std::string stat((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    const std::size_t name = stat.rfind(')');  // the command's name may hold blanks
    if (name == std::string::npos) return 0;
    std::istringstream fields(stat.substr(name + 2));
    std::string field;
    long user = 0, system = 0;
    for (int number = 3; number <= 15 && fields >> field; ++number) {
        if (number == 14) user = std::atol(field.c_str());
        if (number == 15) system = std::atol(field.c_str());
    }
    return user + system;
}

std::size_t AnswerAfterPrompts(pid_t child, const ProcessSetup& setup, const std::string& programCopyPath, int inputEnd,
                               int outputEnd, bool outputIsPipe, std::string& output, long& pausedTicks) {
    const std::string& input = setup.input;
    const std::vector<std::string>& prompts = setup.awaitedPrompts;
    std::vector<std::string> lines;
    for (std::size_t position = 0; position < input.size();) {
        std::size_t end = input.find('\n', position);
        end = end == std::string::npos ? input.size() : end + 1;
        lines.push_back(input.substr(position, end - position));
        position = end;
    }
    std::size_t given = 0;
    auto deadline = Clock::now() + kPromptLimit;
    while (Clock::now() < deadline && (given < lines.size() || outputIsPipe)) {
        if (given < lines.size() && given < prompts.size() && EndsWith(output, prompts[given])) {
            if (given == 0 && !programCopyPath.empty()) unlink(programCopyPath.c_str());
            if (given < setup.pausedAnswers) {
                const long before = ProcessorTicks(child);
                usleep(static_cast<useconds_t>(setup.answerPauseMilliseconds) * 1000);
                pausedTicks += ProcessorTicks(child) - before;
            }
            // The program may have ended already: the rest is not taken (EPIPE).
            if (write(inputEnd, lines[given].data(), lines[given].size()) < 0) given = lines.size();
            else ++given;
            deadline = Clock::now() + (given < lines.size() ? kPromptLimit : kPipeRunLimit);
            continue;
        }
        pollfd ready{outputEnd, POLLIN, 0};
        if (outputIsPipe && poll(&ready, 1, 5) <= 0) continue;
        char piece[kReadPiece];
        const ssize_t count = read(outputEnd, piece, sizeof piece);
        if (count > 0) output.append(piece, static_cast<std::size_t>(count));
        if (count == 0 && outputIsPipe) break;  // the program has ended: no prompt is coming
        if (count <= 0 && !outputIsPipe) usleep(1000);  // a file grows without telling
    }
    close(inputEnd);
    close(outputEnd);
    return given;
}

std::string ReadAll(int descriptor) {
    std::string content;
    char piece[4096];
    ssize_t count;
    while ((count = read(descriptor, piece, sizeof piece)) > 0) content.append(piece, static_cast<std::size_t>(count));
    return content;
}

}  // namespace

std::vector<std::string> ProgramCommand() {
    std::vector<std::string> command;
    std::istringstream runner(EnvironmentValue("ODECOMPARE_RUNNER"));
    for (std::string word; runner >> word;) command.push_back(word);
    command.push_back(ProgramPath());
    return command;
}

ProcessResult RunProgram(const ProcessSetup& setup) {
    const std::string directory = TemporaryDirectory();
    const std::string inputPath = directory + "/input";
    const std::string outputPath = directory + "/output";
    const std::string errorPath = directory + "/error";
    WriteFile(inputPath, setup.input);

    std::vector<std::string> arguments = ProgramCommand();
    std::string programCopyPath;
    if (!setup.programCopy.empty()) {
        programCopyPath = directory + "/" + setup.programCopy;
        std::filesystem::copy_file(arguments.back(), programCopyPath);
        arguments.back() = programCopyPath;
    }
    const std::string file = arguments.front();
    if (!setup.argumentZero.empty()) arguments.front() = setup.argumentZero;
    std::vector<char*> argv;
    for (std::string& argument : arguments) argv.push_back(argument.data());
    argv.push_back(nullptr);
    std::vector<std::string> environment = ChildEnvironment(setup);
    std::vector<char*> envp;
    for (std::string& entry : environment) envp.push_back(entry.data());
    envp.push_back(nullptr);

    int pipeEnds[2] = {-1, -1};
    const bool answersAfterPrompts = setup.inputKind == InputKind::AnswersAfterPrompts;
    const bool outputPipe = setup.outputKind == OutputKind::PipeWithoutReader ||
                            setup.outputKind == OutputKind::SlowNonBlockingPipe || setup.outputKind == OutputKind::Pipe;
    if (outputPipe && pipe(pipeEnds) != 0) throw std::runtime_error("pipe");
    // No reader from the start: closed here, before the program can write,
    // never after the fork, which a loaded machine may delay past its writes.
    if (setup.outputKind == OutputKind::PipeWithoutReader) close(pipeEnds[0]);
    if (setup.outputKind == OutputKind::SlowNonBlockingPipe) {
        fcntl(pipeEnds[1], F_SETPIPE_SZ, kPipeCapacity);
        MakeNonBlocking(pipeEnds[1]);
    }
    int inputEnds[2] = {-1, -1};
    if (setup.inputKind == InputKind::SlowNonBlockingPipe || answersAfterPrompts) {
        if (pipe(inputEnds) != 0) throw std::runtime_error("pipe");
        MakeNonBlocking(inputEnds[0]);
    }
    // Under a file-size limit the report goes into a pipe: a file would be
    // limited as well.
    int errorEnds[2] = {-1, -1};
    if (setup.fileSizeLimit && pipe(errorEnds) != 0) throw std::runtime_error("pipe");
    signal(SIGPIPE, SIG_IGN);  // input offered to a program that has ended is an error here, not a signal

    const pid_t child = fork();
    if (child == 0) {
        signal(SIGPIPE, SIG_DFL);  // as a shell would start it
        signal(SIGXFSZ, SIG_DFL);
        if (setup.fileSizeLimit) {
            const rlimit limit{*setup.fileSizeLimit, *setup.fileSizeLimit};
            setrlimit(RLIMIT_FSIZE, &limit);
        }
        // Everything is opened before descriptors 0 to 2 change, so that a
        // closed one is not taken again by the next open.
        int input = -1;
        if (setup.inputKind == InputKind::Bytes) input = open(inputPath.c_str(), O_RDONLY);
        if (setup.inputKind == InputKind::Directory) input = open(directory.c_str(), O_RDONLY | O_DIRECTORY);
        if (setup.inputKind == InputKind::SlowNonBlockingPipe || answersAfterPrompts) input = inputEnds[0];
        int output = -1;
        if (setup.outputKind == OutputKind::Captured) output = open(outputPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        if (setup.outputKind == OutputKind::DevFull) output = open("/dev/full", O_WRONLY);
        if (outputPipe) output = pipeEnds[1];
        const int error = setup.fileSizeLimit ? errorEnds[1] : open(errorPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        dup2(error, 2);
        if (input >= 0) dup2(input, 0); else close(0);
        if (output >= 0) dup2(output, 1); else close(1);
        for (int fd = 3; fd < 256; ++fd) close(fd);
        execvpe(file.c_str(), argv.data(), envp.data());
        _exit(127);
    }
    ProcessResult result;
    if (outputPipe) close(pipeEnds[1]);
    if (setup.inputKind == InputKind::SlowNonBlockingPipe || answersAfterPrompts) close(inputEnds[0]);
    const bool outputWatched = answersAfterPrompts && setup.outputKind != OutputKind::Captured;
    if (answersAfterPrompts) {
        // The output file exists once the child has opened it.
        int outputEnd = outputPipe ? pipeEnds[0] : -1;
        for (int tries = 0; outputEnd < 0 && tries < 10000; ++tries) {
            outputEnd = open(outputPath.c_str(), O_RDONLY);
            if (outputEnd < 0) usleep(1000);
        }
        std::string shown;
        long pausedTicks = 0;
        result.answersGiven =
            AnswerAfterPrompts(child, setup, programCopyPath, inputEnds[1], outputEnd, outputPipe, shown, pausedTicks);
        result.cpuMillisecondsWhilePaused = pausedTicks * 1000 / sysconf(_SC_CLK_TCK);
        if (outputWatched) result.output = shown;
        const bool allGiven = result.answersGiven == setup.awaitedPrompts.size();
        if (!allGiven) kill(child, SIGKILL);
    } else if (setup.inputKind == InputKind::SlowNonBlockingPipe || setup.outputKind == OutputKind::SlowNonBlockingPipe) {
        const int outputEnd = setup.outputKind == OutputKind::SlowNonBlockingPipe ? pipeEnds[0] : -1;
        if (!FeedAndDrain(inputEnds[1], setup.input, outputEnd, result.output)) kill(child, SIGKILL);
    }
    if (setup.fileSizeLimit) close(errorEnds[1]);
    int waitStatus = 0;
    waitpid(child, &waitStatus, 0);

    if (setup.outputKind == OutputKind::Captured) result.output = ReadFile(outputPath);
    if (setup.fileSizeLimit) {
        result.error = ReadAll(errorEnds[0]);  // the report fits in the pipe: it has waited there
        close(errorEnds[0]);
    } else {
        result.error = ReadFile(errorPath);
    }
    if (WIFEXITED(waitStatus)) result.status = WEXITSTATUS(waitStatus);
    if (WIFSIGNALED(waitStatus)) result.signal = WTERMSIG(waitStatus);
    unlink(inputPath.c_str());
    unlink(outputPath.c_str());
    unlink(errorPath.c_str());
    if (!programCopyPath.empty()) unlink(programCopyPath.c_str());
    rmdir(directory.c_str());
    return result;
}

std::string ModuleName() {
    const std::string path = ProgramPath();
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

bool WritesCp866Always() { return EnvironmentValue("ODECOMPARE_CONSOLE_CHARSET") == "cp866"; }

bool WritesUtf8Always() { return EnvironmentValue("ODECOMPARE_CONSOLE_CHARSET") == "utf8"; }

std::vector<std::string> Utf8Environment() { return {"LC_ALL=C.UTF-8"}; }

namespace {

// The folder for LOCPATH that holds the locale `name`, made from the
// definition `source` in the character set `charset` by localedef.  Made once
// per build tree: compiled in a directory of its own, then renamed into
// place, so that tests running side by side never see half of it.
std::string MadeLocale(const std::string& name, const std::string& source, const std::string& charset) {
    const std::string target = std::string(ODECOMPARE_TEST_DATA) + "/locale-" + name;
    struct stat status;
    if (stat((target + "/" + name + "/LC_CTYPE").c_str(), &status) == 0) return target;
    const std::string scratch = TemporaryDirectory(ODECOMPARE_TEST_DATA);  // same file system as the target
    // The host's localedef writes the files; in the byte order of the
    // processor that reads them, which is this one (an emulated one too).
    const std::string byteOrder = std::endian::native == std::endian::big ? "--big-endian" : "--little-endian";
    const std::string command = "localedef --no-archive -c " + byteOrder + " -i " + source + " -f " + charset + " " +
                                scratch + "/" + name + " >/dev/null 2>&1";
    // Where localedef failed, or another test has made it first, the scratch
    // copy goes; a test that needs the locale then says it is missing.
    const bool made = std::system(command.c_str()) == 0;
    if (!made || rename(scratch.c_str(), target.c_str()) != 0) {
        std::error_code ignored;
        std::filesystem::remove_all(scratch, ignored);
    }
    return target;
}

}  // namespace

std::vector<std::string> Cp866Environment() {
    if (WritesCp866Always()) return {};
    static const std::string localeDirectory = MadeLocale("ru_RU.IBM866", "ru_RU", "IBM866");
    return {"LOCPATH=" + localeDirectory, "LC_ALL=ru_RU.IBM866"};
}

std::vector<std::string> Latin1Environment() {
    static const std::string localeDirectory = MadeLocale("de_DE.ISO-8859-1", "de_DE", "ISO-8859-1");
    return {"LOCPATH=" + localeDirectory, "LC_ALL=de_DE.ISO-8859-1"};
}

std::string MadeLocalesPath() {
    const std::vector<std::vector<std::string>> locales = {
        {"ru_RU.IBM866", "ru_RU", "IBM866"}, {"de_DE.ISO-8859-1", "de_DE", "ISO-8859-1"}, {"C.NEXTSTEP", "C", "NEXTSTEP"}};
    std::string path;
    for (const std::vector<std::string>& locale : locales) {
        const std::string directory = MadeLocale(locale[0], locale[1], locale[2]);
        struct stat status;
        if (stat((directory + "/" + locale[0] + "/LC_CTYPE").c_str(), &status) != 0) return "";
        path += (path.empty() ? "" : ":") + directory;
    }
    return path;
}

std::vector<std::string> ConsoleEnvironment() {
    return WritesCp866Always() ? std::vector<std::string>{} : Utf8Environment();
}

std::string InConsoleCharset(const std::string& utf8) { return WritesCp866Always() ? Utf8ToCp866(utf8) : utf8; }

std::string MaskAddress(const std::string& report) {
    static const std::regex address(" at [0-9A-F]{8}\\.\r\n");
    return std::regex_replace(report, address, " at ????????.\r\n");
}

std::string Utf8ToCp866(const std::string& text) {
    std::string result;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const unsigned char byte = static_cast<unsigned char>(text[i]);
        if (byte < 0x80) {
            result += static_cast<char>(byte);
            continue;
        }
        const unsigned codePoint = (byte & 0x1F) << 6 | (static_cast<unsigned char>(text[++i]) & 0x3F);
        unsigned char converted = '?';
        if (codePoint >= 0x410 && codePoint <= 0x42F) converted = 0x80 + (codePoint - 0x410);       // А..Я
        else if (codePoint >= 0x430 && codePoint <= 0x43F) converted = 0xA0 + (codePoint - 0x430);  // а..п
        else if (codePoint >= 0x440 && codePoint <= 0x44F) converted = 0xE0 + (codePoint - 0x440);  // р..я
        else if (codePoint == 0x401) converted = 0xF0;                                              // Ё
        else if (codePoint == 0x451) converted = 0xF1;                                              // ё
        result += static_cast<char>(converted);
    }
    return result;
}

}  // namespace end_to_end
