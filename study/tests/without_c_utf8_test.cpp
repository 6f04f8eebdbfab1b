// On a system without a C.UTF-8 locale, in the C locale (whose ASCII lacks
// gnuplot's degree sign), gnuplot is told no encoding and takes the texts'
// bytes as they come: it has nothing to warn about, and the pictures are
// drawn.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "study/tests/plot_scripts.h"
#include "study/tests/run_study.h"

namespace {

TEST(WithoutCUtf8, PicturesInTheCLocaleWithNoWarning) {
    REQUIRE_GNUPLOT();
    std::vector<std::string> environment = study_test::LangEnvironment("C");
    environment.push_back(std::string("LD_PRELOAD=") + WITHOUT_C_UTF8_LIBRARY);
    study_test::ExpectTextPicturesWithNoWarning(environment);
}

}  // namespace
