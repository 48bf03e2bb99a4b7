/*
 * Plays the button version of truth or dare with real taps and checks what the player sees,
 * together with the ad rate the screen takes over while it is open. openGame builds the screen
 * from a list of entries and has to run before a press, because press reads the card's text from
 * that screen. The text comes back only after the animations have ended, so the frames and colours
 * checked next are the final ones.
 */
#include "games/TruthOrDareViewController.h"

#include "platform/kits/Interstitial.h"
#include "runtime/AdSettings.h"
#include "tests/games/GamesFixture.h"

#include <gtest/gtest.h>
#include <set>
#include <string>
#include <vector>

namespace harrowmere::fixtures {
namespace {

namespace ui = platform::ui;
using platform::graphics::Rect;

class ButtonTruthOrDareTest : public GamesFixture {
protected:
    void openGame(const std::string& children) {
        screen = open<TruthOrDareViewController>(
            R"({"itemId":"tod","itemType":"Quor_truthOrDare","itemNickname":"Truth or dare",
            "childItems":[)" +
            children + "]}");
    }
    // Presses and lets every animation of the press end.
    std::string press(const std::shared_ptr<ui::Button>& button) {
        touches().tap(*button);
        settle(1.2);
        return screen->displayTextView->text();
    }
    std::shared_ptr<TruthOrDareViewController> screen;
};

TEST_F(ButtonTruthOrDareTest, TheFirstPressGrowsACardAndLaterPressesFlipItInThePressedColour) {
    // The two rates differ so that the checks can tell whose is in force: opening the game puts 60
    // in place of the 3, and the 3 has to come back at the end. Both are set before the screen
    // opens.
    AdSettings::shared().interstitialShowRate = 3;
    AdSettings::shared().truthOrDareRate = 60;
    // The number 5 is no text and gives no entry, so the truth pool is T1, T2 and T3 and the dare
    // pool is D1 alone.
    openGame(R"({"truth":"T1","dare":"D1"},{"truth":"T2"},{"truth":"T3"},{"truth":5})");
    EXPECT_EQ(AdSettings::shared().interstitialShowRate, 60);
    const double width = screen->screenWidth();
    const double height = screen->screenHeight();
    EXPECT_TRUE(nearlyEqual(screen->truthButton->frame(),
                            Rect{0.1 * width, 0.15 * height, 0.8 * width, 0.2 * height}));

    // Only truth presses are collected, so the dare pressed in between does not disturb the count
    // of the truth cycle.
    std::vector<std::string> shown{press(screen->truthButton)};
    ASSERT_NE(screen->displayView, nullptr);
    EXPECT_TRUE(nearlyEqual(screen->displayView->frame(),
                            Rect{0.1 * width, 0.1 * height, 0.8 * width, 0.6 * height}));
    EXPECT_EQ(screen->displayView->backgroundColor(), screen->truthButton->backgroundColor());
    EXPECT_EQ(screen->orLabel->alpha(), 0);
    // The shrunken button is a square whose right edge stays at 0.9 of the width: on a screen 320
    // wide the side is 96 and the left edge 192.
    const double side = 0.3 * width;
    EXPECT_TRUE(
        nearlyEqual(screen->dareButton->frame(), Rect{0.9 * width - side, 0.76 * height, side, side}));
    EXPECT_EQ(screen->truthButton->alpha(), 1);
    ASSERT_NE(screen->interstitial(), nullptr) << "every press requests an ad";

    const auto firstRequest = screen->interstitial();
    EXPECT_EQ(press(screen->dareButton), "D1");
    EXPECT_NE(screen->interstitial(), firstRequest);
    ASSERT_FALSE(screen->displayView->transitions().empty());
    EXPECT_EQ(screen->displayView->transitions().back(),
              (ui::ViewTransition{ui::ViewTransitionKind::FlipFromRight, 0.6}));
    EXPECT_EQ(screen->displayView->backgroundColor(), screen->dareButton->backgroundColor());

    shown.push_back(press(screen->truthButton));
    shown.push_back(press(screen->truthButton));
    // The order within a cycle is left open, hence the sets; a repeated text would leave the set
    // one short.
    EXPECT_EQ(std::set<std::string>(shown.begin(), shown.end()), (std::set<std::string>{"T1", "T2", "T3"}));
    EXPECT_EQ(screen->displayView->backgroundColor(), screen->truthButton->backgroundColor());
    EXPECT_NE(press(screen->truthButton), shown.back())
        << "a new cycle does not start with the text just shown";
    EXPECT_EQ(screen->orLabel->alpha(), 0) << "the or label never comes back";

    // The test still holds the screen, so the rate has to come back because the screen leaves the
    // window, not because it is destroyed.
    window->setRootViewController(nullptr);
    settle();
    EXPECT_EQ(AdSettings::shared().interstitialShowRate, 3);
}

TEST_F(ButtonTruthOrDareTest, PressesWithoutEntriesStillRequestAnAdAndShowTheEmptyCard) {
    // Only the dare pool gets an entry, so the truth presses before and after the dare both find
    // nothing to show.
    openGame(R"({"dare":"only a dare"})");
    EXPECT_EQ(press(screen->truthButton), TruthOrDareViewController::noTruthsText);
    EXPECT_NE(screen->interstitial(), nullptr);
    EXPECT_EQ(press(screen->dareButton), "only a dare");
    EXPECT_EQ(press(screen->truthButton), TruthOrDareViewController::noTruthsText);
}

} // namespace
} // namespace harrowmere::fixtures
