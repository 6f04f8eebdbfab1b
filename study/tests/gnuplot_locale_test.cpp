// A locale whose character set lacks gnuplot's degree sign is not only the C
// locale's ASCII: Vietnamese VISCII lacks it too, and there gnuplot must not
// be left to warn that it cannot convert it.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "study/tests/plot_scripts.h"
#include "study/tests/run_study.h"

namespace {

constexpr const char* kLocale = "vi_VN.VISCII";

// LOCPATH for the locale, made once per test program; empty when
// localedef could not make it.
std::vector<std::string> VisciiLocalePath() {
    static const study_test::ScratchDirectory folder;
    static const bool made = [] {
        study_test::RunProcess(
            {"/usr/bin/localedef", "--no-archive", "-c", "-i", "vi_VN", "-f", "VISCII", folder.Path() + "/" + kLocale});
        return !study_test::DirectoryEntries(folder.Path() + "/" + kLocale).empty();
    }();
    if (!made) return {};
    return {"LOCPATH=" + folder.Path()};
}

TEST(GnuplotLocale, NoWarningWhereTheLocaleLacksTheDegreeSign) {
    REQUIRE_GNUPLOT();
    std::vector<std::string> environment = VisciiLocalePath();
    if (environment.empty()) {
        if (study_test::InContinuousIntegration()) FAIL() << "localedef failed";
        GTEST_SKIP() << "no locale could be made here (localedef, package locales)";
    }
    for (const std::string& entry : study_test::LangEnvironment(kLocale)) environment.push_back(entry);
    study_test::ExpectTextPicturesWithNoWarning(environment);
}

}  // namespace
