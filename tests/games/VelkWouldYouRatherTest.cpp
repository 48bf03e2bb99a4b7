/*
 * Checks how a would-you-rather screen picks its next pair, invents vote figures and moves from
 * one card to the next. One test calls the picker directly on parsed JSON, while the others open a
 * screen and drive it with taps or by filling its labels. Moving on replaces the content view, so
 * the helpers look it up again through the screen on each call. The skip test changes shared ad
 * settings before it opens a screen, so that the outcome and delay of an ad are fixed by then.
 */
#include "games/LayoutLoading.h"
#include "games/VelkWouldYouRatherViewController.h"
#include "platform/core/Random.h"
#include "platform/core/Settings.h"
#include "platform/kits/AdsKit.h"
#include "platform/kits/InterstitialAdScreen.h"
#include "runtime/AdSettings.h"
#include "runtime/ConfigurationItems.h"
#include "tests/games/GamesFixture.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace harrowmere::fixtures {
namespace {

namespace ui = platform::ui;
using Pair = VelkWouldYouRatherTupleQuestion;

// The children are pasted between the brackets as raw JSON, so several objects need commas between
// them and an empty string gives an empty list.
std::string wouldYouRather(const std::string& children) {
    return R"({"itemId":"wyr","itemType":"Quor_wouldYouRather","itemNickname":"Would you rather","childItems":[)" +
           children + "]}";
}

class WouldYouRatherTest : public GamesFixture {
protected:
    void openGame(const std::string& children) {
        screen = open<VelkWouldYouRatherViewController>(wouldYouRather(children));
    }
    // Reads through the screen's current content view, so after a move it sees the label of the
    // new card and not that of the replaced one.
    std::string topQuestion() const {
        return connected(screen->contentView->topQuestionLabel, "top")->text();
    }
    // A button without a title reads as an empty string, so a comparison fails instead of
    // throwing.
    std::string buttonTitle() const {
        return connected(screen->contentView->skipNextButton, "button")
            ->title(ui::controlState::Normal)
            .value_or("");
    }
    void tapCard() { touches().tap(*connected(screen->contentView->containerView, "containerView")); }
    void tapSkip() { touches().tap(*connected(screen->contentView->skipNextButton, "button")); }

    std::shared_ptr<VelkWouldYouRatherViewController> screen;
};

TEST_F(WouldYouRatherTest, TheNextPairAvoidsOnlyAnImmediateRepeat) {
    struct Case {
        const char* name;
        std::string children;
        // The pair on show before the pick, or nullopt when there is none yet.
        std::optional<Pair> current;
        std::vector<Pair> allowed;
    };
    const Pair a{"Fly", "Swim"};
    const Pair b{"Sail", "Row"};
    // The fallback for an empty list is "Sample Question", while an item that merely lacks its
    // first question gets "Sample Question 1". With Fly/Swim and Sail/Row in the list and Fly/Swim
    // current, Sail/Row is the one answer allowed.
    const std::vector<Case> cases{
        {"no child items give the fallback", "", std::nullopt, {{"Sample Question", "Sample Question 2"}}},
        {"missing or mistyped keys take their defaults",
         R"({"secondQuestion":"Row"})",
         a,
         {{"Sample Question 1", "Row"}}},
        {"mistyped values count as missing",
         R"({"firstQuestion":3,"secondQuestion":["x"]})",
         std::nullopt,
         {{"Sample Question 1", "Sample Question 2"}}},
        {"one pair comes back even when it is the current one",
         R"({"firstQuestion":"Fly","secondQuestion":"Swim"})",
         a,
         {a}},
        {"two pairs alternate",
         R"({"firstQuestion":"Fly","secondQuestion":"Swim"},{"firstQuestion":"Sail","secondQuestion":"Row"})",
         a,
         {b}},
        {"identical pairs count as one",
         R"({"firstQuestion":"Fly","secondQuestion":"Swim"},{"firstQuestion":"Fly","secondQuestion":"Swim"})",
         a,
         {a}},
    };
    for (const auto& test : cases) {
        const auto json =
            std::make_shared<const platform::Json>(platform::Json::parse(wouldYouRather(test.children)));
        const auto item = makeScreen(json, *json);
        // The pick may differ between calls, so six calls with the same current pair give a
        // forbidden repeat several chances to appear.
        for (int call = 0; call < 6; ++call) {
            const Pair next =
                VelkWouldYouRatherJSONSerialization::nextWouldYouRatherQuestion(*item, test.current);
            EXPECT_NE(std::find(test.allowed.begin(), test.allowed.end(), next), test.allowed.end())
                << test.name << ": " << next.questionOne << " / " << next.questionTwo;
        }
    }
}

TEST_F(WouldYouRatherTest, InventedVotesAddUpToOneHundredUnderForcedDraws) {
    openGame("");
    const auto card = screen->contentView;
    struct Case {
        std::vector<int> draws;
        std::string top;
        std::string bottom;
    };
    // The scripted numbers act as a total followed by the top share: 250 and 100 leave 150 for the
    // bottom, hence 40% and 60%. With 3 and 1 the shares round to 33% and 67%, which still add up
    // to 100. In the last case a total of zero would leave nothing to divide by, so drawing goes
    // on until the 1 and 0 give 0% and 100%.
    for (const auto& test : std::vector<Case>{{{250, 100}, "40%\n100K Votes", "60%\n150K Votes"},
                                              {{3, 1}, "33%\n1K Votes", "67%\n2K Votes"},
                                              {{0, 0, 1, 0}, "0%\n0K Votes", "100%\n1K Votes"}}) {
        // The script has to be in place before the labels are filled, because filling them is what
        // consumes the draws.
        platform::Random::shared().script(test.draws);
        card->fillVoteLabels();
        EXPECT_EQ(connected(card->topVotesLabel, "top")->text(), test.top);
        EXPECT_EQ(connected(card->bottomVotesLabel, "bottom")->text(), test.bottom);
        // stoi stops at the percent sign, so "40%\n100K Votes" is compared as 40.
        EXPECT_EQ(VelkWouldYouRatherContentView::votePercentage(*connected(card->topVotesLabel, "top")),
                  std::stoi(test.top));
    }
    // The text has the shape of a vote label, but "many" is no number, so the result is nullopt
    // and not zero.
    ui::Label unreadable;
    unreadable.setText("many%\n3K Votes");
    EXPECT_EQ(VelkWouldYouRatherContentView::votePercentage(unreadable), std::nullopt);
}

TEST_F(WouldYouRatherTest, TappingTheCardRevealsTheVotesThenMovesToTheOtherPair) {
    openGame(
        R"({"firstQuestion":"Fly","secondQuestion":"Swim"},{"firstQuestion":"Sail","secondQuestion":"Row"})");
    const std::string first = topQuestion();
    // Kept from before the first tap, so that the later comparison can tell a replaced card from
    // one that was merely refilled.
    const auto card = screen->contentView;
    const auto band = connected(card->topSlideOutViewWidthConstraint, "band");
    tapCard();
    settle(1);
    EXPECT_TRUE(card->isFlipped);
    EXPECT_EQ(buttonTitle(), "Next");
    EXPECT_FALSE(connected(card->topVotesLabel, "top")->text().empty());
    EXPECT_GT(band->constant(), 0) << "the losing share slides out";
    render("would-you-rather-votes.png");

    tapCard();
    // The second tap replaces the card after a delay, so the test lets more time pass than after
    // the first.
    settle(1.5);
    EXPECT_NE(screen->contentView, card) << "the card is replaced";
    // With two different pairs and no immediate repeat, the new question has to be the other one,
    // so this doesn't depend on chance.
    EXPECT_NE(topQuestion(), first);
    EXPECT_EQ(buttonTitle(), "Skip");
}

TEST_F(WouldYouRatherTest, SkipMovesOnAfterEveryWayAnAdAttemptCanEnd) {
    // At this rate a skip makes an ad attempt whenever ads are on, which the waiting checks below
    // rely on.
    AdSettings::shared().wyrInterstitialRate = 100;
    struct Case {
        const char* name;
        bool adsOn;
        std::string outcome;
        std::string delay;
    };
    for (const auto& test :
         {Case{"ads off: at once", false, "nofill", "5"}, Case{"no fill", true, "nofill", "2"},
          Case{"an ad shown and closed", true, "fill", "0"}}) {
        AdSettings::shared().adsOn = test.adsOn;
        platform::Settings::shared().override(platform::kits::adsOutcomeSetting, test.outcome);
        platform::Settings::shared().override(platform::kits::adsDelaySetting, test.delay);
        openGame(
            R"({"firstQuestion":"Fly","secondQuestion":"Swim"},{"firstQuestion":"Sail","secondQuestion":"Row"})");
        // Opening the screen may start an ad attempt of its own. Six seconds outlast the longest
        // delay in the cases, 5, so that attempt is over before the skip is tested.
        settle(6);
        // An ad left over from opening would cover the card and take the tap meant for the skip
        // button, so it is closed first.
        if (const auto ad = std::dynamic_pointer_cast<platform::kits::InterstitialAdScreen>(
                window->rootViewController()->presentedViewController())) {
            touches().tap(*ad->closeButton());
            settle();
        }
        const std::string before = topQuestion();
        tapSkip();
        if (test.adsOn) {
            EXPECT_EQ(topQuestion(), before) << test.name << ": waits for the attempt";
        }
        // The margin of 0.1 lets the attempt end first: a delay of 2 is given 2.1 seconds.
        settle(std::stod(test.delay) + 0.1);
        // In the filled case the attempt ends with an ad on screen, and the question must hold
        // until that ad is closed. Without a fill this block is passed over and the question has
        // already changed.
        if (const auto ad = std::dynamic_pointer_cast<platform::kits::InterstitialAdScreen>(
                window->rootViewController()->presentedViewController())) {
            EXPECT_EQ(topQuestion(), before) << test.name << ": waits for the close";
            touches().tap(*ad->closeButton());
            settle();
        }
        EXPECT_NE(topQuestion(), before) << test.name;
        // Takes the finished screen out of the window before the next case changes the shared
        // settings and opens its own.
        window->setRootViewController(nullptr);
        settle();
    }
}

} // namespace
} // namespace harrowmere::fixtures
