// What the pictures' tests start from: a study of the built odecompare, its
// gnuplot script, a study whose errors a test makes up, and the text
// pictures drawn in a given environment.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "study/analysis.h"
#include "study/command_line.h"
#include "study/plots.h"
#include "study/study.h"

namespace study_test {

// The study of the command line `words`, run with the build's odecompare.
study::StudyResult StudyOf(const std::vector<std::string>& words, study::StudyRequest& request);

// The gnuplot script of a picture of `kind`.
std::string ScriptOf(const study::StudyRequest& request, const study::StudyResult& result, study::PictureKind kind);

// The refinements of the command line `words` with no table behind them:
// every method's error at m steps is what `errorAt` makes of it.
study::StudyResult MadeUpStudy(const std::vector<std::string>& words, study::StudyRequest& request,
                               const std::function<void(int m, study::MethodError& error)>& errorAt);

// Runs the study of 0 1 1 4 8 with text pictures in `environment` and
// expects it to end well, with nothing on its standard error and rows in
// both pictures.
void ExpectTextPicturesWithNoWarning(const std::vector<std::string>& environment);

}  // namespace study_test
