// The study's texts are put into the locale's character set where they are
// written; a byte that is not UTF-8 (from the command line, say) goes out as
// it is, and the text goes on after it, up to its end and no further.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "study/tests/run_study.h"

namespace {

struct BytesCase {
    const char* name;
    std::string option;    // an option the study does not know
    std::string expected;  // how code page 866 shows it
};

TEST(MessageBytes, BytesThatAreNotUtf8PassAsTheyAreInCodePage866) {
    const std::vector<std::string> locales = study_test::RussianLocalePath();
    if (locales.empty()) {
        if (study_test::InContinuousIntegration()) FAIL() << "localedef failed";
        GTEST_SKIP() << "no Russian locale could be made here (localedef, package locales)";
    }
    // The characters in code page 866, the messages in English.
    std::vector<std::string> environment = locales;
    for (const std::string& entry : study_test::LangEnvironment("ru_RU.IBM866")) {
        environment.push_back(entry.starts_with("LC_MESSAGES=") ? "LC_MESSAGES=C" : entry);
    }
    const BytesCase cases[] = {
        {"Cyrillic", "--\xd0\xb4\xd0\xb0", "--\xa4\xa0"},
        {"a lone continuation byte", "--\x80x", "--\x80x"},
        {"a sequence cut short", "--\xd0x", "--\xd0x"},
        {"a byte that begins no sequence", "--\xff\xd0\xb4", "--\xff\xa4"},
        {"two bad bytes in a row", "--x\xfe\xff", "--x\xfe\xff"},
    };
    for (const BytesCase& test : cases) {
        SCOPED_TRACE(test.name);
        const study_test::StudyRun run = study_test::RunStudyProgram({test.option, "0", "1", "1", "4"}, environment);
        EXPECT_EQ(run.status, 2);
        EXPECT_EQ(run.output, "");
        EXPECT_EQ(run.error, "odecompare-study: unknown option " + test.expected +
                                 "\nTry 'odecompare-study --help'.\n");
    }
}

}  // namespace
