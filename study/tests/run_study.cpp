#include "study/tests/run_study.h"

#include <dirent.h>
#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>

extern char** environ;

namespace study_test {
namespace {

// An empty TMPDIR counts as unset; taken literally it would put the directories in the root.
std::string TemporaryParent() {
    const char* directory = std::getenv("TMPDIR");
    return directory != nullptr && *directory != '\0' ? directory : "/tmp";
}

// Without a '=' find gives npos, and the whole entry is the name.
std::string NameOf(const std::string& entry) { return entry.substr(0, entry.find('=')); }

// LOCPATH belongs here too: it decides where locales are looked up, so an inherited one could
// change a run.
bool IsLocaleVariable(const std::string& name) {
    return name == "LANG" || name == "LANGUAGE" || name == "LOCPATH" || name.rfind("LC_", 0) == 0;
}

// Children go first because rmdir removes empty directories only. Failures are passed over, so a
// tree may be left in part.
void RemoveTree(const std::string& path) {
    if (DIR* directory = opendir(path.c_str())) {
        while (const dirent* entry = readdir(directory)) {
            const std::string name = entry->d_name;
            // Following these two would recurse without end or climb into the parent.
            if (name == "." || name == "..") continue;
            const std::string inner = path + "/" + name;
            struct stat status {};
            // lstat does not follow links, so a link to a directory is unlinked and the directory
            // it points to keeps its contents.
            if (lstat(inner.c_str(), &status) == 0 && S_ISDIR(status.st_mode)) RemoveTree(inner);
            else unlink(inner.c_str());
        }
        closedir(directory);
    }
    rmdir(path.c_str());
}

}  // namespace

std::string OdecomparePath() { return ODECOMPARE_PROGRAM_PATH; }

TerminalRun RunOnTerminal(const std::vector<std::string>& arguments, const std::string& path, int columns, int rows) {
    TerminalRun run;
    std::vector<std::string> words = {STUDY_PROGRAM_PATH, "--program", OdecomparePath()};
    words.insert(words.end(), arguments.begin(), arguments.end());
    int master = -1;
    winsize size{};
    size.ws_col = static_cast<unsigned short>(columns);
    size.ws_row = static_cast<unsigned short>(rows);
    termios settings{};
    cfmakeraw(&settings);
    std::vector<std::string> environment = ChildEnvironment({"PATH=" + path});
    const pid_t child = forkpty(&master, nullptr, &settings, &size);
    if (child < 0) return run;
    if (child == 0) {
        std::vector<char*> argv = ExecList(words);
        std::vector<char*> envp = ExecList(environment);
        execve(argv[0], argv.data(), envp.data());
        _exit(127);
    }
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (std::chrono::steady_clock::now() < deadline) {
        pollfd descriptor{master, POLLIN, 0};
        if (poll(&descriptor, 1, 1000) <= 0) continue;
        char buffer[4096];
        const ssize_t count = read(master, buffer, sizeof buffer);
        if (count <= 0) break;  // EIO once the study and gnuplot have closed the terminal
        run.shown.append(buffer, static_cast<std::size_t>(count));
    }
    int status = 0;
    waitpid(child, &status, 0);
    close(master);
    if (WIFEXITED(status)) run.status = WEXITSTATUS(status);
    return run;
}

StudyRun RunStudyProgram(const std::vector<std::string>& arguments, const std::vector<std::string>& environment,
                         const OutputTo& output) {
    std::vector<std::string> words = {STUDY_PROGRAM_PATH};
    words.insert(words.end(), arguments.begin(), arguments.end());
    return RunProcess(words, environment, output);
}

StudyRun RunProcess(std::vector<std::string> words, const std::vector<std::string>& environment,
                    const OutputTo& output) {
    ScratchDirectory scratch;
    const std::string outputPath = output.kind == OutputTo::File ? output.path : scratch.Path() + "/output";
    const std::string errorPath = scratch.Path() + "/error";
    std::vector<char*> argv = ExecList(words);
    std::vector<std::string> entries = ChildEnvironment(environment);
    std::vector<char*> envp = ExecList(entries);

    const auto started = std::chrono::steady_clock::now();
    const pid_t child = fork();
    if (child == 0) {
        const int input = open("/dev/null", O_RDONLY);
        const int out = open(outputPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        const int error = open(errorPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        dup2(input, 0);
        dup2(out, 1);
        dup2(error, 2);
        for (int fd = 3; fd < 256; ++fd) close(fd);
        if (output.kind == OutputTo::Closed) close(1);
        execve(argv[0], argv.data(), envp.data());
        _exit(127);
    }
    int waitStatus = 0;
    rusage usage{};
    wait4(child, &waitStatus, 0, &usage);
    StudyRun run;
    run.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    run.peakKilobytes = usage.ru_maxrss;
    if (output.kind == OutputTo::Captured) run.output = ReadFile(outputPath);
    run.error = ReadFile(errorPath);
    if (WIFEXITED(waitStatus)) run.status = WEXITSTATUS(waitStatus);
    if (WIFSIGNALED(waitStatus)) run.signal = WTERMSIG(waitStatus);
    return run;
}

// Inherited locale variables are dropped, and so is any variable the caller sets anew. Given
// {"PATH=/x"}, the child gets the other inherited variables, LC_ALL=C.UTF-8 and PATH=/x.
std::vector<std::string> ChildEnvironment(const std::vector<std::string>& environment) {
    std::vector<std::string> entries;
    bool localeGiven = false;
    for (const std::string& added : environment) localeGiven = localeGiven || IsLocaleVariable(NameOf(added));
    for (char** entry = environ; *entry != nullptr; ++entry) {
        const std::string name = NameOf(*entry);
        bool replaced = IsLocaleVariable(name);
        for (const std::string& added : environment) replaced = replaced || NameOf(added) == name;
        if (!replaced) entries.push_back(*entry);
    }
    // LC_ALL overrides LANG and the LC_ variables, so adding it beside the caller's own locale
    // would defeat that choice.
    if (!localeGiven) entries.push_back("LC_ALL=C.UTF-8");
    entries.insert(entries.end(), environment.begin(), environment.end());
    return entries;
}

// An empty locale variable counts as unset, which leaves the choice to LANG.
std::vector<std::string> LangEnvironment(const std::string& lang) {
    std::vector<std::string> environment = {"LANG=" + lang, "LC_ALL=", "LANGUAGE="};
    for (const char* category : {"LC_CTYPE", "LC_MESSAGES", "LC_NUMERIC", "LC_COLLATE", "LC_TIME", "LC_MONETARY"}) {
        environment.push_back(std::string(category) + "=");
    }
    return environment;
}

std::vector<std::string> RussianLocalePath() {
    // Compiled in a directory of its own, then renamed into place, so that
    // tests running side by side never see half of it.
    static const std::string directory = [] {
        // The initializer runs once in a process. The target outlives it, so a later process finds
        // both locales and returns early.
        const std::string target = std::string(STUDY_TEST_DATA) + "/locale-ru";
        struct stat status {};
        const auto complete = [&target, &status] {
            return stat((target + "/ru_RU.UTF-8/LC_CTYPE").c_str(), &status) == 0 &&
                   stat((target + "/ru_RU.IBM866/LC_CTYPE").c_str(), &status) == 0;
        };
        if (complete()) return target;
        std::string scratch = target + ".XXXXXX";
        // The scratch directory lies beside the target because rename cannot cross file systems.
        if (mkdtemp(scratch.data()) == nullptr) return std::string();
        for (const char* charset : {"UTF-8", "IBM866"}) {
            // The exit status is not looked at; complete() judges by the files instead.
            RunProcess({"/usr/bin/localedef", "--no-archive", "-c", "-i", "ru_RU", "-f", charset,
                        scratch + "/ru_RU." + charset});
        }
        // The rename fails if another process has already put its full directory there. This copy
        // is then removed and the other one used.
        if (rename(scratch.c_str(), target.c_str()) != 0) RemoveTree(scratch);
        return complete() ? target : std::string();
    }();
    if (directory.empty()) return {};
    return {"LOCPATH=" + directory};
}

std::vector<char*> ExecList(std::vector<std::string>& strings) {
    std::vector<char*> list;
    for (std::string& text : strings) list.push_back(text.data());
    list.push_back(nullptr);
    return list;
}

void WriteScript(const std::string& path, const std::string& text) {
    {
        // The inner block closes the file, since Linux refuses to execute one still open for
        // writing.
        std::ofstream script(path, std::ios::binary);
        script << text;
    }
    chmod(path.c_str(), 0755);
}

ScratchDirectory::ScratchDirectory() {
    std::string pattern = TemporaryParent() + "/odecompare-study-test-XXXXXX";
    if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
    path_ = pattern;
}

ScratchDirectory::~ScratchDirectory() { RemoveTree(path_); }

std::vector<std::string> ScratchDirectory::Entries() const { return DirectoryEntries(path_); }

// The names come in readdir's order, which is unspecified. A directory that cannot be opened looks
// like an empty one.
std::vector<std::string> DirectoryEntries(const std::string& path) {
    std::vector<std::string> names;
    if (DIR* directory = opendir(path.c_str())) {
        while (const dirent* entry = readdir(directory)) {
            const std::string name = entry->d_name;
            if (name != "." && name != "..") names.push_back(name);
        }
        closedir(directory);
    }
    return names;
}

// A file that cannot be opened gives an empty string, the same as an empty file.
std::string ReadFile(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    std::ostringstream content;
    content << file.rdbuf();
    return content.str();
}

// A final newline adds no empty line, but empty lines within the text are kept: "a\r\n\nb" gives
// "a", "" and "b".
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        std::string line = text.substr(start, end - start);
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines.push_back(line);
        start = end + 1;
    }
    return lines;
}

std::size_t Utf8Width(const std::string& text) {
    std::size_t width = 0;
    // Bytes of the form 10xxxxxx continue a character and are not counted, so the two bytes of "×"
    // add 1.
    for (const char byte : text) width += (static_cast<unsigned char>(byte) & 0xC0) != 0x80;
    return width;
}

std::vector<TextPicture> PicturesAtTheEnd(const std::vector<std::string>& lines, std::size_t pageLines,
                                          std::size_t count) {
    std::vector<TextPicture> pictures;
    // Too few lines give no pictures, and the iterators below never start before the first line.
    if (lines.size() < pageLines * count) return pictures;
    for (std::size_t page = 0; page < count; ++page) {
        TextPicture picture;
        // Pages are counted back from the end: with 32 lines and two pages they start 64 and 32
        // lines before it.
        const auto first = lines.end() - static_cast<std::ptrdiff_t>(pageLines * (count - page));
        picture.lines.assign(first, first + static_cast<std::ptrdiff_t>(pageLines));
        std::vector<std::size_t> borders;
        for (std::size_t index = 0; index < picture.lines.size(); ++index) {
            if (picture.lines[index].find("+-----") != std::string::npos) borders.push_back(index);
        }
        // The rows lie strictly between the first and last border, so a page with fewer than two
        // borders has none.
        for (std::size_t index = borders.empty() ? 0 : borders.front() + 1; !borders.empty() && index < borders.back();
             ++index) {
            const std::string& line = picture.lines[index];
            // The outermost bars are the frame's sides; axis labels left of it are cut off, while
            // a bar within the data stays.
            const std::size_t left = line.find('|'), right = line.rfind('|');
            if (left == std::string::npos || right == left) continue;
            picture.rows.push_back(line.substr(left + 1, right - left - 1));
            picture.inside += picture.rows.back();
        }
        pictures.push_back(picture);
    }
    return pictures;
}

std::size_t CountOf(const std::string& text, char mark) {
    std::size_t count = 0;
    for (const char byte : text) count += byte == mark;
    return count;
}

bool GnuplotAvailable() {
    const char* path = std::getenv("PATH");
    std::istringstream directories(path != nullptr ? path : "");
    std::string directory;
    while (std::getline(directories, directory, ':')) {
        // An empty PATH entry, which means the current directory, is skipped.
        if (!directory.empty() && access((directory + "/gnuplot").c_str(), X_OK) == 0) return true;
    }
    return false;
}

bool InContinuousIntegration() {
    const char* value = std::getenv("CI");
    return value != nullptr && *value != '\0';
}

}  // namespace study_test
