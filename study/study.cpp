/*
 * Runs odecompare's dialogue for one request and turns the printed tables into errors and orders.
 * RunStudy gives RunDialogue a TableReader whose callback overwrites each table's last row and row
 * count as rows arrive, and picks rows of the final table for the picture. Failures are looked at
 * first, then the number and length of the tables, and only tables that pass reach Analyse. When
 * it returns false, problem holds the message and result.finest may already hold some rows.
 */
#include "study/study.h"

#include <cstring>

#include "study/excerpt.h"
#include "study/messages.h"
#include "study/odecompare_dialogue.h"

namespace study {
namespace {

constexpr long kMostSolutionRows = 1000;

std::string StepsText(int m) { return Fill(Tr("m = %d"), m); }

// Joins where the run stopped, judged by the tables, with why, judged by the child. rowCounts must
// have an entry for every table started, even one without rows, because the failed table indexes
// it.
std::string DescribeFailure(const StudyRequest& request, const std::string& program, const TableReader& reader,
                            const std::vector<long>& rowCounts, const DialogueOutcome& outcome) {
    const ChildOutcome& child = outcome.child;
    if (child.startError != 0) return Fill(Tr("cannot run %s: %s"), program.c_str(), std::strerror(child.startError));
    // The problem that failed is the first whose table did not end.
    std::size_t failed = 0;
    while (static_cast<int>(failed) < reader.TablesStarted() && reader.TableEnded(static_cast<int>(failed))) ++failed;
    const std::size_t count = request.stepCounts.size();
    std::string where;
    // With three step counts, one ended table and a second cut short, failed is 1, which reads as
    // problem 2 of 3. Had the second table not started, the same problem would have failed before
    // its table.
    if (failed < count) {
        const std::string steps = StepsText(request.stepCounts[failed]);
        if (static_cast<int>(failed) < reader.TablesStarted()) {
            const long rows = static_cast<long>(request.stepCounts[failed]) + 1;
            where = Fill(Tr("on %s (problem %zu of %zu) after %ld of the table's %ld row",
                            "on %s (problem %zu of %zu) after %ld of the table's %ld rows",
                            static_cast<unsigned long>(rows)),
                         steps.c_str(), failed + 1, count, rowCounts[failed], rows);
        } else {
            where = Fill(Tr("on %s (problem %zu of %zu) before its table"), steps.c_str(), failed + 1, count);
        }
    } else {
        where = Tr("after the last table");
    }
    std::string why;
    // The most specific cause wins: a signal, then the failure recorded in the outcome, and last
    // the exit status with the tail of the error text.
    if (child.signal != 0) {
        why = Fill(Tr("it was ended by signal %d (%s)"), child.signal, strsignal(child.signal));
    } else if (outcome.failure) {
        why = outcome.failure->kind + ": " + outcome.failure->message;
    } else {
        why = Fill(Tr("exit status %d"), child.exitStatus);
        if (child.errorBytes > 0) why += ": " + Excerpt(child.errorTail);
    }
    return Fill(Tr("%s failed %s: %s"), program.c_str(), where.c_str(), why.c_str());
}

}  // namespace

bool RunStudy(const StudyRequest& request, const std::string& program, StudyResult& result, std::string& problem) {
    const std::size_t count = request.stepCounts.size();
    const int finestTable = static_cast<int>(count) - 1;
    // stepCounts must not be empty, and its last entry is taken as the finest.
    const long finestSteps = request.stepCounts.back();
    // For m = 1999 the stride is 2: rows 0, 2, ... 1998 make 1000, and the last row is kept as
    // well, which gives 1001.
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
    // A table that started but got no row never reached the callback; this gives it a count of 0,
    // so that every started table can be indexed below.
    rowCounts.resize(static_cast<std::size_t>(reader.TablesStarted()));
    // Comes before the other checks because the reader stops at such a line, and tables missing
    // after it would only be a consequence.
    if (reader.Overlong()) {
        problem = Fill(Tr("%s wrote a line of more than %zu bytes, which is not odecompare's table: \"%s\""),
                       program.c_str(), kLongestLine, Excerpt(reader.OverlongStart(), kExcerptBytes / 2).c_str());
        return false;
    }

    const ChildOutcome& child = outcome.child;
    if (child.startError != 0 || child.exitStatus != 0 || outcome.failure) {
        problem = DescribeFailure(request, program, reader, rowCounts, outcome);
        return false;
    }
    // odecompare ended well: the tables must be the ones asked for.
    if (reader.TablesStarted() != static_cast<int>(count)) {
        problem = Fill(Tr("%s wrote %d table, not %zu: is it odecompare?", "%s wrote %d tables, not %zu: is it odecompare?",
                          static_cast<unsigned long>(reader.TablesStarted())),
                       program.c_str(), reader.TablesStarted(), count);
        return false;
    }
    // m steps have m + 1 nodes, so m = 10 needs 11 rows.
    for (std::size_t table = 0; table < count; ++table) {
        const long expected = static_cast<long>(request.stepCounts[table]) + 1;
        if (!reader.TableEnded(static_cast<int>(table)) || rowCounts[table] != expected) {
            problem = Fill(Tr("the table of %s for %s has %ld row, not %ld", "the table of %s for %s has %ld rows, not %ld",
                              static_cast<unsigned long>(rowCounts[table])),
                           program.c_str(), StepsText(request.stepCounts[table]).c_str(), rowCounts[table], expected);
            return false;
        }
    }
    // Every table has passed by now, so lastRows matches stepCounts entry for entry.
    result.refinements = Analyse(request.aValue, request.bValue, request.y0Value, request.stepCounts, lastRows);
    return true;
}

}  // namespace study
