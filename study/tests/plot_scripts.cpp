#include "study/tests/plot_scripts.h"

#include <gtest/gtest.h>

#include "study/tests/run_study.h"

namespace study_test {

study::StudyResult StudyOf(const std::vector<std::string>& words, study::StudyRequest& request) {
    std::string problem;
    EXPECT_TRUE(study::ParseCommandLine(words, request, problem)) << problem;
    study::StudyResult result;
    EXPECT_TRUE(study::RunStudy(request, OdecomparePath(), result, problem)) << problem;
    return result;
}

std::string ScriptOf(const study::StudyRequest& request, const study::StudyResult& result, study::PictureKind kind) {
    study::PictureSetup setup;
    setup.kind = kind;
    return study::GnuplotScript(request, result, setup);
}

study::StudyResult MadeUpStudy(const std::vector<std::string>& words, study::StudyRequest& request,
                               const std::function<void(int m, study::MethodError& error)>& errorAt) {
    std::string problem;
    EXPECT_TRUE(study::ParseCommandLine(words, request, problem)) << problem;
    study::StudyResult result;
    for (const int m : request.stepCounts) {
        study::Refinement refinement;
        refinement.m = m;
        refinement.h = (request.bValue - request.aValue) / m;
        for (study::MethodError& error : refinement.errors) errorAt(m, error);
        result.refinements.push_back(refinement);
    }
    return result;
}

void ExpectTextPicturesWithNoWarning(const std::vector<std::string>& environment) {
    const StudyRun run = RunStudyProgram({"--terminal-plot", "--program", OdecomparePath(), "0", "1", "1", "4", "8"}, environment);
    EXPECT_EQ(run.status, 0) << run.error;
    EXPECT_EQ(run.error, "");
    const std::vector<TextPicture> pictures = PicturesAtTheEnd(Lines(run.output), 32);
    ASSERT_EQ(pictures.size(), 2u) << run.output;
    for (const TextPicture& picture : pictures) EXPECT_FALSE(picture.rows.empty());
}

}  // namespace study_test
