#include "tests/app/program/FixtureService.h"
#include "tests/app/program/ProgramProcess.h"

#include <gtest/gtest.h>

namespace harrowmere::program {
namespace {

using fixtures::hasLineWith;

// The fixture's games and tours, played as a person would: no form, summary or tutorial may
// leave the user stuck or tell them a wrong number.
class GamesEndToEndTest : public fixtures::FixtureServiceTest {
protected:
    fixtures::ProgramOutcome run(const std::string& script, const std::vector<std::string>& options = {}) {
        return runScript("GAMES", script, options);
    }
};

TEST_F(GamesEndToEndTest, ASecondTapOnAddOpensNoSecondFormAndCancelClosesTheOne) {
    const auto outcome = run("wait-for Deck of dares\n"
                             "tap Add\n"
                             "expect Cancel\n"
                             "tap Add\n"
                             "tap Cancel\n"
                             "expect-not Cancel\n"
                             "expect-not Save\n"
                             // The game goes on under no dimming: the TRUTH button deals.
                             "tap 110 510\n"
                             "expect Name every knot you know\n");
    EXPECT_EQ(outcome.exitCode, 0) << outcome.standardError;
}

TEST_F(GamesEndToEndTest, OnATabletTheTruthAndDareButtonsStayAboveTheBannerAndTheTabBar) {
    // The usable area ends at 920 (1024 less the tab bar and the banner); quarter-width squares
    // at four fifths of its height would reach 1069.
    const auto outcome = run("wait-for Deck of dares\n"
                             "dump -\n"
                             "tap 226 824\n"
                             "expect Name every knot you know\n",
                             {"--device", "tablet"});
    ASSERT_EQ(outcome.exitCode, 0) << outcome.standardError;
    EXPECT_TRUE(hasLineWith(outcome.standardOutput, {"Button (130.6,728 192x192)"}))
        << outcome.standardOutput;
    EXPECT_TRUE(hasLineWith(outcome.standardOutput, {"Button (445.4,728 192x192)"}))
        << outcome.standardOutput;
}

TEST_F(GamesEndToEndTest, TheSummaryCountsTheQuestionsShownAndTheScoreStopsAtItsLargest) {
    // Two of the three questions have a right answer, "Aye"; each is worth the largest score.
    const auto outcome = run("tab Quiz\n"
                             "tap Aye\n"
                             "expect 9223372036854775807 pts\n"
                             "wait 1.2\n"
                             "tap Aye\n"
                             "wait 1.2\n"
                             "expect QUIZ COMPLETE\n"
                             "expect Answers: 2/2\n"
                             "expect Points: 9223372036854775807 pts\n");
    EXPECT_EQ(outcome.exitCode, 0) << outcome.standardError;
}

TEST_F(GamesEndToEndTest, AQuizWithoutQuestionsHasNoAnswerToTap) {
    // The answer boxes lie in the lower half, below the summary.
    const auto outcome = run("tab No questions\n"
                             "expect QUIZ COMPLETE\n"
                             "tap OK\n"
                             "expect-not QUIZ COMPLETE\n"
                             "tap 187 420\n"
                             "tap 187 540\n"
                             "wait 1.2\n"
                             "expect-not QUIZ COMPLETE\n");
    EXPECT_EQ(outcome.exitCode, 0) << outcome.standardError;
    EXPECT_EQ(outcome.standardError.find("incorrect"), std::string::npos) << outcome.standardError;
}

TEST_F(GamesEndToEndTest, ATutorialWithNowhereToGoGivesTheBarsBackAndLeaves) {
    const auto outcome = run("tab Tours\n"
                             "tap Open the tour\n"
                             "expect-not Open the tour\n"
                             "tap Done\n"
                             "expect Open the tour\n"
                             "tab Cards\n"
                             "expect Deck of dares\n");
    EXPECT_EQ(outcome.exitCode, 0) << outcome.standardError;
    EXPECT_NE(outcome.standardError.find("nextScreennowhere"), std::string::npos) << outcome.standardError;
}

TEST_F(GamesEndToEndTest, ThePagedTourPictureTakesThePageViewsSize) {
    const auto outcome = run("tab Tours\n"
                             "tap Open the paged tour\n"
                             "dump -\n");
    ASSERT_EQ(outcome.exitCode, 0) << outcome.standardError;
    // From below the navigation bar down to the tab bar, as the page view is, not the screen's
    // height.
    EXPECT_TRUE(hasLineWith(outcome.standardOutput, {"PageScrollView (0,64 375x603)"}))
        << outcome.standardOutput;
    EXPECT_TRUE(hasLineWith(outcome.standardOutput, {"      View (0,64 375x603)"})) << outcome.standardOutput;
    EXPECT_TRUE(hasLineWith(outcome.standardOutput, {"ImageView (0,64 375x603) image"}))
        << outcome.standardOutput;
}

} // namespace
} // namespace harrowmere::program
