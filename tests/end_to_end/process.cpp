#include "tests/end_to_end/process.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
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
    std::vector<char*> argv;
    for (std::string& argument : arguments) argv.push_back(argument.data());
    argv.push_back(nullptr);
    std::vector<std::string> environment = ChildEnvironment(setup);
    std::vector<char*> envp;
    for (std::string& entry : environment) envp.push_back(entry.data());
    envp.push_back(nullptr);

    int pipeEnds[2] = {-1, -1};
    if (setup.outputKind == OutputKind::PipeWithoutReader && pipe(pipeEnds) != 0) throw std::runtime_error("pipe");

    const pid_t child = fork();
    if (child == 0) {
        signal(SIGPIPE, SIG_DFL);  // as a shell would start it
        // Everything is opened before descriptors 0 to 2 change, so that a
        // closed one is not taken again by the next open.
        int input = -1;
        if (setup.inputKind == InputKind::Bytes) input = open(inputPath.c_str(), O_RDONLY);
        if (setup.inputKind == InputKind::Directory) input = open(directory.c_str(), O_RDONLY | O_DIRECTORY);
        int output = -1;
        if (setup.outputKind == OutputKind::Captured) output = open(outputPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        if (setup.outputKind == OutputKind::DevFull) output = open("/dev/full", O_WRONLY);
        if (setup.outputKind == OutputKind::PipeWithoutReader) {
            close(pipeEnds[0]);
            output = pipeEnds[1];
        }
        const int error = open(errorPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        dup2(error, 2);
        if (input >= 0) dup2(input, 0); else close(0);
        if (output >= 0) dup2(output, 1); else close(1);
        for (int fd = 3; fd < 256; ++fd) close(fd);
        execvpe(argv[0], argv.data(), envp.data());
        _exit(127);
    }
    if (setup.outputKind == OutputKind::PipeWithoutReader) {
        close(pipeEnds[0]);  // the reader is gone before the first write
        close(pipeEnds[1]);
    }
    int waitStatus = 0;
    waitpid(child, &waitStatus, 0);

    ProcessResult result;
    result.output = ReadFile(outputPath);
    result.error = ReadFile(errorPath);
    if (WIFEXITED(waitStatus)) result.status = WEXITSTATUS(waitStatus);
    if (WIFSIGNALED(waitStatus)) result.signal = WTERMSIG(waitStatus);
    unlink(inputPath.c_str());
    unlink(outputPath.c_str());
    unlink(errorPath.c_str());
    rmdir(directory.c_str());
    return result;
}

std::string ModuleName() {
    const std::string path = ProgramPath();
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

bool WritesCp866Always() { return EnvironmentValue("ODECOMPARE_CONSOLE_CHARSET") == "cp866"; }

std::vector<std::string> Utf8Environment() { return {"LC_ALL=C.UTF-8"}; }

std::vector<std::string> Cp866Environment() {
    if (WritesCp866Always()) return {};
    // Made once per build tree: compiled in a directory of its own, then
    // renamed into place, so that tests running side by side never see half
    // of it.
    static const std::string localeDirectory = [] {
        const std::string target = std::string(ODECOMPARE_TEST_DATA) + "/locale-ibm866";
        struct stat status;
        if (stat((target + "/ru_RU.IBM866/LC_CTYPE").c_str(), &status) == 0) return target;
        const std::string scratch = TemporaryDirectory(ODECOMPARE_TEST_DATA);  // same file system as the target
        const std::string command =
            "localedef --no-archive -c -i ru_RU -f IBM866 " + scratch + "/ru_RU.IBM866 >/dev/null 2>&1";
        std::system(command.c_str());
        if (rename(scratch.c_str(), target.c_str()) != 0) {
            std::system(("rm -rf " + scratch).c_str());
        }
        return target;
    }();
    return {"LOCPATH=" + localeDirectory, "LC_ALL=ru_RU.IBM866"};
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
