// Runs odecompare once for a whole study, as a user would: it answers the
// dialogue (a, b, y0 and m, one per line) for every m in turn, Y to the
// repeat question between them and N after the last, all at once on its
// standard input, and hands its standard output to a table reader as it
// comes.  odecompare keeps this program's environment, so it writes in the
// user's locale; the reader does not depend on its charset.
#pragma once

#include <optional>
#include <string>

#include "study/child_process.h"
#include "study/command_line.h"
#include "study/failure_report.h"
#include "study/table_reader.h"

namespace study {

struct DialogueOutcome {
    ChildOutcome child;
    std::optional<FailureReport> failure;  // odecompare's report, if it wrote one
};

// Everything typed for the study, line by line.
std::string DialogueAnswers(const StudyRequest& request);

// The odecompare in the directory of this program's own executable.
std::string OdecompareBesideThisProgram();

DialogueOutcome RunDialogue(const std::string& program, const StudyRequest& request, TableReader& reader);

}  // namespace study
