// The messages' texts put into the locale's character set, seen from inside
// the program: converted where the set is neither UTF-8 nor ASCII, a
// character it lacks made "?", the degree sign's place in the set found; and
// every conversion gives back what it took, for a program that calls the
// study's code again and again.
#include <malloc.h>

#include <clocale>
#include <cstdlib>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "study/messages.h"
#include "study/tests/run_study.h"

namespace {

constexpr const char* kVietnamese = "vi_VN.VISCII";

// A folder with vi_VN.VISCII, made once per test program; empty when
// localedef could not make it.  Its set's name is not UTF-8's, though it
// comes right after it in the alphabet.
std::string VietnameseLocaleFolder() {
    static const study_test::ScratchDirectory folder;
    static const bool made = [] {
        study_test::RunProcess({"/usr/bin/localedef", "--no-archive", "-c", "-i", "vi_VN", "-f", "VISCII",
                                folder.Path() + "/" + kVietnamese});
        return !study_test::DirectoryEntries(folder.Path() + "/" + kVietnamese).empty();
    }();
    return made ? folder.Path() : std::string();
}

// The folder that LOCPATH names in RussianLocalePath().
std::string RussianLocaleFolder() {
    const std::vector<std::string> entries = study_test::RussianLocalePath();
    return entries.empty() ? std::string() : entries.front().substr(std::string("LOCPATH=").size());
}

// This process in a locale (from the folder, when not empty) while it lives;
// then in the C locale again, as a test program starts.
class InLocale {
public:
    InLocale(const std::string& folder, const char* locale) {
        if (!folder.empty()) setenv("LOCPATH", folder.c_str(), 1);
        set_ = std::setlocale(LC_ALL, locale) != nullptr;
    }
    ~InLocale() {
        unsetenv("LOCPATH");
        std::setlocale(LC_ALL, "C");
    }
    InLocale(const InLocale&) = delete;
    InLocale& operator=(const InLocale&) = delete;
    bool Set() const { return set_; }

private:
    bool set_ = false;
};

struct ConversionCase {
    const char* name;
    std::string folder;
    const char* locale;
    std::string converted;  // of "é Привет °"
    bool holdsDegree;
};

TEST(LocaleConversion, TextsInTheLocalesSetAndNothingKept) {
    const std::string text = "\u00e9 \u041f\u0440\u0438\u0432\u0435\u0442 \u00b0";
    const ConversionCase cases[] = {
        // ASCII: text beyond it stays UTF-8, the encoding of today's terminals.
        {"C", "", "C", text, false},
        {"C.UTF-8", "", "C.UTF-8", text, true},
        // Code page 866 has the Cyrillic letters (0x8F 0xE0 0xA8 0xA2 0xA5 0xE2)
        // and the degree sign (0xF8), not e with its acute, which the Russian
        // locale's transliteration makes a plain e.
        {"ru_RU.IBM866", RussianLocaleFolder(), "ru_RU.IBM866", "e \x8F\xE0\xA8\xA2\xA5\xE2 \xF8", true},
        // VISCII has e with its acute at 0xE9, neither Cyrillic nor the degree sign.
        {"vi_VN.VISCII", VietnameseLocaleFolder(), kVietnamese, "\xE9 ?????? ?", false},
    };
    for (const ConversionCase& conversion : cases) {
        SCOPED_TRACE(conversion.name);
        if (std::string(conversion.locale) != "C" && std::string(conversion.locale) != "C.UTF-8" && conversion.folder.empty()) {
            if (study_test::InContinuousIntegration()) ADD_FAILURE() << "localedef failed";
            continue;
        }
        const InLocale inLocale(conversion.folder, conversion.locale);
        ASSERT_TRUE(inLocale.Set());
        EXPECT_EQ(study::ForTheLocale(text), conversion.converted);
        EXPECT_EQ(study::LocaleHolds("\u00b0"), conversion.holdsDegree);
        EXPECT_TRUE(study::LocaleHolds("abc"));
        // The heap's count of bytes in use varies by a few hundred bytes
        // whatever the calls, while a converter kept by each call adds up.
        // Under a sanitizer, which keeps its own heap, both are zero.
        constexpr int kCalls = 200;
        const std::size_t before = mallinfo2().uordblks;
        for (int call = 0; call < kCalls; ++call) {
            study::ForTheLocale(text);
            study::LocaleHolds("\u00b0");
        }
        const std::size_t after = mallinfo2().uordblks;
        const std::size_t grown = after > before ? after - before : 0;
        EXPECT_LT(grown, std::size_t{kCalls} * 16) << grown / kCalls << " bytes kept by each call";
    }
}

}  // namespace
