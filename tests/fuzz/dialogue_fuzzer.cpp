// libFuzzer target: arbitrary bytes as the whole standard input of the
// dialogue, run in-process to its end on the in-memory platform.
//
// Beside the sanitizers, every input must satisfy:
//   - the output begins with the first prompt;
//   - the output follows the dialogue's layout: prompts, then a table whose
//     lines are the five header lines, rows "| x |cell    |cell    |cell    |"
//     in the number format, each followed by the separator line, then the
//     repeat question;
//   - the run ends normally (status 0, nothing on standard error, output
//     ending with the repeat question) or with exactly one report of one of
//     the four error kinds with its message, and status 1, the output ending
//     where that error can arise;
//   - no more problems begin than the input has bytes Y for repeat answers;
//   - the same input gives the same bytes when run again, and again when
//     standard output is a terminal and input arrives one byte per read;
//   - when reading past the end of input fails instead of meeting the end,
//     the run is the same up to that read and ends there with its report.
// Output beyond 32 KiB fails as a full disk would, so that any m ends soon.
// A failed property prints what it saw and traps.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "dialogue/main_loop.h"
#include "tests/support/memory_platform.h"

namespace {

// Bounds every run, whatever m is: writes beyond this fail with "Disk full".
constexpr std::size_t kOutputLimit = 32 * 1024;
constexpr std::size_t kLargestWrite = 128;  // the output buffer's size

// The console's texts, as a UTF-8 console shows them.
constexpr std::string_view kEndPointsLine = "Введите граничные точки:";
constexpr std::string_view kInitialValueLine = "Введите начальное значение функции:";
constexpr std::string_view kStepCountLine = "Введите число значений функции на промежутке [a,b]:";
constexpr std::string_view kRepeatQuestion = "Сделать еще проверку (Y/N) ";
constexpr std::string_view kHeader[] = {
    "|-------|--------------------------------------------------|",
    "|       |                         Y                        |",
    "|   X   |----------------|----------------|----------------|",
    "|       |  Метод Эйлера  |  Метод Э.-Коши | Метод Р.-Кутта |",
};
constexpr std::string_view kSeparator = "|-------|----------------|----------------|----------------|";
constexpr std::string_view kLineEnd = "\r\n";

[[noreturn]] void Fail(const std::string& what, const memory_platform::Result& result) {
    std::fprintf(stderr, "property failed: %s\n", what.c_str());
    std::fprintf(stderr, "status %d\n--- stdout (%zu bytes) ---\n", result.status, result.output.size());
    const std::size_t shown = result.output.size() < 4000 ? result.output.size() : 4000;
    if (shown < result.output.size()) std::fprintf(stderr, "[... the last %zu bytes:]\n", shown);
    std::fwrite(result.output.data() + result.output.size() - shown, 1, shown, stderr);
    std::fprintf(stderr, "\n--- stderr ---\n");
    std::fwrite(result.error.data(), 1, result.error.size(), stderr);
    std::fprintf(stderr, "\n--- end ---\n");
    __builtin_trap();
}

// Where the output stops.
enum class End {
    RealPrompt,      // after "a = ", "b = " or "y0 = y(a) = "
    StepPrompt,      // after "m = "
    RowSeparator,    // after the separator that follows a row
    RepeatQuestion,  // after the repeat question
    OtherBoundary,   // after some other complete piece
    Truncated,       // in the middle of a piece
};

struct Mismatch {
    std::string what;
};
struct OutOfOutput {};

// Reads the output; running out of it is OutOfOutput, which the caller turns
// into End::Truncated.
class Cursor {
public:
    explicit Cursor(std::string_view text) : text_(text) {}
    bool AtEnd() const { return position_ == text_.size(); }
    std::size_t Position() const { return position_; }
    char Peek() const {
        if (AtEnd()) throw OutOfOutput{};
        return text_[position_];
    }
    bool Accept(char c) {
        if (Peek() != c) return false;
        ++position_;
        return true;
    }
    void Expect(std::string_view literal, const char* name) {
        for (char c : literal)
            if (!Accept(c)) throw Mismatch{std::string("expected ") + name + " at byte " + std::to_string(position_)};
    }
    bool LooksAt(std::string_view literal) const {
        // True when the rest is literal or a proper prefix of it.
        for (std::size_t i = 0; i < literal.size(); ++i) {
            if (position_ + i == text_.size()) return true;
            if (text_[position_ + i] != literal[i]) return false;
        }
        return true;
    }

private:
    std::string_view text_;
    std::size_t position_ = 0;
};

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// One number as the number format writes it, without the padding: returns
// its text.  `significant` is the digit count of the scientific form;
// `decimals` that of the fixed-point form.
std::string ReadNumber(Cursor& cursor, int decimals, int significant, bool& scientificPositive) {
    const std::size_t start = cursor.Position();
    std::string text;
    auto take = [&] {
        text += cursor.Peek();
        cursor.Accept(cursor.Peek());
    };
    scientificPositive = false;
    if (cursor.Peek() == '+') {
        take();
        cursor.Expect("Inf", "Inf");
        return "+Inf";
    }
    bool negative = false;
    if (cursor.Peek() == '-') {
        take();
        negative = true;
        if (cursor.Peek() == 'I') {
            cursor.Expect("Inf", "Inf");
            return "-Inf";
        }
    }
    if (!IsDigit(cursor.Peek())) throw Mismatch{"a number expected at byte " + std::to_string(start)};
    // Either d.ddd...E+dddd (scientific) or integer digits '.' decimals.
    std::string integer;
    while (IsDigit(cursor.Peek())) {
        integer += cursor.Peek();
        take();
    }
    if (!cursor.Accept('.')) throw Mismatch{"'.' expected at byte " + std::to_string(cursor.Position())};
    text += '.';
    std::string fraction;
    while (IsDigit(cursor.Peek())) {
        fraction += cursor.Peek();
        take();
    }
    if (cursor.Peek() == 'E') {
        take();
        if (integer.size() != 1 || integer[0] == '0' || static_cast<int>(fraction.size()) != significant - 1)
            throw Mismatch{"bad scientific mantissa at byte " + std::to_string(start)};
        if (!cursor.Accept('+')) throw Mismatch{"scientific exponent must be positive at byte " + std::to_string(start)};
        text += '+';
        int exponent = 0;
        for (int i = 0; i < 4; ++i) {
            if (!IsDigit(cursor.Peek())) throw Mismatch{"four exponent digits expected at byte " + std::to_string(start)};
            exponent = exponent * 10 + (cursor.Peek() - '0');
            take();
        }
        // Scientific notation starts at 2^120 (e = 36) and ends with the 80-bit range.
        if (exponent < 36 || exponent > 4933) throw Mismatch{"scientific exponent out of range at byte " + std::to_string(start)};
        scientificPositive = !negative;
        return text;
    }
    if (static_cast<int>(fraction.size()) != decimals)
        throw Mismatch{"wrong number of decimals at byte " + std::to_string(start)};
    if (integer.size() > 1 && integer[0] == '0') throw Mismatch{"leading zero at byte " + std::to_string(start)};
    // Below 2^120 (about 1.33e36), plus one digit for a rounding carry.
    if (integer.size() > 37) throw Mismatch{"fixed-point number too long at byte " + std::to_string(start)};
    return text;
}

// A number right-aligned in `width`: blanks only when it is shorter; the
// blank sign position of a positive scientific number counts as its own.
std::string ReadCell(Cursor& cursor, int width, int decimals) {
    const int significant = width - 8 < 2 ? 2 : (width - 8 > 18 ? 18 : width - 8);
    const std::size_t start = cursor.Position();
    int blanks = 0;
    while (cursor.Peek() == ' ') {
        cursor.Accept(' ');
        ++blanks;
    }
    bool scientificPositive = false;
    std::string text = ReadNumber(cursor, decimals, significant, scientificPositive);
    if (scientificPositive) {
        if (blanks == 0) throw Mismatch{"positive scientific number without its blank at byte " + std::to_string(start)};
        --blanks;
        text = " " + text;
    }
    const int length = static_cast<int>(text.size());
    const int padding = width > length ? width - length : 0;
    if (blanks != padding) throw Mismatch{"wrong padding at byte " + std::to_string(start)};
    return std::string(static_cast<std::size_t>(blanks), ' ') + text;
}

// One row and its line end; the starting row shows y0 in all three columns.
void ReadRow(Cursor& cursor, bool startingRow) {
    cursor.Expect("| ", "row start");
    ReadCell(cursor, 0, 3);
    cursor.Expect(" |", "\" |\" after x");
    std::string cells[3];
    for (auto& cell : cells) {
        cell = ReadCell(cursor, 12, 6);
        cursor.Expect("    |", "\"    |\" after a cell");
    }
    cursor.Expect(kLineEnd, "line end after a row");
    if (startingRow && (cells[0] != cells[1] || cells[1] != cells[2]))
        throw Mismatch{"the starting row shows different y0 values"};
}

// Parses the whole output; returns where it stops and counts the problems begun.
End ParseOutput(std::string_view output, std::size_t& problems) {
    Cursor cursor(output);
    problems = 0;
    End end = End::Truncated;
    auto piece = [&](std::string_view literal, const char* name, End here) {
        cursor.Expect(literal, name);
        end = here;
        return cursor.AtEnd();
    };
    try {
        for (;;) {
            ++problems;
            if (piece(kEndPointsLine, "the first prompt", End::OtherBoundary)) return end;
            if (piece(kLineEnd, "line end", End::OtherBoundary)) return end;
            if (piece("a = ", "\"a = \"", End::RealPrompt)) return end;
            if (piece("b = ", "\"b = \"", End::RealPrompt)) return end;
            if (piece(kInitialValueLine, "the initial value line", End::OtherBoundary)) return end;
            if (piece(kLineEnd, "line end", End::OtherBoundary)) return end;
            if (piece("y0 = y(a) = ", "\"y0 = y(a) = \"", End::RealPrompt)) return end;
            if (piece(kStepCountLine, "the step count line", End::OtherBoundary)) return end;
            if (piece(kLineEnd, "line end", End::OtherBoundary)) return end;
            if (piece("m = ", "\"m = \"", End::StepPrompt)) return end;
            if (cursor.Peek() == '|') {
                for (std::string_view line : kHeader) {
                    if (piece(line, "a header line", End::OtherBoundary)) return end;
                    if (piece(kLineEnd, "line end", End::OtherBoundary)) return end;
                }
                if (piece(kSeparator, "the header's separator", End::OtherBoundary)) return end;
                if (piece(kLineEnd, "line end", End::OtherBoundary)) return end;
                bool startingRow = true;
                while (cursor.LooksAt("| ")) {
                    ReadRow(cursor, startingRow);
                    startingRow = false;
                    end = End::OtherBoundary;
                    if (cursor.AtEnd()) return end;
                    if (piece(kSeparator, "the separator after a row", End::OtherBoundary)) return end;
                    if (piece(kLineEnd, "line end", End::RowSeparator)) return end;
                }
                if (startingRow) throw Mismatch{"a table without its starting row"};
            }
            if (piece(kRepeatQuestion, "the repeat question", End::RepeatQuestion)) return end;
        }
    } catch (const OutOfOutput&) {
        return End::Truncated;
    }
}

const char* EndName(End end) {
    switch (end) {
        case End::RealPrompt: return "after a real's prompt";
        case End::StepPrompt: return "after \"m = \"";
        case End::RowSeparator: return "after a row's separator";
        case End::RepeatQuestion: return "after the repeat question";
        case End::OtherBoundary: return "after another piece";
        case End::Truncated: return "in the middle of a piece";
    }
    return "?";
}

// The report, if `error` is exactly one: its kind and message.
bool ParseReport(const std::string& error, std::string& kind, std::string& message) {
    const std::string_view start = "Exception ";
    const std::string_view module = " in module odecompare at ";
    if (error.compare(0, start.size(), start) != 0) return false;
    const std::size_t kindEnd = error.find(' ', start.size());
    if (kindEnd == std::string::npos) return false;
    kind = error.substr(start.size(), kindEnd - start.size());
    if (error.compare(kindEnd, module.size(), module) != 0) return false;
    std::size_t p = kindEnd + module.size();
    for (int i = 0; i < 8; ++i, ++p) {
        if (p >= error.size()) return false;
        const char c = error[p];
        if (!IsDigit(c) && !(c >= 'A' && c <= 'F')) return false;
    }
    if (error.compare(p, 3, ".\r\n") != 0) return false;
    p += 3;
    const std::string_view tail = ".\r\n\r\n";
    if (error.size() < p + tail.size() || error.compare(error.size() - tail.size(), tail.size(), tail) != 0) return false;
    message = error.substr(p, error.size() - tail.size() - p);
    return message.find_first_of("\r\n") == std::string::npos;
}

// A read that fails in the runs with a failing end of input.
constexpr int kReadErrorCode = 1234;
constexpr std::string_view kReadErrorMessage = "I/O error 1234";

void CheckRun(const std::string& input, const memory_platform::Result& result, bool readMayFail = false) {
    if (result.output.compare(0, kEndPointsLine.size(), kEndPointsLine) != 0)
        Fail("the output does not begin with the first prompt", result);
    End end;
    std::size_t problems = 0;
    try {
        end = ParseOutput(result.output, problems);
    } catch (const Mismatch& mismatch) {
        Fail("the output's layout: " + mismatch.what, result);
    }
    auto require = [&](bool condition, const std::string& what) {
        if (!condition) Fail(what + " (output ends " + EndName(end) + ")", result);
    };

    // Only an answer whose first byte is Y begins another problem.
    std::size_t upperCaseY = 0;
    for (char c : input) upperCaseY += c == 'Y';
    require(problems <= 1 + upperCaseY, std::to_string(problems) + " problems begun, but only " +
                                            std::to_string(upperCaseY) + " bytes Y in the input");

    if (result.status == 0) {
        require(result.error.empty(), "a normal end wrote to standard error");
        require(end == End::RepeatQuestion, "a normal end must follow the repeat question");
        return;
    }
    require(result.status == 1, "exit status " + std::to_string(result.status));
    std::string kind, message;
    require(ParseReport(result.error, kind, message), "standard error is not exactly one report");
    // Near the limit the last write may have failed, also the one that
    // writes the pending output before a report: the output then stops
    // anywhere in the text that was pending.
    const bool nearLimit = result.output.size() + kLargestWrite > kOutputLimit;
    if (kind == "EInOutError" && message == "Invalid numeric input") {
        require(nearLimit || end == End::RealPrompt || end == End::StepPrompt,
                "invalid input reported elsewhere than at a number");
    } else if (kind == "EInOutError" && message == "Disk full") {
        require(nearLimit, "disk full before the output limit");
    } else if (kind == "EOverflow" && message == "Floating point overflow") {
        require(nearLimit || end == End::RealPrompt || end == End::StepPrompt || end == End::RowSeparator,
                "overflow elsewhere than in reading a real, the step or a step of the march");
    } else if (kind == "EZeroDivide" && message == "Floating point division by zero") {
        require(nearLimit || end == End::StepPrompt, "division by zero elsewhere than in the step");
    } else if (kind == "EInvalidOp" && message == "Invalid floating point operation") {
        require(nearLimit || end == End::StepPrompt || end == End::RowSeparator,
                "invalid operation elsewhere than in the step or a step of the march");
    } else if (readMayFail && kind == "EInOutError" && message == kReadErrorMessage) {
        require(nearLimit || end == End::RealPrompt || end == End::StepPrompt || end == End::RepeatQuestion,
                "a failed read reported elsewhere than at a read");
    } else {
        require(false, "unexpected report " + kind + ": " + message);
    }
}

bool SameRun(const memory_platform::Result& x, const memory_platform::Result& y) {
    return x.output == y.output && x.error == y.error && x.status == y.status;
}

bool HitOutputLimit(const memory_platform::Result& result) {
    return result.error.find("Disk full") != std::string::npos;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    // The console's texts in UTF-8, whatever the machine's locale.
    setenv("LC_ALL", "C.UTF-8", 1);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    memory_platform::Setup setup;
    setup.input.assign(reinterpret_cast<const char*>(data), size);
    setup.outputLimit = kOutputLimit;

    const memory_platform::Result first = memory_platform::Run(setup, RunProgram);
    CheckRun(setup.input, first);
    const memory_platform::Result second = memory_platform::Run(setup, RunProgram);
    if (!SameRun(first, second)) Fail("a second run of the same input differs", second);

    // A terminal, and input trickling in: the same bytes, unless the output
    // limit cut either run (the cut then falls at another write).
    setup.outputKind = platform::OutputKind::CharacterDevice;
    setup.readChunk = 1;
    const memory_platform::Result terminal = memory_platform::Run(setup, RunProgram);
    CheckRun(setup.input, terminal);
    if (!HitOutputLimit(first) && !HitOutputLimit(terminal) && !SameRun(first, terminal))
        Fail("the run on a terminal with one-byte reads differs from the run into a file", terminal);

    // Reading past the end fails instead: the run is the same until it
    // reads past the end, then it stops there with the read's report.
    setup.outputKind = platform::OutputKind::Other;
    setup.readChunk = 4096;
    setup.readErrorCode = kReadErrorCode;
    const memory_platform::Result failedRead = memory_platform::Run(setup, RunProgram);
    CheckRun(setup.input, failedRead, true);
    const bool stoppedAtTheRead = failedRead.error.find(kReadErrorMessage) != std::string::npos &&
                                  first.output.compare(0, failedRead.output.size(), failedRead.output) == 0;
    if (!SameRun(first, failedRead) && !stoppedAtTheRead && !HitOutputLimit(first))
        Fail("a failing read past the end changes the run before that read", failedRead);
    return 0;
}
