// What only a Windows build shows, run under Wine: standard handles that a
// Windows parent may give (never opened, null, no file at all, a file that
// refuses writes, a pipe whose writer has gone), the report's module name
// in the OEM code page from a long path, and the report's address inside the
// module's code.
//
// Wine gives a program started from Linux handles of its own for all three
// streams, so the handles come from a small Windows launcher
// (tests/windows/start_with_handles.cpp, built with mingw-w64), named by
// ODECOMPARE_WINDOWS_LAUNCHER.  Every test here is skipped for a build that is
// not a Windows one.
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <ostream>
#include <regex>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/end_to_end/process.h"
#include "tests/end_to_end/texts.h"

namespace end_to_end {
namespace {

std::string Value(const char* name) {
    const char* value = std::getenv(name);
    return value == nullptr ? "" : value;
}

// Sets an environment variable for the life of the object, then restores it.
class ScopedVariable {
public:
    ScopedVariable(const char* name, const std::string& value) : name_(name), old_(std::getenv(name) != nullptr) {
        if (old_) oldValue_ = std::getenv(name);
        setenv(name, value.c_str(), 1);
    }
    ~ScopedVariable() {
        if (old_) setenv(name_, oldValue_.c_str(), 1); else unsetenv(name_);
    }

private:
    const char* name_;
    bool old_;
    std::string oldValue_;
};

std::string Report(const std::string& module, const std::string& message) {
    return "Exception EInOutError in module " + module + " at ????????.\r\n" + message + "\r\n\r\n";
}

// A Windows path of a Linux one: Wine's drive Z: is the root.
std::string WindowsPath(const std::string& path) { return "Z:" + path; }

std::string MadeDirectory() {
    std::string pattern = (std::filesystem::temp_directory_path() / "odecompare-windows-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) return "";
    return pattern;
}

const std::string kOneStepAnswers = "0\n1\n1\n1\n";
// a = 0, b = 1, y0 = 1, m = 1 (k1 = 0, k2 = 0.5, k3 = 0.625, k4 = 1.625),
// then the end of input at the repeat question: a normal end.
const std::string kOneStep = kAllPrompts + kHeader + Row("0.000", "1.000000", "1.000000", "1.000000") +
                             Row("1.000", "1.000000", "1.500000", "1.645833") + kRepeatQuestion;

struct HandleCase {
    const char* name;
    const char* input;
    const char* output;  // "readonly" (output or error): a file opened for reading only
    const char* error;
    std::string answers;
    std::string written;  // UTF-8; unused when the output is not this test's
    const char* message;  // the report's; nullptr: no report reaches the test
    int status;
};

void PrintTo(const HandleCase& handles, std::ostream* out) { *out << handles.name; }

class StandardHandles : public testing::TestWithParam<HandleCase> {};

TEST_P(StandardHandles, AreTakenAsWindowsGivesThem) {
    if (!WritesCp866Always()) GTEST_SKIP() << "not a Windows build";
    const std::string launcher = Value("ODECOMPARE_WINDOWS_LAUNCHER");
    ASSERT_FALSE(launcher.empty()) << "ODECOMPARE_WINDOWS_LAUNCHER names no launcher (tests/windows/)";
    const HandleCase& handles = GetParam();
    const std::string directory = MadeDirectory();
    ASSERT_FALSE(directory.empty());
    const std::string readOnly = directory + "/read-only";
    std::ofstream(readOnly) << "kept\n";
    auto mode = [&](const char* given) {
        return std::string(given) == "readonly" ? "readonly:" + WindowsPath(readOnly) : std::string(given);
    };
    const std::string module = ModuleName();
    ProcessResult result;
    {
        const ScopedVariable runner("ODECOMPARE_RUNNER", Value("ODECOMPARE_RUNNER") + " " + launcher + " " +
                                                             mode(handles.input) + " " + mode(handles.output) +
                                                             " " + mode(handles.error));
        const ScopedVariable program("ODECOMPARE_PROGRAM", WindowsPath(Value("ODECOMPARE_PROGRAM")));
        ProcessSetup setup;
        setup.input = handles.answers;
        setup.environment = ConsoleEnvironment();
        result = RunProgram(setup);
    }
    if (std::string(handles.output) == "inherit") {
        EXPECT_EQ(result.output, InConsoleCharset(handles.written));
    }
    if (std::string(handles.output) == "readonly" || std::string(handles.error) == "readonly") {
        std::ifstream file(readOnly);
        EXPECT_EQ(std::string(std::istreambuf_iterator<char>(file), {}), "kept\n");
    }
    if (std::string(handles.error) == "inherit") {
        EXPECT_EQ(MaskAddress(result.error), handles.message == nullptr ? "" : Report(module, handles.message));
    }
    EXPECT_EQ(result.status, handles.status);
    std::filesystem::remove_all(directory);
}

INSTANTIATE_TEST_SUITE_P(
    Windows, StandardHandles,
    testing::Values(
        HandleCase{"InputNeverOpened", "none", "inherit", "inherit", kOneStepAnswers, kFirstLines, "I/O error 104.", 1},
        HandleCase{"InputNullHandle", "null", "inherit", "inherit", kOneStepAnswers, kFirstLines, "I/O error 104.", 1},
        // The end of a pipe is its writer's going (ERROR_BROKEN_PIPE): the
        // end of input, met by the repeat question.
        HandleCase{"InputPipeWhoseWriterHasGone", "pipe", "inherit", "inherit", kOneStepAnswers, kOneStep, nullptr,
                   0},
        HandleCase{"OutputNeverOpened", "inherit", "none", "inherit", kOneStepAnswers, "", "I/O error 105.", 1},
        HandleCase{"OutputNullHandle", "inherit", "null", "inherit", kOneStepAnswers, "", "I/O error 105.", 1},
        // Windows gives the program the event, which is no file; Wine gives a
        // null handle in its place.
        HandleCase{"OutputNoFile", "inherit", "event", "inherit", kOneStepAnswers, "", "I/O error 105.", 1},
        // A character device, as a console is: written statement by statement.
        HandleCase{"OutputNulDevice", "inherit", "nul", "inherit", kOneStepAnswers, "", nullptr, 0},
        HandleCase{"OutputRefusesWrites", "inherit", "readonly", "inherit", kOneStepAnswers, "",
                   "File access denied.", 1},
        // The report is lost, the status is not.
        HandleCase{"ErrorNeverOpened", "inherit", "inherit", "none", "abc\n", kFirstLines, nullptr, 1},
        HandleCase{"ErrorNullHandle", "inherit", "inherit", "null", "abc\n", kFirstLines, nullptr, 1},
        HandleCase{"ErrorRefusesWrites", "inherit", "inherit", "readonly", "abc\n", kFirstLines, nullptr, 1}),
    [](const testing::TestParamInfo<HandleCase>& info) { return std::string(info.param.name); });

// The report names the module as Windows does, in the ANSI code page,
// converted to the OEM one; a path longer than MAX_PATH (260) is not cut.
TEST(WindowsModule, ReportNamesTheFileFromALongPathInTheOemCodePage) {
    if (!WritesCp866Always()) GTEST_SKIP() << "not a Windows build";
    const std::string directory = MadeDirectory();
    ASSERT_FALSE(directory.empty());
    std::filesystem::path folder = directory;
    for (int level = 0; level < 3; ++level) folder /= std::string(100, 'a' + level);
    std::filesystem::create_directories(folder);
    const std::string name = "решение.exe";
    const std::filesystem::path copy = folder / name;
    std::filesystem::copy_file(Value("ODECOMPARE_PROGRAM"), copy);
    ASSERT_GT(WindowsPath(copy.string()).size(), 260u);
    ProcessResult result;
    {
        const ScopedVariable program("ODECOMPARE_PROGRAM", copy.string());
        ProcessSetup setup;
        setup.input = "abc\n";
        setup.environment = ConsoleEnvironment();
        result = RunProgram(setup);
    }
    EXPECT_EQ(MaskAddress(result.error), Report(Utf8ToCp866(name), "Invalid numeric input."));
    EXPECT_EQ(result.status, 1);
    std::filesystem::remove_all(directory);
}

// The PE file's code: BaseOfCode and SizeOfCode of its optional header,
// relative to the load address, as the report's address is.
std::optional<std::pair<std::uint32_t, std::uint32_t>> CodeRange(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    const std::string image((std::istreambuf_iterator<char>(file)), {});
    auto word = [&](std::size_t at) -> std::uint32_t {
        if (at + 4 > image.size()) return 0;
        std::uint32_t value = 0;
        for (int i = 3; i >= 0; --i) value = value << 8 | static_cast<unsigned char>(image[at + i]);
        return value;
    };
    const std::uint32_t header = word(0x3C);
    if (image.compare(header, 4, std::string("PE\0\0", 4)) != 0) return std::nullopt;
    const std::size_t optional = header + 4 + 20;
    return std::make_pair(word(optional + 20), word(optional + 4));
}

TEST(WindowsModule, ReportedAddressLiesInTheModulesCode) {
    if (!WritesCp866Always()) GTEST_SKIP() << "not a Windows build";
    const auto code = CodeRange(Value("ODECOMPARE_PROGRAM"));
    ASSERT_TRUE(code.has_value()) << "not a PE file";
    const auto [base, size] = *code;
    ASSERT_GT(size, 0u);
    for (const std::string answers : {"abc\n", "0\n1\n1\nx\n", "0\n1\n1\n0\nN\n"}) {
        ProcessSetup setup;
        setup.input = answers;
        setup.environment = ConsoleEnvironment();
        const ProcessResult result = RunProgram(setup);
        std::smatch match;
        ASSERT_TRUE(std::regex_search(result.error, match, std::regex(" at ([0-9A-F]{8})\\.\r\n"))) << result.error;
        const auto address = static_cast<std::uint32_t>(std::stoul(match[1].str(), nullptr, 16));
        EXPECT_GE(address, base) << answers;
        EXPECT_LT(address, base + size) << answers;
    }
}

}  // namespace
}  // namespace end_to_end
