/*
 * Runs the program from its command line and checks what a caller sees of it: exit codes, the
 * exact messages, dumps, snapshots and what is kept in the home between runs. Most tests go
 * through a helper that puts the fixture's configuration in front of their own arguments. The exit
 * codes tell the outcomes apart: 0 for success, 1 for a script step that failed, 2 for wrong
 * usage, 3 for a configuration that did not load and 4 for an output that was not written. The
 * last test runs two processes on one home at the same time.
 */
#include "platform/graphics/ImageCodec.h"
#include "tests/app/program/FixtureService.h"
#include "tests/app/program/ProgramProcess.h"
#include "tools/serve/ConfigurationService.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <future>
#include <gtest/gtest.h>

namespace harrowmere::program {
namespace {

namespace fs = std::filesystem;
using fixtures::hasLineWith;
using fixtures::runHarrowmere;

// The fixture app's theme background, "#2E8B57".
constexpr std::uint8_t themeRed = 0x2E, themeGreen = 0x8B, themeBlue = 0x57;

class ProgramEndToEndTest : public fixtures::FixtureServiceTest {
protected:
    // Puts the headless mode and the fixture's address before the test's own arguments, which
    // therefore stay last. The vector is taken by value, so that a caller's list is not changed.
    // The script is what "--script -" reads.
    fixtures::ProgramOutcome run(std::vector<std::string> arguments, const std::string& script = {}) {
        arguments.insert(arguments.begin(), {"--headless", "--data-url", service->dataURL("FIXTURE")});
        return runHarrowmere(arguments, work, script);
    }
};

TEST_F(ProgramEndToEndTest, TheDumpShowsTheTabBarAndTheFirstScreen) {
    const auto outcome = run({"--dump", "-"});
    EXPECT_EQ(outcome.exitCode, 0) << outcome.standardError;
    // Selected 0 is the first tab, counted from zero. The bar's 49 points begin at 618 and end at
    // the window's lower edge, 667.
    EXPECT_NE(outcome.standardOutput.find(R"(TabBar (0,618 375x49) tabs "Harbour" "Lighthouse" selected 0)"),
              std::string::npos)
        << outcome.standardOutput;
    EXPECT_TRUE(hasLineWith(outcome.standardOutput, {"NavigationBar (0,20 375x44)"}))
        << outcome.standardOutput;
    EXPECT_TRUE(hasLineWith(outcome.standardOutput, {"    Label (", R"("Copper Kettle")"}))
        << outcome.standardOutput;
}

TEST_F(ProgramEndToEndTest, AScriptTapsATabAndItsExpectationsHold) {
    // The way back uses "tap Harbour" and not "tab Harbour", so a tab is also reached by the words
    // it shows. The 5 after "wait-for Copper Kettle" is the time limit and not part of the text.
    const auto outcome = run({"--script", "-"}, "expect Copper Kettle\n"
                                                "tab Lighthouse\n"
                                                "expect Lamp Room\n"
                                                "expect-not Copper Kettle\n"
                                                "tap Harbour\n"
                                                "wait-for Copper Kettle 5\n"
                                                "dump after.txt\n");
    EXPECT_EQ(outcome.exitCode, 0) << outcome.standardError;
    // The script named the file without a folder, so finding it here also shows that such names
    // are taken from the run's work folder.
    std::ifstream dump(work / "after.txt");
    EXPECT_TRUE(dump.good());
}

TEST_F(ProgramEndToEndTest, AFailedExpectationOrAMissingTargetExitsOneNamingTheLine) {
    const struct {
        const char* script;
        const char* message;
    } cases[] = {
        {"expect Copper Kettle\nexpect Lamp Room\n",
         "script line 2 'expect Lamp Room': expected 'Lamp Room'"},
        {"\ntap Nowhere\n", "script line 2 'tap Nowhere': nothing shown shows 'Nowhere'"},
        {"tab Attic\n", "script line 1 'tab Attic': no tab 'Attic'"},
        {"wait-for Lamp Room 0.5\n",
         "script line 1 'wait-for Lamp Room 0.5': 'Lamp Room' was not shown in time"},
    };
    for (const auto& example : cases) {
        const auto outcome = run({"--script", "-"}, example.script);
        // Exit code 1 is kept for scripts that were understood but did not hold; one that cannot
        // be read gives 2, as the next test shows.
        EXPECT_EQ(outcome.exitCode, 1) << example.script;
        EXPECT_NE(outcome.standardError.find(example.message), std::string::npos) << outcome.standardError;
    }
}

TEST_F(ProgramEndToEndTest, UsageErrorsExitTwoBeforeAnythingRuns) {
    const auto badOption = run({"--colour", "red"});
    EXPECT_EQ(badOption.exitCode, 2);
    // The whole standard error is compared, so nothing may be printed before or after the one
    // line.
    EXPECT_EQ(badOption.standardError, "harrowmere: unknown option '--colour' (see --help)\n");
    // The first line is valid and the second is not. Code 2 with the second line's number shows
    // that the script is refused as a whole for its wording.
    const auto badLine = run({"--script", "-"}, "expect Copper Kettle\nhop\n");
    EXPECT_EQ(badLine.exitCode, 2);
    EXPECT_NE(badLine.standardError.find("script line 2 'hop': unknown command"), std::string::npos);
    // Called without the helper, since help must answer without a configuration.
    const auto help = runHarrowmere({"--help"}, work);
    EXPECT_EQ(help.exitCode, 0);
    EXPECT_NE(help.standardOutput.find("--quit-when-loaded"), std::string::npos);
}

TEST_F(ProgramEndToEndTest, NumbersThatAreNoneOrOutOfRangeAndBadBundlesExitTwoWithOneLine) {
    // Each value looks like a number or a folder but cannot be used: sizes and scales near zero, a
    // width of 1e308, values that are not finite, and 1e999, which is beyond the range of a
    // double. The work folder exists but is no bundle, so existing is not enough. A "nan" at the
    // end of a wait-for is refused as a time limit and not searched for as text.
    const struct {
        std::vector<std::string> arguments;
        std::string script;
    } cases[] = {
        {{"--screen", "1e-10x667"}, ""},
        {{"--screen", "375x667@1e-12"}, ""},
        {{"--screen", "nanxnan"}, ""},
        {{"--screen", "1e308x667"}, ""},
        {{"--run-for", "inf"}, ""},
        {{"--bundle", "/nonexistent"}, ""},
        {{"--bundle", work.string()}, ""},
        {{"--script", "-"}, "wait inf\n"},
        {{"--script", "-"}, "wait-for Copper Kettle nan\n"},
        {{"--script", "-"}, "tap 1e999 5\n"},
    };
    for (const auto& example : cases) {
        const auto outcome = run(example.arguments, example.script);
        const auto shown = example.arguments.back() + " " + example.script;
        EXPECT_EQ(outcome.exitCode, 2) << shown;
        // One line break means one message, with no list of options or second error behind it.
        EXPECT_EQ(std::ranges::count(outcome.standardError, '\n'), 1) << shown << outcome.standardError;
    }
}

TEST_F(ProgramEndToEndTest, AnOutputThatWasNotWrittenExitsFour) {
    // The folder is missing, so the file cannot be made. The run itself succeeds, and yet the code
    // must not be 0, or a caller would look for an output that is not there.
    for (const auto& output : {"--snapshot", "--dump"}) {
        const auto outcome = run({output, "/nonexistent/out"});
        EXPECT_EQ(outcome.exitCode, 4) << output;
        EXPECT_EQ(outcome.standardError, "harrowmere: cannot write /nonexistent/out\n");
    }
}

TEST_F(ProgramEndToEndTest, TheSnapshotHasTheThemeColour) {
    const auto outcome = run({"--snapshot", "shot.png"});
    ASSERT_EQ(outcome.exitCode, 0) << outcome.standardError;
    const auto picture = platform::graphics::readImageFile(work / "shot.png");
    ASSERT_TRUE(picture) << picture.error().message();
    EXPECT_EQ(picture->pixelWidth(), 750);
    EXPECT_EQ(picture->pixelHeight(), 1334);
    // Mid-screen, below the bar and above the tab bar, at scale 2.
    const auto probe = picture->pixelColor(375, 700);
    // Channels run from 0 to 1, so they are scaled to bytes first: 0x2E is 46, which reads as
    // about 0.18. The tolerance of 1 allows for rounding on the way.
    EXPECT_NEAR(probe.red * 255, themeRed, 1);
    EXPECT_NEAR(probe.green * 255, themeGreen, 1);
    EXPECT_NEAR(probe.blue * 255, themeBlue, 1);
}

TEST_F(ProgramEndToEndTest, QuitWhenLoadedEndsOnceTheRootInterfaceIsIn) {
    // No script waits for the screen here. The label in the dump shows that the program did not
    // quit before the first screen was built.
    const auto outcome = run({"--quit-when-loaded", "--dump", "-"});
    EXPECT_EQ(outcome.exitCode, 0) << outcome.standardError;
    EXPECT_NE(outcome.standardOutput.find("\"Copper Kettle\""), std::string::npos);
}

TEST_F(ProgramEndToEndTest, AFirstScreenThatMakesNoScreenEndsTheRunSayingWhy) {
    // The same outcome is asked of a plain run, of one that quits when loaded and of one that
    // dumps, since each could end in its own way.
    const std::vector<std::vector<std::string>> runs{{}, {"--quit-when-loaded"}, {"--dump", "-"}};
    // Each list is copied, as the insertion changes it and the lists are constant.
    for (auto arguments : runs) {
        arguments.insert(arguments.begin(), {"--headless", "--data-url", service->dataURL("NOSCREEN")});
        SCOPED_TRACE(arguments.back());
        const auto outcome = runHarrowmere(arguments, work);
        // The configuration did load, so this counts as success; only the message tells the person
        // why the window is empty.
        EXPECT_EQ(outcome.exitCode, 0) << outcome.standardError;
        EXPECT_EQ(outcome.standardError,
                  "harrowmere: the configuration is in, but its first screen, of item type "
                  "'Quor_notBuiltYet', makes no screen: the window shows nothing\n");
    }
}

TEST_F(ProgramEndToEndTest, ADeadServiceShowsTheErrorAlertAndExitsThree) {
    // The address must be taken while the service still lives. Once it is reset nothing listens
    // there, and the connection is refused.
    const auto deadURL = service->dataURL("FIXTURE");
    service.reset();
    const auto outcome = runHarrowmere({"--headless", "--data-url", deadURL, "--dump", "-"}, work);
    EXPECT_EQ(outcome.exitCode, 3) << outcome.standardError;
    EXPECT_EQ(outcome.standardError,
              "harrowmere: the configuration did not load: could not connect to the server\n");
    // The dump is written although the run ends with 3, and it shows the alert as a person would
    // see it, with its title and the button to try again.
    EXPECT_TRUE(hasLineWith(outcome.standardOutput, {"Label (", R"() "Error")"})) << outcome.standardOutput;
    EXPECT_TRUE(hasLineWith(outcome.standardOutput, {"Button (", R"() "Refresh")"}))
        << outcome.standardOutput;
    EXPECT_NE(outcome.standardOutput.find("alert \"Error\""), std::string::npos);
}

TEST_F(ProgramEndToEndTest, TheWindowStartsAndQuitsUnderTheDummyVideoDriver) {
    // The dummy driver lets SDL open a window without a display. This script ends with its own
    // "quit", where the headless ones simply run out.
    const auto outcome = runHarrowmere(
        {"--window", "--data-url", service->dataURL("FIXTURE"), "--script", "-"}, work,
        "wait-for Copper Kettle\ntab Lighthouse\nexpect Lamp Room\nquit\n", "SDL_VIDEODRIVER=dummy");
    EXPECT_EQ(outcome.exitCode, 0) << outcome.standardError;
}

TEST_F(ProgramEndToEndTest, TheDemoRunsThroughEveryTabWithoutAConsoleError) {
    const auto outcome = runHarrowmere({"--demo", "--headless", "--dump", "-", "--script", "-"}, work,
                                       "wait-for Welcome\n"
                                       "tab Gallery\n"
                                       "wait 0.5\n"
                                       "tab Extras\n"
                                       "wait 0.5\n"
                                       "tab Home\n"
                                       "expect Welcome\n");
    EXPECT_EQ(outcome.exitCode, 0) << outcome.standardError << outcome.standardOutput;
    // This is the form of the console's error lines, so one from any tab fails the test, whichever
    // function reports it.
    EXPECT_EQ(outcome.standardError.find(" Error Function '"), std::string::npos) << outcome.standardError;
    // Console lines go to standard error, never into the dump on standard output.
    EXPECT_NE(outcome.standardError.find("REQUEST JSON SNIPPET"), std::string::npos) << outcome.standardError;
    EXPECT_EQ(outcome.standardOutput.find("REQUEST JSON SNIPPET"), std::string::npos)
        << outcome.standardOutput;
    // The script has come back to Home by now, so the dump is of the app still standing after the
    // round through its tabs.
    EXPECT_TRUE(hasLineWith(outcome.standardOutput, {"TabBar (", R"("Home")"})) << outcome.standardOutput;
}

// The canvas's bar button offers the sheet; the first tap adds the screen to the favourites,
// the second decorates its canvas with a text box, and going to another tab archives it.
std::string decorate(const std::string& tab, const std::string& screen, double pause) {
    // The button is tapped by its place: 42 is the middle of the navigation bar, which reaches
    // from 20 to 64, and 352 is near the right edge of 375. The pause lets the sheet come up
    // before its entries are tapped.
    const std::string sheet = "tap 352 42\nwait 0.5\n";
    // The sheet is opened twice, as each choice closes it. The longer pauses follow the two steps
    // that save, the favourite and the leaving of the canvas, and so set the rhythm in which two
    // runs can alternate.
    return "wait-for Quay Wall\n"
           "tab " +
           tab + "\nwait-for " + screen + "\n" + sheet + "tap Add To Favorites\nwait " +
           std::to_string(pause) + "\n" + sheet +
           "tap Edit Screen\nwait 0.5\ntap Add Text Box\nwait 0.5\ntab Kept\nwait " + std::to_string(pause) +
           "\nexpect " + screen + "\n";
}

// Two windows of one user: two runs on one home at once, each adding a favourite and
// decorating a canvas of its own, their saves interleaved. A run afterwards finds both
// favourites and both canvases.
TEST_F(ProgramEndToEndTest, TwoRunsOnOneHomeKeepEveryFavouriteAndBothCanvases) {
    const std::vector<std::string> sharedArguments{"--headless", "--data-url", service->dataURL("SHARED"),
                                                   "--script", "-"};
    const fs::path first = work / "first";
    const fs::path second = work / "second";
    fs::create_directories(first / "home");
    fs::create_directories(second);
    // Each run has a work folder of its own, but both homes are the same folder on disk. The
    // second folder is made without a home, as the link could not be created over an existing one.
    fs::create_directory_symlink(first / "home", second / "home");

    // The second run starts its saves a moment after the first, and they alternate.
    auto quay = std::async(std::launch::async, [&] {
        return fixtures::runHarrowmere(sharedArguments, first, decorate("Quay", "Quay Wall", 1.0));
    });
    auto dunes = std::async(std::launch::async, [&] {
        return fixtures::runHarrowmere(sharedArguments, second,
                                       "wait 0.5\n" + decorate("Dunes", "Dune Path", 1.0));
    });
    for (auto* run : {&quay, &dunes}) {
        // get() waits for its run to end, so both have finished saving before the third run reads
        // the home.
        const auto outcome = run->get();
        EXPECT_EQ(outcome.exitCode, 0) << outcome.standardError;
    }

    // A fresh process can know of the text boxes and favourites only from the home. If one run had
    // written its older state over the other's, a canvas would lack its text or Kept one of its
    // two screens, and the script would fail.
    const auto after = fixtures::runHarrowmere(sharedArguments, first,
                                               "wait-for Quay Wall\nwait 0.5\n"
                                               "expect Enter Text Here\n"
                                               "tab Dunes\nwait-for Dune Path\nwait 0.5\n"
                                               "expect Enter Text Here\n"
                                               "tab Kept\nwait 0.5\n"
                                               "expect Quay Wall\n"
                                               "expect Dune Path\n");
    EXPECT_EQ(after.exitCode, 0) << after.standardError;
}

} // namespace
} // namespace harrowmere::program
