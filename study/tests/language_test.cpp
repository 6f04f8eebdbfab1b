// odecompare-study speaks Russian under a Russian locale and English
// otherwise, with "." in its numbers always: its report against two small
// fixtures written by hand (a = 0, b = 1, y0 = 2, m = 2, 4, 8; the values
// worked out by tools/generate_expected_orders.py's exact march), its messages and --help.
#include <iconv.h>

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

std::string ToUtf8(const std::string& text, const char* charset) {
    const iconv_t converter = iconv_open("UTF-8", charset);
    if (converter == reinterpret_cast<iconv_t>(-1)) return "(no iconv from " + std::string(charset) + ")";
    std::string converted(text.size() * 3, '\0');
    char* in = const_cast<char*>(text.data());
    char* out = converted.data();
    std::size_t inLeft = text.size(), outLeft = converted.size();
    iconv(converter, &in, &inLeft, &out, &outLeft);
    iconv_close(converter);
    converted.resize(converted.size() - outLeft);
    return converted;
}

struct PictureLocale {
    const char* name;
    std::string lang;
    std::vector<std::string> more;
    const char* charset;  // of the text pictures
    std::string euler;    // the key's name of Euler's method
};

// The pictures in any locale: gnuplot warns of nothing (where the locale's
// charset lacks gnuplot's degree sign, as the C locale's ASCII does, it is
// run in another), the text pictures come in the locale's charset, 80
// characters to each line, and their keys speak the report's language.
TEST(Languages, PicturesInAnyLocale) {
    REQUIRE_GNUPLOT();
    REQUIRE_RUSSIAN_LOCALE();
    const PictureLocale cases[] = {
        {"no locale", "", {}, "UTF-8", "Euler"},
        {"C.UTF-8", "C.UTF-8", {}, "UTF-8", "Euler"},
        {"ru_RU.UTF-8", "ru_RU.UTF-8", {}, "UTF-8", "Эйлер"},
        {"ru_RU.IBM866", "ru_RU.IBM866", {}, "IBM866", "Эйлер"},
        // The C locale's ASCII has no Cyrillic: UTF-8 then, as odecompare writes.
        {"C, messages ru_RU.UTF-8", "C", {"LC_MESSAGES=ru_RU.UTF-8"}, "UTF-8", "Эйлер"},
    };
    for (const PictureLocale& locale : cases) {
        SCOPED_TRACE(locale.name);
        const std::vector<std::string> study = {"--program", study_test::OdecomparePath(), "0", "2", "1", "8", "16", "32"};
        std::vector<std::string> arguments = {"--terminal-plot"};
        arguments.insert(arguments.end(), study.begin(), study.end());
        const StudyRun text = RunStudyProgram(arguments, Environment(locale.lang, locale.more));
        ASSERT_EQ(text.status, 0) << text.error;
        EXPECT_EQ(text.error, "");
        const std::string shown = ToUtf8(text.output, locale.charset);
        const std::vector<study_test::TextPicture> pictures = study_test::PicturesAtTheEnd(study_test::Lines(shown), 32);
        ASSERT_EQ(pictures.size(), 2u) << shown;
        std::string key;
        for (const study_test::TextPicture& picture : pictures) {
            for (const std::string& line : picture.lines) {
                EXPECT_EQ(study_test::Utf8Width(line), 80u) << "[" << line << "]";
                key += line + "\n";
            }
        }
        EXPECT_NE(key.find("   E    " + locale.euler), std::string::npos) << key;
        EXPECT_NE(key.find("***E*** " + locale.euler), std::string::npos) << key;

        study_test::ScratchDirectory scratch;
        arguments = {"-o", scratch.Path() + "/study.png"};
        arguments.insert(arguments.end(), study.begin(), study.end());
        const StudyRun png = RunStudyProgram(arguments, Environment(locale.lang, locale.more));
        EXPECT_EQ(png.status, 0) << png.error;
        EXPECT_EQ(png.error, "");
        EXPECT_EQ(study_test::ReadFile(scratch.Path() + "/study.png").substr(1, 3), "PNG");
    }
}

TEST(Languages, VersionIsTheProjects) {
    for (const char* lang : {"C.UTF-8", "ru_RU.UTF-8"}) {
        const StudyRun run = RunStudyProgram({"--version"}, Environment(lang));
        EXPECT_EQ(run.status, 0);
        EXPECT_EQ(run.output, std::string("odecompare-study (odecompare) ") + PROJECT_VERSION_TEXT + "\n");
    }
}

}  // namespace
