#include "tests/app/program/FixtureService.h"
#include "tests/app/program/ProgramProcess.h"
#include "tools/serve/ConfigurationService.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>

namespace harrowmere::program {
namespace {

namespace fs = std::filesystem;
using fixtures::hasLineWith;

// What a script can do and see beyond taps: the Return key, swipes of a given length from a
// view or a point, and the sounds and movies playing, on the fixture's apps.
class ScriptEndToEndTest : public fixtures::FixtureServiceTest {
protected:
    fixtures::ProgramOutcome run(const std::string& appId, const std::string& script) {
        // The call screen asks the fixture's link script for its movie.
        return runScript(appId, script, {}, "HARROWMERE_VIDEO_LINK_SERVICE=" + service->address());
    }
};

TEST_F(ScriptEndToEndTest, ReturnEndsTheEditAndTypedBackslashesStayText) {
    const auto outcome = run("PLAYBACK", "wait-for No name yet\n"
                                         "tap boatName\n"
                                         "type Sea\\nSwallow\n"
                                         // Typing presses no key: the bound label waits for Return.
                                         "expect No name yet\n"
                                         "return\n"
                                         "expect Sea\\nSwallow\n"
                                         "return\n");
    EXPECT_EQ(outcome.exitCode, 1) << outcome.standardError;
    // The first Return ended the edit, so the second has no field to press it in.
    EXPECT_NE(outcome.standardError.find("script line 7 'return': nothing is being edited"),
              std::string::npos)
        << outcome.standardError;
}

TEST_F(ScriptEndToEndTest, ASwipeOfAGivenLengthThrowsTheCardThatAShortOneDoesNot) {
    // The TRUTH button, a picture without a title, lies at the bottom left.
    const auto outcome = run("GAMES", "wait-for Deck of dares\n"
                                      "tap 110 510\n"
                                      "expect Name every knot you know\n"
                                      "swipe right Name every knot you know\n"
                                      "expect Name every knot you know\n"
                                      "swipe right Name every knot you know by 200\n"
                                      "expect Row the length of the quay\n"
                                      "swipe left 187 260 by 200\n"
                                      "expect Name every knot you know\n");
    EXPECT_EQ(outcome.exitCode, 0) << outcome.standardError;
}

TEST_F(ScriptEndToEndTest, TheDumpListsTheSoundsAndTheMoviesPlaying) {
    const auto outcome = run("PLAYBACK", "wait-for Ring the bell\n"
                                         "dump before.txt\n"
                                         "tap Ring the bell\n"
                                         "dump rung.txt\n"
                                         "tab Call\n"
                                         "dump -\n");
    ASSERT_EQ(outcome.exitCode, 0) << outcome.standardError;
    const auto dumped = [this](const char* file) {
        std::ifstream stream(work / file);
        return std::string(std::istreambuf_iterator<char>(stream), {});
    };
    const std::string theme = "sound \"" + service->address() + "/sounds/bell.wav\" looping";
    const std::string ring = "sound \"" + service->address() + "/sounds/bell.wav?once\" once";
    const std::string movie = "movie \"" + service->address() + "/videos/drift.mp4\"";
    const auto before = dumped("before.txt");
    EXPECT_TRUE(hasLineWith(before, {theme})) << before;
    EXPECT_FALSE(hasLineWith(before, {ring})) << before;
    const auto rung = dumped("rung.txt");
    EXPECT_TRUE(hasLineWith(rung, {theme})) << rung;
    EXPECT_TRUE(hasLineWith(rung, {ring})) << rung;
    EXPECT_FALSE(hasLineWith(rung, {"movie "})) << rung;
    // The thirty-second movie plays on while the script goes on.
    EXPECT_TRUE(hasLineWith(outcome.standardOutput, {movie})) << outcome.standardOutput;
}

TEST_F(ScriptEndToEndTest, AShortLoopingSoundDoesNotKeepTheProgramBusy) {
    const auto outcome = run("SHORTLOOP", "expect Ship's clock\n"
                                          "dump -\n");
    EXPECT_EQ(outcome.exitCode, 0) << outcome.standardError;
    EXPECT_TRUE(hasLineWith(outcome.standardOutput, {"sound \"", "/sounds/tick.wav\" looping"}))
        << outcome.standardOutput;
}

} // namespace
} // namespace harrowmere::program
