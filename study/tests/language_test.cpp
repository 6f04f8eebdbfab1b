// odecompare-study speaks Russian under a Russian locale and English
// otherwise, with "." in its numbers always: its report against two small
// fixtures written by hand (a = 0, b = 1, y0 = 2, m = 2, 4, 8; the values
// worked out by tools/generate_expected_orders.py's exact march), its messages and --help.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "study/tests/run_study.h"

namespace {

using study_test::RunStudyProgram;
using study_test::StudyRun;

const std::vector<std::string> kStudy = {"--no-plot", "0", "1", "2", "2", "4", "8"};

// LANG and whatever else the case sets, with the Russian locales' LOCPATH.
std::vector<std::string> Environment(const std::string& lang, const std::vector<std::string>& more = {}) {
    std::vector<std::string> environment = study_test::RussianLocalePath();
    for (const std::string& entry : study_test::LangEnvironment(lang)) {
        bool replaced = false;
        for (const std::string& other : more) replaced = replaced || other.substr(0, other.find('=')) == entry.substr(0, entry.find('='));
        if (!replaced) environment.push_back(entry);
    }
    environment.insert(environment.end(), more.begin(), more.end());
    return environment;
}

#define REQUIRE_RUSSIAN_LOCALE()                                                                     \
    do {                                                                                             \
        if (study_test::RussianLocalePath().empty()) {                                               \
            if (study_test::InContinuousIntegration()) FAIL() << "localedef failed";                 \
            GTEST_SKIP() << "no Russian locale could be made here (localedef, package locales)";    \
        }                                                                                            \
    } while (false)

struct LanguageCase {
    std::string lang;
    std::vector<std::string> more;
    std::string fixture;
};

TEST(Languages, ReportInTheLocalesLanguage) {
    REQUIRE_RUSSIAN_LOCALE();
    const LanguageCase cases[] = {
        {"ru_RU.UTF-8", {}, "report_0_1_2_ru.txt"},
        {"C.UTF-8", {}, "report_0_1_2_en.txt"},
        {"C", {}, "report_0_1_2_en.txt"},
        // Messages from one category, numbers from another: still ".".
        {"ru_RU.UTF-8", {"LC_MESSAGES=C.UTF-8"}, "report_0_1_2_en.txt"},
        {"C.UTF-8", {"LC_NUMERIC=ru_RU.UTF-8"}, "report_0_1_2_en.txt"},
        {"C.UTF-8", {"LC_MESSAGES=ru_RU.UTF-8"}, "report_0_1_2_ru.txt"},
        // The C locale's ASCII has no Cyrillic: UTF-8 then, as odecompare writes.
        {"C", {"LC_MESSAGES=ru_RU.UTF-8"}, "report_0_1_2_ru.txt"},
    };
    for (const LanguageCase& language : cases) {
        SCOPED_TRACE(language.lang + (language.more.empty() ? "" : " " + language.more[0]));
        std::vector<std::string> arguments = {"--program", study_test::OdecomparePath()};
        arguments.insert(arguments.end(), kStudy.begin(), kStudy.end());
        const StudyRun run = RunStudyProgram(arguments, Environment(language.lang, language.more));
        ASSERT_EQ(run.status, 0) << run.error;
        EXPECT_EQ(run.error, "");
        const std::string expected = study_test::ReadFile(std::string(STUDY_FIXTURES) + "/" + language.fixture);
        ASSERT_FALSE(expected.empty());
        EXPECT_EQ(run.output, expected);
    }
}

TEST(Languages, MessagesAndHelp) {
    REQUIRE_RUSSIAN_LOCALE();
    const StudyRun wrong = RunStudyProgram({"0", "1", "1", "0"}, Environment("ru_RU.UTF-8"));
    EXPECT_EQ(wrong.status, 2);
    EXPECT_EQ(wrong.error,
              "odecompare-study: m: число шагов должно быть не меньше 1, а не 0\n"
              "Подробнее: 'odecompare-study --help'.\n");
    const StudyRun english = RunStudyProgram({"0", "1", "1", "0"}, Environment("C.UTF-8"));
    EXPECT_EQ(english.error,
              "odecompare-study: m: the number of steps must be at least 1, not 0\n"
              "Try 'odecompare-study --help'.\n");
    const StudyRun help = RunStudyProgram({"--help"}, Environment("ru_RU.UTF-8"));
    EXPECT_EQ(help.status, 0);
    EXPECT_TRUE(help.output.starts_with("Использование: odecompare-study [ПАРАМЕТР]... A B Y0 M [M]...\n")) << help.output;
    EXPECT_NE(help.output.find("Код завершения:"), std::string::npos);
}

TEST(Languages, VersionIsTheProjects) {
    for (const char* lang : {"C.UTF-8", "ru_RU.UTF-8"}) {
        const StudyRun run = RunStudyProgram({"--version"}, Environment(lang));
        EXPECT_EQ(run.status, 0);
        EXPECT_EQ(run.output, std::string("odecompare-study (odecompare) ") + PROJECT_VERSION_TEXT + "\n");
    }
}

}  // namespace
