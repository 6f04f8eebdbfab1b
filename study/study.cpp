#include "study/study.h"

#include <cstring>

#include "study/odecompare_dialogue.h"

namespace study {
namespace {

constexpr long kMostSolutionRows = 1000;

std::string StepsText(int m) { return "m = " + std::to_string(m); }

std::string DescribeFailure(const StudyRequest& request, const std::string& program, const TableReader& reader,
                            const std::vector<long>& rowCounts, const DialogueOutcome& outcome) {
    const ChildOutcome& child = outcome.child;
    if (child.startError != 0) return "cannot run " + program + ": " + std::strerror(child.startError);
    // The problem that failed is the first whose table did not end.
    std::size_t failed = 0;
    while (static_cast<int>(failed) < reader.TablesStarted() && reader.TableEnded(static_cast<int>(failed))) ++failed;
    const std::size_t count = request.stepCounts.size();
    std::string where;
    if (failed < count) {
        where = "on " + StepsText(request.stepCounts[failed]) + " (problem " + std::to_string(failed + 1) + " of " +
                std::to_string(count) + ")";
        if (static_cast<int>(failed) < reader.TablesStarted()) {
            where += " after " + std::to_string(rowCounts[failed]) + " of the table's " +
                     std::to_string(static_cast<long>(request.stepCounts[failed]) + 1) + " rows";
        } else {
            where += " before its table";
        }
    } else {
        where = "after the last table";
    }
    std::string why;
    if (child.signal != 0) {
        why = std::string("it was ended by signal ") + std::to_string(child.signal) + " (" + strsignal(child.signal) + ")";
    } else if (outcome.failure) {
        why = outcome.failure->kind + ": " + outcome.failure->message;
    } else {
        why = "exit status " + std::to_string(child.exitStatus) + (child.error.empty() ? "" : ": " + child.error);
    }
    return program + " failed " + where + ": " + why;
}

}  // namespace

bool RunStudy(const StudyRequest& request, const std::string& program, StudyResult& result, std::string& problem) {
    const std::size_t count = request.stepCounts.size();
    const int finestTable = static_cast<int>(count) - 1;
    const long finestSteps = request.stepCounts.back();
    const long stride = finestSteps / kMostSolutionRows + 1;
    std::vector<TableRow> lastRows;
    std::vector<long> rowCounts;
    result.finest.clear();
    TableReader reader([&](int table, long row, const TableRow& cells) {
        if (static_cast<std::size_t>(table) >= lastRows.size()) {
            lastRows.resize(static_cast<std::size_t>(table) + 1);
            rowCounts.resize(static_cast<std::size_t>(table) + 1);
        }
        lastRows[static_cast<std::size_t>(table)] = cells;
        rowCounts[static_cast<std::size_t>(table)] = row + 1;
        if (table == finestTable && (row % stride == 0 || row == finestSteps)) result.finest.push_back({row, cells});
    });
    const DialogueOutcome outcome = RunDialogue(program, request, reader);
    rowCounts.resize(static_cast<std::size_t>(reader.TablesStarted()));

    const ChildOutcome& child = outcome.child;
    if (child.startError != 0 || child.exitStatus != 0 || outcome.failure) {
        problem = DescribeFailure(request, program, reader, rowCounts, outcome);
        return false;
    }
    // odecompare ended well: the tables must be the ones asked for.
    if (reader.TablesStarted() != static_cast<int>(count)) {
        problem = program + " wrote " + std::to_string(reader.TablesStarted()) + " tables, not " +
                  std::to_string(count) + ": is it odecompare?";
        return false;
    }
    for (std::size_t table = 0; table < count; ++table) {
        const long expected = static_cast<long>(request.stepCounts[table]) + 1;
        if (!reader.TableEnded(static_cast<int>(table)) || rowCounts[table] != expected) {
            problem = program + "'s table for " + StepsText(request.stepCounts[table]) + " has " +
                      std::to_string(rowCounts[table]) + " rows, not " + std::to_string(expected);
            return false;
        }
    }
    result.refinements = Analyse(request.aValue, request.bValue, request.y0Value, request.stepCounts, lastRows);
    return true;
}

}  // namespace study
