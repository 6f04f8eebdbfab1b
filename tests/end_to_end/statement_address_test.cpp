// The report's address tells the failing read or write statement: failures
// provoked at different statements report different addresses, and the same
// statement reached again in a second problem reports the same one.
//
// Reads fail by an invalid answer.  Writes fail at a file-size limit (Linux
// only): standard output is then a file, written in 128-byte blocks and at
// every prompt, so the write that reaches the limit is made by the statement
// that filled the block or flushed the prompt, and the file keeps exactly the
// bytes below the limit.  The writes of a dialogue are worked out from its
// statements by these rules; for each statement that makes a write, in each
// of two problems, the limit is set where its first write begins.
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
    return {
        {"InvalidA", "read a", "abc\n", kFirstLines, std::nullopt, invalid},
        {"InvalidB", "read b", "0\nabc\n", kThroughB, std::nullopt, invalid},
        {"InvalidY0", "read y0", "0\n1\nabc\n", kThroughY0, std::nullopt, invalid},
        {"InvalidM", "read m", "0\n1\n1\n2.5\n", kAllPrompts, std::nullopt, invalid},
        {"InvalidAInSecondProblem", "read a", kOneStepAnswers + "Y\nabc\n", kOneStep + kFirstLines, std::nullopt,
         invalid},
        {"InvalidMInSecondProblem", "read m", kOneStepAnswers + "Y\n0\n1\n1\nx\n", kOneStep + kAllPrompts,
         std::nullopt, invalid},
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
    static const std::regex address("^Exception EInOutError in module .* at ([0-9A-F]{8})\\.\r\n");
    std::smatch match;
    return std::regex_search(report, match, address) ? match[1].str() : std::string();
}

TEST(StatementAddress, EachStatementReportsAnAddressOfItsOwn) {
    const bool windows = WritesCp866Always();
    std::map<std::string, std::set<std::string>> addressesOfStatement;
    std::map<std::string, std::set<std::string>> statementsAtAddress;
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
                  "Exception EInOutError in module " + ModuleName() + " at ????????.\r\n" + c.message + "\r\n\r\n");
        EXPECT_EQ(result.signal, 0) << "ended by a signal";
        EXPECT_EQ(result.status, 1);
        EXPECT_EQ(result.output, InConsoleCharset(c.output));
        const std::string address = Address(result.error);
        if (address.empty()) continue;
        addressesOfStatement[c.statement].insert(address);
        statementsAtAddress[address].insert(c.statement);
    }
    for (const auto& [statement, addresses] : addressesOfStatement)
        EXPECT_EQ(addresses.size(), 1u) << statement << " reports " << addresses.size() << " addresses";
    for (const auto& [address, statements] : statementsAtAddress) {
        std::string names;
        for (const std::string& statement : statements) names += " [" + statement + "]";
        EXPECT_EQ(statements.size(), 1u) << "one address " << address << " for" << names;
    }
}

}  // namespace
}  // namespace end_to_end
