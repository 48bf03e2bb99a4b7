/*
 * Drives the whole program through reloads and switches between two apps, then looks for a loading
 * screen in the view dump it prints. The base fixture supplies the work folder and SetUp adds the
 * service. The test goes through a table of two runs, each pairing arguments and environment with
 * a script; one starts in the app with tabs and ends in the other, and the second goes the
 * opposite way.
 */
#include "tests/app/program/ProgramProcess.h"
#include "tools/serve/ConfigurationService.h"

#include <filesystem>
#include <gtest/gtest.h>

namespace harrowmere::program {
namespace {

namespace fs = std::filesystem;

// The demo's two apps, served as harrowmere-serve serves a folder: the demo with tabs and Harbour
// Lite without. Every reload, whichever way it starts, must end with the new root taking taps
// and no loading screen left over it; each `expect` also fails on text under a cover.
class RefreshEndToEndTest : public fixtures::WorkFolderTest {
protected:
    void SetUp() override {
        // The base must run first, because it creates the work folder that the runs use.
        WorkFolderTest::SetUp();
        service = serve::ConfigurationService::start(fs::path(HARROWMERE_SOURCE_DIR) / "resources/demo");
        ASSERT_NE(service, nullptr);
    }

    std::unique_ptr<serve::ConfigurationService> service;
};

TEST_F(RefreshEndToEndTest, EveryReloadGivesANewRootThatTakesTapsWithNoLoadingScreenLeft) {
    // Covers three ways to a new root: Refresh on the home tab, Reload in the menus, and choosing
    // Harbour Lite from the app list. After each one the script waits for text of the root and
    // then uses a tab or a row, which would fail if the root did not respond. The dump stays last
    // so that it shows the views after the final switch.
    constexpr const char* withTabs = "wait-for Welcome\n"
                                     "tab Gallery\n"
                                     "tab Home\n"
                                     "tap Refresh\n"
                                     "wait-for Welcome\n"
                                     "tab Gallery\n"
                                     "expect Gallery\n"
                                     "tab Menus\n"
                                     "wait-for Favourites\n"
                                     "swipe up\n"
                                     "wait 1\n"
                                     "swipe up\n"
                                     "wait 1\n"
                                     "tap Reload\n"
                                     "wait-for Welcome\n"
                                     "tab Menus\n"
                                     "expect Favourites\n"
                                     "tap Our apps\n"
                                     "wait-for Harbour Lite\n"
                                     "tap Harbour Lite\n"
                                     "wait-for Quayside\n"
                                     "tap Tide table\n"
                                     "wait 1\n"
                                     "expect Tide table\n"
                                     "dump -\n";
    // Starts without tabs, so it has to leave the tide table with back before it can tap Reload.
    // Choosing Harrowmere Demo at the end replaces a root without tabs by one with them, and the
    // Gallery tab shows that the new bar works.
    constexpr const char* withoutTabs = "wait-for Quayside\n"
                                        "tap Refresh\n"
                                        "wait-for Quayside\n"
                                        "tap Tide table\n"
                                        "wait 1\n"
                                        "back\n"
                                        "wait 1\n"
                                        "tap Reload\n"
                                        "wait-for Quayside\n"
                                        "tap Our apps\n"
                                        "wait-for Harrowmere Demo\n"
                                        "tap Harrowmere Demo\n"
                                        "wait-for Welcome\n"
                                        "tab Gallery\n"
                                        "expect Gallery\n"
                                        "dump -\n";
    const struct {
        const char* name;
        std::vector<std::string> arguments;
        std::string environment;
        const char* script;
    } runs[] = {
        // The demo points the app list at its own service.
        {"the demo, with tabs, then its app list", {"--demo"}, "", withTabs},
        {"an app without tabs, the app list's service set",
         {"--data-url", service->dataURL("HARROWMEREDEMO02")},
         "HARROWMERE_APP_LIST_SERVICE=" + service->address(),
         withoutTabs},
    };
    for (const auto& run : runs) {
        // A copy, because the table is const and the arguments common to both runs are added here.
        auto arguments = run.arguments;
        arguments.insert(arguments.end(), {"--headless", "--script", "-"});
        // The runs follow one another in the same work folder, so the second overwrites the stream
        // files of the first; the outcome already holds their contents by then.
        const auto outcome = fixtures::runHarrowmere(arguments, work, run.script, run.environment);
        EXPECT_EQ(outcome.exitCode, 0) << run.name << "\n" << outcome.standardError;
        // The frame is part of the search, so only an indicator over the full 375x667 screen
        // counts and a smaller one elsewhere is allowed. Empty output would pass too, which is why
        // the exit code is checked first.
        EXPECT_EQ(outcome.standardOutput.find("ActivityIndicatorView (0,0 375x667)"), std::string::npos)
            << run.name << "\n"
            << outcome.standardOutput;
    }
}

} // namespace
} // namespace harrowmere::program
