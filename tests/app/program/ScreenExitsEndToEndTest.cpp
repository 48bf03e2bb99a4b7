/*
 * Runs the program headless through two screens that close without a tap, and checks what is left
 * afterwards. One test reads the frames of the bars from the final dump; the other relies on the
 * script's own wait, whose failure shows in the exit code.
 */
#include "tests/app/program/FixtureService.h"
#include "tests/app/program/ProgramProcess.h"
#include "tools/serve/ConfigurationService.h"

#include <filesystem>
#include <gtest/gtest.h>

namespace harrowmere::program {
namespace {

using fixtures::runHarrowmere;

// Screens that end by themselves, run as a person would meet them: each must leave the app
// usable, its bars where they belong.
using ScreenExitsEndToEndTest = fixtures::WorkFolderTest;

TEST_F(ScreenExitsEndToEndTest, AfterTheLoadingSequenceAndBackTheBarSitsBelowTheStatusBar) {
    // Nothing is tapped during the four seconds: the sequence has to end by itself before back is
    // used.
    const auto outcome = runHarrowmere({"--demo", "--headless", "--script", "-"}, work,
                                       "wait-for Welcome\n"
                                       "tab Menus\n"
                                       "tap Loading sequence\n"
                                       "wait 4\n"
                                       "expect Tour finished\n"
                                       "back\n"
                                       "wait 1\n"
                                       "expect Lighthouse page\n"
                                       "dump -\n");
    EXPECT_EQ(outcome.exitCode, 0) << outcome.standardError;
    EXPECT_NE(outcome.standardOutput.find("StatusBarView (0,0 375x20)"), std::string::npos)
        << outcome.standardOutput;
    // The status bar covers 0 to 20, so the navigation bar must start at 20; a start at 0 would
    // put it underneath.
    EXPECT_NE(outcome.standardOutput.find("NavigationBar (0,20 375x44)"), std::string::npos)
        << outcome.standardOutput;
}

TEST_F(ScreenExitsEndToEndTest, ASplashWithoutPagesGivesTheRootAtOnce) {
    const auto service = fixtures::startSourceService("tests/app/program/fixture");
    // The service must stay alive until the run ends, as the program loads its configuration from
    // it.
    ASSERT_NE(service, nullptr);
    const auto outcome = fixtures::runScript(service->dataURL("SPLASH"), work, "wait-for Copper Kettle 5\n");
    EXPECT_EQ(outcome.exitCode, 0) << outcome.standardError;
}

} // namespace
} // namespace harrowmere::program
