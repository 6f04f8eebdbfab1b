// The report's address tells the failing read or write statement, or the
// failing operation of the march: failures provoked at different statements
// or operations report different addresses, and the same statement or
// operation reached again, in a later step or a second problem, reports the
// same one.
//
// Reads fail by an invalid answer, or by an answer beyond the 80-bit range,
// which is reported at its read statement too.  Writes fail at a file-size
// limit (Linux only): standard output is then a file, written in 128-byte
// blocks and at every prompt, so the write that reaches the limit is made by
// the statement that filled the block or flushed the prompt, and the file
// keeps exactly the bytes below the limit.  The writes of a dialogue are
// worked out from its statements by these rules; for each statement that
// makes a write, in each of two problems, the limit is set where its first
// write begins.
#include <algorithm>
#include <map>
#include <optional>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/end_to_end/process.h"
#include "tests/end_to_end/texts.h"

namespace end_to_end {
namespace {

struct StatementCase {
    std::string name;
    std::string statement;  // cases of one statement must agree, of different ones differ
    std::string input;
    std::string output;     // UTF-8: all that the run writes (cut at the limit)
    std::optional<unsigned long> fileSizeLimit;  // none: a read fails
    std::string message;
    std::string kind = "EInOutError";
};

// a = 0, b = 1, y0 = 1, m = 1, then the repeat question (worked by hand:
// k1 = 0, k2 = 0.5, k3 = 0.625, k4 = 1.625).
const std::string kOneStepAnswers = "0\n1\n1\n1\n";
const std::string kOneStep = kAllPrompts + kHeader + Row("0.000", "1.000000", "1.000000", "1.000000") +
                             Row("1.000", "1.000000", "1.500000", "1.645833") + kRepeatQuestion;
const std::string kThroughB = kFirstLines + "b = ";
const std::string kThroughY0 = kThroughB + kInitialValueLine + "y0 = y(a) = ";

std::vector<StatementCase> ReadFailures() {
    const std::string invalid = "Invalid numeric input.";
    const std::string overflow = "Floating point overflow.";
    return {
        {"InvalidA", "read a", "abc\n", kFirstLines, std::nullopt, invalid},
        {"InvalidB", "read b", "0\nabc\n", kThroughB, std::nullopt, invalid},
        {"InvalidY0", "read y0", "0\n1\nabc\n", kThroughY0, std::nullopt, invalid},
        {"InvalidM", "read m", "0\n1\n1\n2.5\n", kAllPrompts, std::nullopt, invalid},
        {"InvalidAInSecondProblem", "read a", kOneStepAnswers + "Y\nabc\n", kOneStep + kFirstLines, std::nullopt,
         invalid},
        {"InvalidMInSecondProblem", "read m", kOneStepAnswers + "Y\n0\n1\n1\nx\n", kOneStep + kAllPrompts,
         std::nullopt, invalid},
        // 10^4933 and 2 * 10^4932 are beyond the largest finite value, 1.19 * 10^4932.
        {"ABeyondTheRange", "read a", "1e4933\n", kFirstLines, std::nullopt, overflow, "EOverflow"},
        {"BBeyondTheRange", "read b", "0\n-2e4932 1\n", kThroughB, std::nullopt, overflow, "EOverflow"},
        {"Y0BeyondTheRange", "read y0", "0\n1\n1e4933\n", kThroughY0, std::nullopt, overflow, "EOverflow"},
        {"BBeyondTheRangeInSecondProblem", "read b", kOneStepAnswers + "Y\n0\n2e4932\n", kOneStep + kThroughB,
         std::nullopt, overflow, "EOverflow"},
    };
}

// A write statement of the dialogue: its text, and whether it flushes the
// buffer (a prompt) or leaves it to fill.
struct Statement {
    std::string name;
    std::string text;
    bool flushes;
};

// One problem of a = 0, b = 1, y0 = 0 and m = 20: every header line, the 21
// rows and their separators, the repeat question.
std::vector<Statement> ZeroProblemStatements() {
    std::vector<Statement> statements = {
        {"end points line", kEndPointsLine, false},   {"prompt a", "a = ", true},
        {"prompt b", "b = ", true},                   {"initial value line", kInitialValueLine, false},
        {"prompt y0", "y0 = y(a) = ", true},          {"step count line", kStepCountLine, false},
        {"prompt m", "m = ", true},
    };
    const std::string table = ZeroTable(20);
    std::size_t position = 0;
    for (int line = 1; position < table.size(); ++line) {
        const std::size_t end = table.find("\r\n", position) + 2;
        // append, not "text" + string: g++ 12 warns falsely of an overlap in that on 32-bit ARM.
        const std::string name =
            line <= 5 ? std::string("header line ").append(std::to_string(line)) : line % 2 == 0 ? "row" : "separator";
        statements.push_back({name, table.substr(position, end - position), false});
        position = end;
    }
    statements.push_back({"repeat question", kRepeatQuestion, true});
    return statements;
}

std::vector<StatementCase> WriteFailures() {
    const std::string problem = "0\n1\n0\n20\n";
    const std::string input = problem + "Y\n" + problem + "N\n";
    std::string output;
    std::vector<StatementCase> cases;
    std::set<std::string> reached;  // statement and problem
    std::size_t written = 0;
    std::size_t buffered = 0;
    const auto write = [&](const std::string& statement, int problemNumber) {
        const std::string suffix = problemNumber == 1 ? "" : " in the second problem";
        if (reached.insert(statement + suffix).second)
            cases.push_back({statement + suffix, statement, input, "", written, "I/O error 27."});
    };
    for (int problemNumber = 1; problemNumber <= 2; ++problemNumber) {
        for (const Statement& statement : ZeroProblemStatements()) {
            output += statement.text;
            std::size_t size = statement.text.size();
            while (buffered + size >= 128) {  // fills the block: 128 bytes are written
                write(statement.name, problemNumber);
                size -= 128 - buffered;
                written += 128;
                buffered = 0;
            }
            buffered += size;
            if (statement.flushes && buffered > 0) {
                write(statement.name, problemNumber);
                written += buffered;
                buffered = 0;
            }
        }
    }
    for (StatementCase& c : cases) c.output = output.substr(0, *c.fileSizeLimit);
    return cases;
}

std::string Address(const std::string& report) {
    static const std::regex address("^Exception [A-Za-z]+ in module .* at ([0-9A-F]{8})\\.\r\n");
    std::smatch match;
    return std::regex_search(report, match, address) ? match[1].str() : std::string();
}

// The addresses each statement or operation reported, and the statements or
// operations each address was reported for.
struct AddressBook {
    std::map<std::string, std::set<std::string>> addressesOf;
    std::map<std::string, std::set<std::string>> namesAt;
};

void Record(AddressBook& book, const std::string& name, const std::string& report) {
    const std::string address = Address(report);
    if (address.empty()) return;
    book.addressesOf[name].insert(address);
    book.namesAt[address].insert(name);
}

// One address for each, and a different one for each other.
void ExpectOneToOne(const AddressBook& book) {
    for (const auto& [name, addresses] : book.addressesOf)
        EXPECT_EQ(addresses.size(), 1u) << name << " reports " << addresses.size() << " addresses";
    for (const auto& [address, names] : book.namesAt) {
        std::string list;
        for (const std::string& name : names) list += " [" + name + "]";
        EXPECT_EQ(names.size(), 1u) << "one address " << address << " for" << list;
    }
}

TEST(StatementAddress, EachStatementReportsAnAddressOfItsOwn) {
    const bool windows = WritesCp866Always();
    AddressBook book;
    std::vector<StatementCase> cases = ReadFailures();
    // A file-size limit is no Windows notion; Wine itself would be limited.
    if (!windows) {
        const std::vector<StatementCase> writes = WriteFailures();
        cases.insert(cases.end(), writes.begin(), writes.end());
    }
    for (const StatementCase& c : cases) {
        SCOPED_TRACE(c.name);
        ProcessSetup setup;
        setup.input = c.input;
        setup.environment = ConsoleEnvironment();
        setup.fileSizeLimit = c.fileSizeLimit;
        const ProcessResult result = RunProgram(setup);
        EXPECT_EQ(MaskAddress(result.error),
                  "Exception " + c.kind + " in module " + ModuleName() + " at ????????.\r\n" + c.message + "\r\n\r\n");
        EXPECT_EQ(result.signal, 0) << "ended by a signal";
        EXPECT_EQ(result.status, 1);
        EXPECT_EQ(result.output, InConsoleCharset(c.output));
        Record(book, c.statement, result.error);
    }
    ExpectOneToOne(book);
}

// A floating-point fault of the march, or of the step h.
struct OperationCase {
    std::string name;
    std::string operation;  // cases of one operation must agree, of different ones differ
    std::string answers;    // a, b, y0 and m of the problem that faults
    bool secondProblem;     // after a first problem that ends normally (kOneStepAnswers)
    int rows;               // table rows written before the fault; 0: not even the header
    std::string kind;
};

std::string MessageOf(const std::string& kind) {
    if (kind == "EInvalidOp") return "Invalid floating point operation.";
    if (kind == "EZeroDivide") return "Floating point division by zero.";
    return "Floating point overflow.";
}

// In each case the operation named is the first in its step, in the order
// the step makes its operations, whose result is invalid or beyond the range
// (with m = 0 and infinite answers as the step's rules have it); the answers
// were chosen, and the fault, its step and the rows before it found, with
// the exact arithmetic of the model in tests/model/.  For instance 0, 2,
// 1e4932, 1: h = 2, Euler gives 0 * y * 2 + y = y, then the Euler-Cauchy
// corrector's slope is f(0 + 2, y + 0) = 2e4932.  And in AbscissaBeyondTheRange
// a is 79 units of the last place below the largest finite value, b one
// unit: h is 19.5 units, and the sums x + h, rounded to even, reach 59, 39,
// 19 units below it and then a tie that rounds up to 2^16384.
const OperationCase kOperationCases[] = {
    {"SameInfiniteEndPoints", "b - a", "1e5120\n1e5120\n1\n3\n", false, 0, "EInvalidOp"},
    {"EndPointsTooFarApart", "b - a", "-1e4932\n1e4932\n1\n1\n", false, 0, "EOverflow"},
    {"EndPointsTooFarApartInSecondProblem", "b - a", "-1e4932\n1e4932\n1\n1\n", true, 0, "EOverflow"},
    {"ZeroStepsOfAnInterval", "(b - a) / m", "0\n1\n1\n0\n", false, 0, "EZeroDivide"},
    {"ZeroStepsOfNoInterval", "(b - a) / m", "1\n1\n1\n0\n", false, 0, "EInvalidOp"},
    {"EulerSlopeOfInfiniteAbscissaAndZero", "Euler f(x, y)", "1e5120\n0\n0\n1\n", false, 1, "EInvalidOp"},
    {"EulerSlopeBeyondTheRange", "Euler f(x, y)", "1e4932\n0\n2\n1\n", false, 1, "EOverflow"},
    {"EulerZeroSlopeTimesInfiniteStep", "Euler f(x, y) h", "0\n1e5120\n1\n1\n", false, 1, "EInvalidOp"},
    {"EulerIncrementBeyondTheRange", "Euler f(x, y) h", "1\n1e1000\n1e4000\n1\n", false, 1, "EOverflow"},
    {"EulerInfiniteOrdinatePlusOpposite", "Euler + y", "-1\n1\n1e5120\n1\n", false, 1, "EInvalidOp"},
    {"EulerOrdinateBeyondTheRange", "Euler + y", "1\n2\n1e4932\n1\n", false, 1, "EOverflow"},
    {"EulerOrdinateBeyondTheRangeInSecondStep", "Euler + y", "0\n1\n1e4932\n2\n", false, 2, "EOverflow"},
    {"EulerOrdinateBeyondTheRangeInSecondProblem", "Euler + y", "1\n2\n1e4932\n1\n", true, 1, "EOverflow"},
    {"InfiniteAbscissaPlusOppositeStep", "x + h", "1e5120\n0\n1\n1\n", false, 1, "EInvalidOp"},
    {"InfiniteAbscissaPlusOppositeStepInSecondProblem", "x + h", "1e5120\n0\n1\n1\n", true, 1, "EInvalidOp"},
    {"AbscissaBeyondTheRange", "x + h", "1.189731495357231760e4932\n1.189731495357231765e4932\n0\n4\n", false, 4,
     "EOverflow"},
    {"EulerCauchyPredictedOrdinateBeyondTheRange", "Euler-Cauchy y + k1", "0.5\n-2\n1e4932\n2\n", false, 2,
     "EOverflow"},
    {"EulerCauchyCorrectorSlopeBeyondTheRange", "Euler-Cauchy f(x + h, y + k1)", "0\n2\n1e4932\n1\n", false, 1,
     "EOverflow"},
    {"EulerCauchyCorrectorIncrementBeyondTheRange", "Euler-Cauchy k2", "0\n1e3000\n1\n1\n", false, 1, "EOverflow"},
    {"EulerCauchySumOfIncrementsBeyondTheRange", "Euler-Cauchy k1 + k2", "-1\n1\n3e4931\n1\n", false, 1,
     "EOverflow"},
    {"EulerCauchyOrdinateBeyondTheRange", "Euler-Cauchy + y", "0\n1\n1e4932\n1\n", false, 1, "EOverflow"},
    {"RungeKuttaSecondSlopeBeyondTheRange", "Runge-Kutta f(x + h/2, y + k1/2)", "1e2000\n0\n1\n1\n", false, 1,
     "EOverflow"},
    {"RungeKuttaSecondIncrementBeyondTheRange", "Runge-Kutta k2", "1e1000\n0\n1e1000\n1\n", false, 1,
     "EOverflow"},
    {"RungeKuttaThirdSlopeBeyondTheRange", "Runge-Kutta f(x + h/2, y + k2/2)", "0\n1e2000\n1\n1\n", false, 1,
     "EOverflow"},
    {"RungeKuttaThirdIncrementBeyondTheRange", "Runge-Kutta k3", "1\n1e1000\n1\n1\n", false, 1, "EOverflow"},
    {"RungeKuttaLastOrdinateBeyondTheRange", "Runge-Kutta y + k3", "0\n2\n5e4931\n3\n", false, 2, "EOverflow"},
    {"RungeKuttaLastSlopeBeyondTheRange", "Runge-Kutta f(x + h, y + k3)", "0\n1e1000\n1\n1\n", false, 1,
     "EOverflow"},
    {"RungeKuttaLastSlopeBeyondTheRangeInFirstStep", "Runge-Kutta f(x + h, y + k3)", "1\n2\n2e4931\n1\n", false, 1,
     "EOverflow"},
    {"RungeKuttaLastSlopeBeyondTheRangeInSecondStep", "Runge-Kutta f(x + h, y + k3)", "0\n2\n1e4931\n2\n", false,
     2, "EOverflow"},
    {"RungeKuttaLastSlopeBeyondTheRangeInSecondProblem", "Runge-Kutta f(x + h, y + k3)", "0\n2\n1e4931\n2\n", true,
     2, "EOverflow"},
    {"RungeKuttaLastIncrementBeyondTheRange", "Runge-Kutta k4", "0\n2\n1e4931\n1\n", false, 1, "EOverflow"},
    {"RungeKuttaDoubledThirdIncrementBeyondTheRange", "Runge-Kutta 2 k3", "2\n0\n2e4931\n1\n", false, 1,
     "EOverflow"},
    {"RungeKuttaFirstSumBeyondTheRange", "Runge-Kutta k1 + 2 k2", "1\n0\n1e4932\n1\n", false, 1, "EOverflow"},
    {"RungeKuttaSecondSumBeyondTheRange", "Runge-Kutta + 2 k3", "2\n1\n3e4931\n1\n", false, 1, "EOverflow"},
    {"RungeKuttaThirdSumBeyondTheRange", "Runge-Kutta + k4", "0\n1\n5e4931\n1\n", false, 1, "EOverflow"},
};

TEST(StatementAddress, EachFaultingOperationReportsAnAddressOfItsOwn) {
    AddressBook book;
    std::set<std::string> operations;
    for (const OperationCase& c : kOperationCases) {
        operations.insert(c.operation);
        SCOPED_TRACE(c.name);
        ProcessSetup setup;
        setup.input = (c.secondProblem ? kOneStepAnswers + "Y\n" : "") + c.answers + "N\n";
        setup.environment = ConsoleEnvironment();
        const ProcessResult result = RunProgram(setup);
        EXPECT_EQ(MaskAddress(result.error), "Exception " + c.kind + " in module " + ModuleName() +
                                                 " at ????????.\r\n" + MessageOf(c.kind) + "\r\n\r\n");
        EXPECT_EQ(result.signal, 0) << "ended by a signal";
        EXPECT_EQ(result.status, 1);
        // The dialogue, then the rows written before the fault: a row and its
        // separator each.
        const std::string before = InConsoleCharset((c.secondProblem ? kOneStep : "") + kAllPrompts +
                                                    (c.rows > 0 ? kHeader : ""));
        EXPECT_EQ(result.output.substr(0, before.size()), before);
        const std::string rows = result.output.substr(std::min(before.size(), result.output.size()));
        std::size_t lines = 0;
        for (std::size_t end = rows.find("\r\n"); end != std::string::npos; end = rows.find("\r\n", end + 2)) ++lines;
        EXPECT_EQ(lines, 2u * c.rows) << rows;
        EXPECT_TRUE(rows.empty() || rows.ends_with(kSeparator)) << rows;
        Record(book, c.operation, result.error);
    }
    ExpectOneToOne(book);
    EXPECT_EQ(book.addressesOf.size(), operations.size()) << "an operation's faults were reported without an address";
}

}  // namespace
}  // namespace end_to_end
