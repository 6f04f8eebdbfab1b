// Where odecompare-study finds its Russian messages: in "locale" beside its
// executable (the build tree), else in share/locale seen from bin/ (an
// installed program), whatever the current directory.
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "study/tests/run_study.h"

namespace {

namespace fs = std::filesystem;

const std::string kCatalogueFile = "ru/LC_MESSAGES/odecompare-study.mo";
const std::string kRussianHelp = "Использование: odecompare-study [ПАРАМЕТР]...";
const std::string kEnglishHelp = "Usage: odecompare-study [OPTION]...";

// The catalogue that the build made beside its program.
std::string BuiltCatalogue() { return fs::path(STUDY_PROGRAM_PATH).parent_path().string() + "/locale/" + kCatalogueFile; }

struct Layout {
    const char* name;
    const char* program;    // under the scratch directory
    const char* catalogue;  // the locale directory under it, or none
    const std::string& helpStart;
    const char* plainFile = "";  // an ordinary file made under the scratch directory, or none
};

TEST(CataloguePlace, BesideTheProgramOrInShareLocaleSeenFromBin) {
    struct stat status {};
    if (stat(BuiltCatalogue().c_str(), &status) != 0) GTEST_SKIP() << "no catalogue was built (msgfmt is missing)";
    if (study_test::RussianLocalePath().empty()) {
        if (study_test::InContinuousIntegration()) FAIL() << "localedef failed";
        GTEST_SKIP() << "no Russian locale could be made here (localedef, package locales)";
    }
    const Layout layouts[] = {
        {"installed", "usr/bin/odecompare-study", "usr/share/locale", kRussianHelp},
        // Only a directory "locale" beside the program is a catalogue.
        {"installed, beside a file named locale", "usr/bin/odecompare-study", "usr/share/locale", kRussianHelp,
         "usr/bin/locale"},
        {"beside the program", "build/odecompare-study", "build/locale", kRussianHelp},
        // Neither of them: gettext must not look in the current directory.
        {"in the current directory only", "bin/odecompare-study", "", kEnglishHelp},
    };
    std::vector<std::string> environment = study_test::RussianLocalePath();
    for (const std::string& entry : study_test::LangEnvironment("ru_RU.UTF-8")) environment.push_back(entry);
    for (const Layout& layout : layouts) {
        SCOPED_TRACE(layout.name);
        study_test::ScratchDirectory scratch;
        const fs::path root = scratch.Path();
        const fs::path program = root / layout.program;
        fs::create_directories(program.parent_path());
        fs::copy_file(STUDY_PROGRAM_PATH, program);
        const fs::path catalogue = std::string(layout.catalogue).empty() ? root : root / layout.catalogue;
        fs::create_directories((catalogue / kCatalogueFile).parent_path());
        fs::copy_file(BuiltCatalogue(), catalogue / kCatalogueFile);
        if (*layout.plainFile != '\0') std::ofstream(root / layout.plainFile) << "not a catalogue\n";
        // Run from the scratch directory, where the last layout's catalogue is.
        const study_test::StudyRun help =
            study_test::RunProcess({"/bin/sh", "-c", "cd \"$1\" && exec \"$0\" --help", program.string(), root.string()},
                                   environment);
        EXPECT_EQ(help.status, 0) << help.error;
        EXPECT_TRUE(help.output.starts_with(layout.helpStart)) << help.output.substr(0, 200);
    }
}

}  // namespace

namespace {

// Without /proc (a container or a chroot that lacks it) the study cannot
// find its own executable; it then looks for its catalogue in share/locale
// seen from the current directory, as from an installed bin/.  unshare(1)
// gives it a mount namespace of its own, in a user namespace so that no
// privilege is needed, where /proc is an empty tmpfs.
TEST(CataloguePlace, WithoutProcInShareLocaleSeenFromTheCurrentDirectory) {
    constexpr const char* kUnshare = "/usr/bin/unshare";
    constexpr int kNoNamespace = 99;
    if (access(kUnshare, X_OK) != 0) GTEST_SKIP() << kUnshare << " is missing";
    if (study_test::kAddressSanitized) GTEST_SKIP() << "the sanitizers' run-time cannot work without /proc";
    struct stat status {};
    if (stat(BuiltCatalogue().c_str(), &status) != 0) GTEST_SKIP() << "no catalogue was built (msgfmt is missing)";
    if (study_test::RussianLocalePath().empty()) {
        if (study_test::InContinuousIntegration()) FAIL() << "localedef failed";
        GTEST_SKIP() << "no Russian locale could be made here (localedef, package locales)";
    }
    study_test::ScratchDirectory scratch;
    const fs::path root = scratch.Path();
    fs::create_directories(root / "usr/bin");
    const fs::path catalogue = root / "usr/share/locale" / kCatalogueFile;
    fs::create_directories(catalogue.parent_path());
    fs::copy_file(BuiltCatalogue(), catalogue);
    std::vector<std::string> environment = study_test::RussianLocalePath();
    for (const std::string& entry : study_test::LangEnvironment("ru_RU.UTF-8")) environment.push_back(entry);
    const study_test::StudyRun help = study_test::RunProcess(
        {kUnshare, "--user", "--map-root-user", "--mount", "/bin/sh", "-c",
         "mount -t tmpfs none /proc 2>/dev/null || exit " + std::to_string(kNoNamespace) + "\ncd \"$1\" && exec \"$0\" --help",
         STUDY_PROGRAM_PATH, (root / "usr/bin").string()},
        environment);
    if (help.status == kNoNamespace || help.error.starts_with("unshare:")) {
        GTEST_SKIP() << "no user and mount namespace here: " << help.error;
    }
    EXPECT_EQ(help.status, 0) << help.error;
    EXPECT_TRUE(help.output.starts_with(kRussianHelp)) << help.output.substr(0, 200);
}

}  // namespace
