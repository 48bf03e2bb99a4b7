#include "platform/core/FileContents.h"
#include "tests/app/program/ProgramProcess.h"
#include "tools/serve/ConfigurationService.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <regex>
#include <unistd.h>

namespace harrowmere::program {
namespace {

namespace fs = std::filesystem;
using fixtures::runHarrowmere;

// What the dynamic loader loads, at start and later, as it reports it with LD_DEBUG=files.
class ModuleLoadingTest : public ::testing::Test {
protected:
    void SetUp() override {
        work = fs::temp_directory_path() / ("harrowmere-modules-" + std::to_string(::getpid()));
        fs::remove_all(work);
        fs::create_directories(work / "loader");
        service =
            serve::ConfigurationService::start(fs::path(HARROWMERE_SOURCE_DIR) / "tests/app/program/fixture");
        ASSERT_NE(service, nullptr);
    }
    void TearDown() override { fs::remove_all(work); }

    // Runs the program with the loader's report on, and gives the report.
    std::string runRecordingLoads(const std::vector<std::string>& arguments,
                                  const fs::path& program = HARROWMERE_PROGRAM) {
        // The web engine as a person's run has it, not as test programs turn it off.
        outcome = runHarrowmere(arguments, work, {},
                                "HARROWMERE_WEB_ENGINE=webkit LD_DEBUG=files LD_DEBUG_OUTPUT=" +
                                    (work / "loader" / "objects").string(),
                                program);
        std::string report;
        for (const auto& file : fs::directory_iterator(work / "loader")) {
            report += platform::readFileContents(file.path()).value_or("");
        }
        return report;
    }

    // A copy of the program in a folder of its own, with only the named modules beside it.
    fs::path copyOfTheProgram(const std::vector<std::string>& modules) const {
        const fs::path folder = work / "bare";
        fs::create_directories(folder);
        fs::copy_file(HARROWMERE_PROGRAM, folder / "harrowmere");
        fs::permissions(folder / "harrowmere", fs::perms::owner_all);
        for (const auto& module : modules) {
            fs::create_symlink(fs::canonical(fs::path(HARROWMERE_PROGRAM).parent_path() / module),
                               folder / module);
        }
        return folder / "harrowmere";
    }

    // How many times the loader brought in an object whose name holds `name`. A "relocation
    // dependency" line only says that another library bound a symbol to an object already loaded.
    static long loads(const std::string& report, const std::string& name) {
        const std::regex loaded("file=[^ ]*" + name +
                                "[^ ]* \\[0\\];  (needed|dynamically loaded) by [^ ]+ \\[0\\]\n");
        return std::distance(std::sregex_iterator(report.begin(), report.end(), loaded),
                             std::sregex_iterator());
    }

    fs::path work;
    std::unique_ptr<serve::ConfigurationService> service;
    fixtures::ProgramOutcome outcome;
};

TEST_F(ModuleLoadingTest, ARunWithoutSoundsOrPagesLoadsNeitherModuleNorTheLibrariesBehindThem) {
    const auto report =
        runRecordingLoads({"--headless", "--data-url", service->dataURL("FIXTURE"), "--run-for", "1"});
    ASSERT_EQ(outcome.exitCode, 0) << outcome.standardError;
    ASSERT_GT(loads(report, "libcurl"), 0) << report;
    for (const char* name :
         {"harrowmere_media", "harrowmere_desktop", "libavformat", "libavcodec", "libswscale", "libSDL2",
          "harrowmere_web", "libwebkit2gtk", "libjavascriptcoregtk", "libgtk-3", "libgdk-3"}) {
        EXPECT_EQ(loads(report, name), 0) << name;
    }
}

TEST_F(ModuleLoadingTest, TheDemosThemeSoundLoadsTheMediaModuleOnceAndNoWindowLibrary) {
    const auto report = runRecordingLoads({"--headless", "--demo", "--run-for", "3"});
    ASSERT_EQ(outcome.exitCode, 0) << outcome.standardError;
    EXPECT_EQ(loads(report, "harrowmere_media.so"), 1) << report;
    EXPECT_EQ(loads(report, "libavformat"), 1);
    EXPECT_EQ(loads(report, "libSDL2"), 0);
    EXPECT_EQ(outcome.standardError.find("harrowmere_media.so Error"), std::string::npos)
        << outcome.standardError;
}

TEST_F(ModuleLoadingTest, HelpAndMistakesAreAnsweredWithoutTheProgramModuleOrItsLibraries) {
    for (const std::vector<std::string>& arguments :
         {std::vector<std::string>{"--help"}, std::vector<std::string>{"--colour"}}) {
        const auto report = runRecordingLoads(arguments);
        EXPECT_EQ(outcome.exitCode, arguments.front() == "--help" ? 0 : 2) << outcome.standardError;
        for (const char* name : {"harrowmere_program", "libcurl", "libpango", "libicu"}) {
            EXPECT_EQ(loads(report, name), 0) << arguments.front() << " loaded " << name;
        }
    }
}

TEST_F(ModuleLoadingTest, WithoutTheProgramModuleHelpStillAnswersAndARunFailsWithOneLine) {
    // A copy of the program alone, as if its module had not been installed.
    const auto bare = copyOfTheProgram({});
    EXPECT_EQ(runHarrowmere({"--help"}, work, {}, {}, bare).exitCode, 0);
    const auto run =
        runHarrowmere({"--headless", "--data-url", service->dataURL("FIXTURE")}, work, {}, {}, bare);
    EXPECT_EQ(run.exitCode, 3);
    EXPECT_TRUE(std::regex_match(
        run.standardError, std::regex("harrowmere: cannot run: harrowmere_program.so not found in [^\n]*\n")))
        << run.standardError;
}

TEST_F(ModuleLoadingTest, WithoutTheMediaModuleTheDemoRunsSilentAfterOneConsoleLine) {
    // As if the media module had not been installed.
    const auto bare = copyOfTheProgram({"harrowmere_program.so"});
    const auto report = runRecordingLoads({"--headless", "--demo", "--run-for", "3", "--bundle",
                                           (fs::path(HARROWMERE_SOURCE_DIR) / "resources").string()},
                                          bare);
    ASSERT_EQ(outcome.exitCode, 0) << outcome.standardError;
    const std::regex line(
        "harrowmere_media.so Error Function 'loadModule\\(_:entry:\\)' Line: \\d+ not found in ");
    EXPECT_EQ(
        std::distance(std::sregex_iterator(outcome.standardError.begin(), outcome.standardError.end(), line),
                      std::sregex_iterator()),
        1)
        << outcome.standardError;
    EXPECT_EQ(loads(report, "libavformat"), 0);
}

} // namespace
} // namespace harrowmere::program
