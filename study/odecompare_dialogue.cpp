/*
 * Builds all of odecompare's input before the child starts, then passes its output to the reader
 * piece by piece while it runs. Only after the child has ended is the reader finished and the tail
 * of standard error searched for a report.
 */
#include "study/odecompare_dialogue.h"

#include <unistd.h>

#include <climits>

namespace study {

// Step counts 10 and 20 give the lines a, b, y0, 10, Y, a, b, y0, 20, N.
std::string DialogueAnswers(const StudyRequest& request) {
    std::string answers;
    for (std::size_t problem = 0; problem < request.stepCounts.size(); ++problem) {
        if (problem > 0) answers += "Y\n";
        answers += request.a + "\n" + request.b + "\n" + request.y0 + "\n" +
                   std::to_string(request.stepCounts[problem]) + "\n";
    }
    return answers + "N\n";
}

std::string OdecompareBesideThisProgram() {
    char path[PATH_MAX];
    const ssize_t length = readlink("/proc/self/exe", path, sizeof path - 1);
    if (length <= 0) return "odecompare";
    // readlink adds no terminating NUL, so the length bounds the text.
    const std::string self(path, static_cast<std::size_t>(length));
    return self.substr(0, self.rfind('/') + 1) + "odecompare";
}

DialogueOutcome RunDialogue(const std::string& program, const StudyRequest& request, TableReader& reader) {
    ChildRun run;
    run.arguments = {program};
    run.input = DialogueAnswers(request);
    DialogueOutcome outcome;
    // A line too long for odecompare's output ends the run at once.
    outcome.child = RunChild(run, [&reader](std::string_view bytes) {
        reader.Feed(bytes);
        return !reader.Overlong();
    });
    reader.Finish();
    outcome.failure = ReadFailureReport(outcome.child.errorTail);
    return outcome;
}

}  // namespace study
