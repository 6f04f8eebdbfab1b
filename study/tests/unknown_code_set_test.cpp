// A locale whose character set iconv does not know (a set made for the test
// from KOI8-R's table under a name of its own): the study cannot convert its
// texts into it, so it writes them as they are, in UTF-8, in the locale's
// language, and draws its pictures all the same.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "study/tests/run_study.h"

namespace {

constexpr const char* kLocale = "ru_RU.ODECOMPARE-TEST-SET";

// LOCPATH for the locale, made once per test program; empty when
// localedef could not make it.
std::vector<std::string> UnknownSetLocalePath() {
    static const study_test::ScratchDirectory folder;
    static const bool made = [] {
        const std::string charmap = folder.Path() + "/charmap";
        study_test::RunProcess({"/bin/sh", "-c",
                                "gzip -dc /usr/share/i18n/charmaps/KOI8-R.gz | sed -e "
                                "'s/^<code_set_name>.*/<code_set_name> ODECOMPARE-TEST-SET/' -e '/^% alias/d' > \"$0\"",
                                charmap});
        study_test::RunProcess(
            {"/usr/bin/localedef", "--no-archive", "-c", "-i", "ru_RU", "-f", charmap, folder.Path() + "/" + kLocale});
        return !study_test::DirectoryEntries(folder.Path() + "/" + kLocale).empty();
    }();
    if (!made) return {};
    return {"LOCPATH=" + folder.Path()};
}

std::vector<std::string> Environment() {
    std::vector<std::string> environment = UnknownSetLocalePath();
    const std::vector<std::string> lang = study_test::LangEnvironment(kLocale);
    environment.insert(environment.end(), lang.begin(), lang.end());
    return environment;
}

#define REQUIRE_UNKNOWN_SET_LOCALE()                                                          \
    do {                                                                                      \
        if (UnknownSetLocalePath().empty()) {                                                 \
            if (study_test::InContinuousIntegration()) FAIL() << "localedef failed";          \
            GTEST_SKIP() << "no locale could be made here (localedef, package locales)";      \
        }                                                                                     \
    } while (false)

TEST(UnknownCodeSet, TheReportIsWrittenInUtf8) {
    REQUIRE_UNKNOWN_SET_LOCALE();
    const study_test::StudyRun run = study_test::RunStudyProgram(
        {"--no-plot", "--program", study_test::OdecomparePath(), "0", "1", "2", "2", "4", "8"}, Environment());
    ASSERT_EQ(run.status, 0) << run.error;
    EXPECT_EQ(run.error, "");
    const std::string expected = study_test::ReadFile(std::string(STUDY_FIXTURES) + "/report_0_1_2_ru.txt");
    ASSERT_FALSE(expected.empty());
    EXPECT_EQ(run.output, expected);
}

TEST(UnknownCodeSet, TextPicturesAreDrawnInUtf8) {
    REQUIRE_GNUPLOT();
    REQUIRE_UNKNOWN_SET_LOCALE();
    const study_test::StudyRun run = study_test::RunStudyProgram(
        {"--terminal-plot", "--program", study_test::OdecomparePath(), "0", "2", "1", "8", "16", "32"}, Environment());
    ASSERT_EQ(run.status, 0) << run.error;
    EXPECT_EQ(run.error, "");
    const std::vector<study_test::TextPicture> pictures = study_test::PicturesAtTheEnd(study_test::Lines(run.output), 32);
    ASSERT_EQ(pictures.size(), 2u) << run.output;
    std::string key;
    for (const study_test::TextPicture& picture : pictures) {
        for (const std::string& line : picture.lines) {
            EXPECT_EQ(study_test::Utf8Width(line), 80u) << "[" << line << "]";
            key += line + "\n";
        }
    }
    EXPECT_NE(key.find("   E    Эйлер"), std::string::npos) << key;
}

}  // namespace
