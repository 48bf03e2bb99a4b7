/*
 * Tests the card version of truth or dare on three levels: a single draggable card, the whole
 * game, and the list of entries the user has added. The card tests set the drag state by hand and
 * listen as the card's delegate, while the game tests tap and drag in the window. In the game
 * moveView is the card on top, and it is replaced once the old one has flown off, so the tests
 * wait before they read it. User entries go through the shared defaults, which is how they reach
 * the next screen.
 */
#include "games/VelkModernTruthOrDare.h"

#include "games/LayoutLoading.h"
#include "games/UserTruthsOrDares.h"
#include "platform/core/UserDefaults.h"
#include "platform/ui/views/BarButtonItem.h"
#include "platform/ui/views/NavigationItem.h"
#include "tests/games/GamesFixture.h"

#include <gtest/gtest.h>
#include <set>
#include <string>
#include <vector>

namespace harrowmere::fixtures {
namespace {

namespace ui = platform::ui;

// Hears where cards went.
class CardListener final : public DraggableViewProtocol {
public:
    void truthCardSwiped() override { sides.push_back("truth"); }
    void dareCardSwiped() override { sides.push_back("dare"); }
    // Each callback appends, so a card that reported its side twice would not pass for one that
    // reported it once.
    std::vector<std::string> sides;
};

// Puts a bare card on a plain view, with no game behind it, so that only the card's own rule for a
// release is at work.
class SwipeCardTest : public GamesFixture {
protected:
    // The base class goes first because the table is added to its window.
    void SetUp() override {
        GamesFixture::SetUp();
        window->addSubview(table);
        dealCard();
    }
    // Each deal brings a fresh card and a fresh listener, so nothing heard in one case counts in
    // the next. The listener member keeps the delegate alive however the card refers to it.
    void dealCard() {
        card = std::make_shared<DraggableView>();
        listener = std::make_shared<CardListener>();
        table->addSubview(card);
        card->setFrame({40, 60, 240, 300});
        card->delegate = listener;
        window->layoutIfNeeded();
    }
    std::shared_ptr<ui::View> table = std::make_shared<ui::View>(platform::graphics::Rect{0, 0, 320, 560});
    std::shared_ptr<DraggableView> card;
    std::shared_ptr<CardListener> listener;
};

TEST_F(SwipeCardTest, AReleaseWithinTheMarginSnapsBackAndBeyondItThrowsTheCardToThatSide) {
    struct Case {
        double x;
        std::vector<std::string> sides;
    };
    // The margin is 120 points and its edge still snaps back: 120 and -120 return, 121 goes to the
    // dare side and -121 to the truth side.
    for (const auto& test : {Case{120, {}}, Case{121, {"dare"}}, Case{-120, {}}, Case{-121, {"truth"}}}) {
        dealCard();
        const auto resting = card->center();
        // These three lines set by hand what a drag would leave behind, namely the resting point,
        // the offset from it and the moved centre, so that the release can be called without a
        // finger.
        card->originalPoint = resting;
        card->xFromTheCenter = test.x;
        card->setCenter({resting.x + test.x, resting.y});
        card->afterSwipeAction();
        settle(0.3);
        EXPECT_EQ(listener->sides, test.sides) << test.x;
        // The card has left the table exactly when a side was reported.
        EXPECT_EQ(card->superview() == nullptr, !test.sides.empty()) << test.x;
        if (test.sides.empty()) {
            EXPECT_EQ(card->center(), resting) << test.x;
            EXPECT_EQ(card->overlayView->alpha(), 0) << test.x;
        }
    }
}

class SwipeTruthOrDareTest : public GamesFixture {
protected:
    std::shared_ptr<VelkModernTruthOrDare> openGame(const std::string& children) {
        screen = open<VelkModernTruthOrDare>(
            R"({"itemId":"tod","itemType":"VelkTruthOrDare","itemNickname":"Truth or dare",
            "childItems":[)" +
            children + "]}");
        // Gives the intro card time to come to rest before a test reads or drags it.
        settle(0.5);
        return screen;
    }
    // Presses a button and lets the card fly off and the new one settle.
    std::string press(const std::shared_ptr<ui::Button>& button) {
        touches().tap(*button);
        // The first wait covers the flight of the old card and the second the arrival of the new
        // one. moveView is read only after both, or it could still be the old card.
        settle(0.4);
        settle(0.3);
        return screen->moveView->labelInfo->text();
    }
    std::shared_ptr<VelkModernTruthOrDare> screen;
};

TEST_F(SwipeTruthOrDareTest, TheIntroGivesWayToCardsThatShowEveryEntryOncePerCycle) {
    // The number 7 and the array are no texts and give no entries, which leaves T1, T2 and T3 as
    // truths and D1 as the only dare.
    openGame(R"({"truth":"T1"},{"truth":"T2","dare":"D1"},{"truth":"T3"},{"dare":7},{"truth":["T4"]})");
    EXPECT_EQ(screen->moveView->labelInfo->text(), "TRUTH OR DARE");
    ASSERT_NE(screen->alphaDarkView, nullptr);
    EXPECT_EQ(screen->alphaDarkView->superview(), screen->view());
    EXPECT_EQ(screen->shareButton->superview(), nullptr) << "the intro card has no share button";

    std::vector<std::string> shown;
    for (int card = 0; card < 3; ++card) {
        shown.push_back(press(screen->truthButton));
    }
    EXPECT_EQ(screen->alphaDarkView->superview(), nullptr);
    EXPECT_EQ(std::set<std::string>(shown.begin(), shown.end()), (std::set<std::string>{"T1", "T2", "T3"}));
    EXPECT_EQ(screen->shareButton->superview(), screen->moveView);
    // The first three presses used up one cycle, so of these four the first and the last each
    // begin a new one, and two cycle boundaries are checked.
    for (int cycle = 0; cycle < 4; ++cycle) {
        const std::string next = press(screen->truthButton);
        EXPECT_NE(next, shown.back()) << "a new cycle does not start with the text just shown";
        shown.push_back(next);
    }
    EXPECT_EQ(press(screen->dareButton), "D1");
    EXPECT_EQ(press(screen->dareButton), "D1") << "a one-entry pool shows its entry every time";
}

TEST_F(SwipeTruthOrDareTest, AFingerDragTiltsTheCardShowsItsSideAndThrowsItPastTheMargin) {
    openGame(R"({"truth":"T1"},{"truth":"T2"})");
    press(screen->truthButton);
    const auto card = screen->moveView;
    const auto centre = card->center();
    // The centre is in the coordinates of the card's superview, while the finger works in those of
    // the window.
    const auto inWindow = card->superview()->convertToRoot(centre);
    auto finger = touches();
    finger.touchDown(inWindow);
    finger.touchMove({inWindow.x - 30, inWindow.y});
    // The finger ends 60 points left of where it went down, half of the margin, which is why the
    // release further on has to bring the card back.
    finger.touchMove({inWindow.x - 60, inWindow.y + 10});
    EXPECT_EQ(card->overlayView->overlayMode(), OverlayMode::overlayLeft);
    EXPECT_EQ(card->overlayView->label->text(), "TRUTH");
    EXPECT_DOUBLE_EQ(card->overlayView->alpha(), 0.4);
    EXPECT_LT(card->transform().b, 0) << "a drag to the left turns the card anticlockwise";
    finger.touchUp();
    settle(0.3);
    EXPECT_EQ(card->center(), centre) << "60 points is within the margin";
    EXPECT_EQ(screen->moveView, card);

    // The card is back at its old centre, so the same window point hits it again. This time it
    // goes 200 points to the right, well past the margin.
    touches().pan({inWindow, {inWindow.x + 100, inWindow.y}, {inWindow.x + 200, inWindow.y}}, 0.2);
    EXPECT_EQ(card->overlayView->label->text(), "DARE");
    settle(0.3);
    EXPECT_EQ(card->superview(), nullptr);
    settle(0.3);
    EXPECT_NE(screen->moveView, card);
    // The game has no dares, so the new card has none to show; the check only asks that the intro
    // does not return.
    EXPECT_NE(screen->moveView->labelInfo->text(), "TRUTH OR DARE");
}

TEST_F(SwipeTruthOrDareTest, ASecondPressWhileTheCardFliesDealsOnce) {
    openGame(R"({"truth":"T1"},{"truth":"T2"})");
    const auto first = screen->moveView;
    touches().tap(*screen->truthButton);
    settle(0.1);
    // This tap comes 0.1 seconds into the flight and must have no effect.
    touches().tap(*screen->dareButton);
    settle(0.7);
    EXPECT_NE(screen->moveView, first);
    EXPECT_EQ(screen->view()->subviews().back(), screen->moveView);
    const auto label = screen->moveView->labelInfo->text();
    // The label tells the two taps apart: without dares in the game, a card dealt for the second
    // tap could show neither T1 nor T2.
    EXPECT_TRUE(label == "T1" || label == "T2") << label;
    // A dealt text leaves its pool, so two truths less one card make one.
    EXPECT_EQ(screen->truths.entries().size(), 1u) << "one card was dealt";
    EXPECT_TRUE(screen->buttonsEnabled);
}

TEST_F(SwipeTruthOrDareTest, AnEmptyPoolDealsACardSayingSoAndTheGameGoesOn) {
    openGame("");
    EXPECT_EQ(press(screen->truthButton), VelkModernTruthOrDare::noTruthsText);
    EXPECT_TRUE(screen->buttonsEnabled);
    EXPECT_EQ(press(screen->dareButton), VelkModernTruthOrDare::noDaresText);
}

TEST_F(SwipeTruthOrDareTest, AUserDareIsStoredJoinsThisCycleAndComesBackOnTheNextScreen) {
    openGame(R"({"truth":"T1"})");
    screen->navigationItem()->rightBarButtonItem()->sendAction();
    const auto form = std::dynamic_pointer_cast<AddTruthOrDareView>(screen->addView);
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->superview(), screen->view());
    settle(0.1);
    // Segment 1 is the dare, which is stored with false as its kind.
    connected(form->truthOrDareSegment, "truthOrDareSegment")->setSelectedSegmentIndex(1);
    touches().tap(*connected(form->textView, "txtView"));
    // Typing names no target, so the tap on the text view has to come first to give it the focus.
    ui::TouchInjector::type("Sing a song");
    touches().tap(*connected(form->saveButton, "saveBttn"));
    EXPECT_EQ(form->superview(), nullptr);
    EXPECT_EQ(screen->alphaDarkView->superview(), nullptr) << "saving closes the dimming too";
    EXPECT_EQ(UserTruthsOrDares::stored(), (std::vector<UserTruthOrDare>{{"Sing a song", false}}));
    // The game was opened without dares, so this text can only be the entry just saved, added to
    // the pool already in play.
    EXPECT_EQ(press(screen->dareButton), "Sing a song");

    // Leaving the screen and opening it again starts with full pools, the stored entry in them.
    window->setRootViewController(nullptr);
    openGame(R"({"truth":"T1"})");
    EXPECT_EQ(press(screen->dareButton), "Sing a song");

    screen->navigationItem()->rightBarButtonItem()->sendAction();
    settle(0.1);
    touches().tap({200, 500});
    EXPECT_EQ(screen->addView->superview(), nullptr) << "a tap on the dimming closes the form";
    // Closing the form by the dimming saves nothing, so the count stays at one.
    EXPECT_EQ(UserTruthsOrDares::stored().size(), 1u);
}

TEST_F(SwipeTruthOrDareTest, StoredListsOfAnotherShapeGiveNoEntriesAndNeverLoseANewOne) {
    auto& defaults = platform::UserDefaults::standard();
    using Dictionary = platform::PropertyList::Dictionary;
    // Reading drops the entry without a kind and the one that is no dictionary, and turns the text
    // given as a number into an empty one. Two of the four come through.
    defaults.set(UserTruthsOrDares::defaultsKey,
                 platform::PropertyList::Array{Dictionary{{"truthOrDareString", "kept"}, {"truth", true}},
                                               Dictionary{{"truthOrDareString", "no kind"}},
                                               Dictionary{{"truthOrDareString", 3}, {"truth", false}},
                                               "not a dictionary"});
    EXPECT_EQ(UserTruthsOrDares::stored(), (std::vector<UserTruthOrDare>{{"kept", true}, {"", false}}));
    UserTruthsOrDares::append({"", true});
    EXPECT_EQ(UserTruthsOrDares::texts(true), (std::vector<std::string>{"kept", ""}));
    // Four stored items and the new one make five: append has to extend the raw array, since
    // writing back only the entries it can read would leave three.
    EXPECT_EQ(defaults.array(UserTruthsOrDares::defaultsKey)->size(), 5u) << "nothing stored is lost";

    // With a text under the key there is no array to extend, so append starts a new list that
    // holds just its own entry.
    defaults.set(UserTruthsOrDares::defaultsKey, "a text");
    EXPECT_TRUE(UserTruthsOrDares::stored().empty());
    UserTruthsOrDares::append({"new", false});
    EXPECT_EQ(UserTruthsOrDares::stored(), (std::vector<UserTruthOrDare>{{"new", false}}));
}

} // namespace
} // namespace harrowmere::fixtures
