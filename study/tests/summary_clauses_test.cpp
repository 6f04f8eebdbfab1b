// A method's summary line joins its clauses in order: the order (or why
// there is none), then where its error is below the table, then where it
// cannot be measured.  Each clause after the first comes after ";" and one
// that follows "no order ..." directly after ":".
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "study/command_line.h"
#include "study/report.h"
#include "study/tests/run_study.h"

namespace {

// What one m shows of the Runge-Kutta method.
enum class Seen { Measured, Below, Unmeasured };

struct ClauseCase {
    const char* name;
    std::vector<Seen> levels;  // for m = 2, 4, 8, ...
    bool ordered;              // an order from the first two levels
    std::string summary;       // the line, from its text on
};

study::Refinement Level(int m, Seen seen, bool ordered) {
    study::Refinement refinement;
    refinement.m = m;
    refinement.h = 1.0L / m;
    for (int method = 0; method < study::kMethodCount; ++method) {
        study::MethodError& error = refinement.errors[method];
        // The other two methods are measured and above the table at every m.
        const Seen shown = method == study::kRungeKutta ? seen : Seen::Measured;
        error.measured = shown != Seen::Unmeasured;
        error.error = shown == Seen::Below ? 1e-9L : 1e-2L / m;
        error.threshold = 5e-5L;
        error.belowTable = shown == Seen::Below;
    }
    if (ordered && m == 4) refinement.orders[study::kRungeKutta] = 3.0L;
    return refinement;
}

TEST(SummaryClauses, EachClauseAfterTheFirstFollowsASemicolon) {
    const ClauseCase cases[] = {
        {"an order, then unmeasured", {Seen::Measured, Seen::Measured, Seen::Unmeasured}, true,
         "3.000 from m = 2 to 4, not yet near 4; at m = 8 its error cannot be measured (a value beyond range)"},
        {"no order, below, then unmeasured", {Seen::Measured, Seen::Below, Seen::Unmeasured}, false,
         "no order can be observed: at m = 4 its error is below what the table can show, so the table cannot "
         "show its order come near 4; at m = 8 its error cannot be measured (a value beyond range)"},
        {"no order, then unmeasured", {Seen::Measured, Seen::Unmeasured}, false,
         "no order can be observed: at m = 4 its error cannot be measured (a value beyond range)"},
        {"an order, below, then unmeasured", {Seen::Measured, Seen::Measured, Seen::Below, Seen::Unmeasured}, true,
         "3.000 from m = 2 to 4, not yet near 4; at m = 8 its error is below what the table can show, so the "
         "table cannot show its order come near 4; at m = 16 its error cannot be measured (a value beyond "
         "range)"},
    };
    for (const ClauseCase& clauses : cases) {
        SCOPED_TRACE(clauses.name);
        study::StudyRequest request;
        std::string problem;
        std::vector<std::string> words = {"0", "1", "1"};
        std::vector<study::Refinement> refinements;
        int m = 2;
        for (const Seen seen : clauses.levels) {
            words.push_back(std::to_string(m));
            refinements.push_back(Level(m, seen, clauses.ordered));
            m *= 2;
        }
        ASSERT_TRUE(study::ParseCommandLine(words, request, problem)) << problem;
        const std::string report = study::FormatReport(request, refinements);
        // The summary of Runge-Kutta, its wrapped lines joined again.
        const std::vector<std::string> lines = study_test::Lines(report);
        std::size_t first = 0;
        while (first < lines.size() && !lines[first].starts_with("  Runge-Kutta:")) ++first;
        ASSERT_LT(first, lines.size()) << report;
        std::string summary = lines[first].substr(lines[first].find_first_not_of(' ', 14));
        for (std::size_t line = first + 1; line < lines.size() && lines[line].starts_with("     "); ++line) {
            summary += ' ';
            summary += lines[line].substr(lines[line].find_first_not_of(' '));
        }
        EXPECT_EQ(summary, clauses.summary) << report;
    }
}

}  // namespace
