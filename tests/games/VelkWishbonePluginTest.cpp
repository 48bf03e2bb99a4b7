/*
 * Checks the picture poll: voting on a row, hiding a row, bad data, and two poll screens at once.
 * A vote draws the left share at random, gives the rest to the right, stores both under the row's
 * index and scrolls on to the next question. The index is the only link between a vote and its
 * question, so removing a row has to move the later votes along with it. The tests script the
 * random draw where they need known shares, and scroll a question into view before they touch it.
 */
#include "games/VelkWishbonePlugin.h"

#include "games/LayoutLoading.h"
#include "platform/core/Random.h"
#include "platform/ui/controllers/AlertView.h"
#include "runtime/ConfigurationItems.h"
#include "runtime/VelkApplication.h"
#include "tests/games/GamesFixture.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace harrowmere::fixtures {
namespace {

namespace ui = platform::ui;
using Row = VelkWishbonePluginContentViewTableViewCell;

// Takes the whole value of the child items and not just the inside of a list, so a test can also
// pass something that is no list.
std::string poll(const std::string& rows) {
    return R"({"itemId":"poll","itemType":"VelkWishbonePlugin","itemNickname":"Poll","childItems":)" + rows +
           "}";
}

const std::string threeRows =
    R"([{"question":"Boat or plane?"},{"question":"Sea or lake?"},{"question":"Sun or rain?"}])";

class PollTest : public GamesFixture {
protected:
    void openPoll(const std::string& rows) {
        screen = open<VelkWishbonePlugin>(poll(rows));
        settle(0.5);
    }
    std::shared_ptr<ui::TableView> table() const {
        return connected(screen->contentView()->tableView, "tableView");
    }
    // The row has to be on screen when it is asked for, which is why the tests scroll to it first.
    // The result is null when there is no such cell or it is of another class.
    std::shared_ptr<Row> row(int index) const {
        return std::dynamic_pointer_cast<Row>(table()->cellForRowAt({0, index}));
    }
    // Taps the row's tap area at a fraction of its width.
    void vote(int index, double across) {
        // The tap area's frame is in the coordinates of its superview, so that view converts the
        // point for the window. Fractions below 0.5 vote left, the others right.
        const auto area = connected(row(index)->tapDrawingView, "tapDrawingView");
        const auto frame = area->frame();
        touches().tap(
            area->superview()->convertToRoot({frame.minX() + across * frame.width(), frame.midY()}));
    }
    // The row's only button, which opens its menu.
    static std::shared_ptr<ui::Button> settingsButton(ui::View& view) {
        // Searches depth first and stops at the first button, so a second button placed earlier in
        // the row would be found instead.
        for (const auto& subview : view.subviews()) {
            if (auto button = std::dynamic_pointer_cast<ui::Button>(subview)) {
                return button;
            }
            if (auto inner = settingsButton(*subview)) {
                return inner;
            }
        }
        return nullptr;
    }
    std::shared_ptr<VelkWishbonePlugin> screen;
};

TEST(PollVotesTest, DeletingARowMovesTheLaterVotesUpWithTheirRows) {
    const VelkWishbonePluginVote v0{10, 90, true}, v2{60, 40, false}, v3{50, 50, true};
    VotesByRow votes{{0, v0}, {2, v2}, {3, v3}};
    // Row 1 has no vote of its own, yet its removal still moves the votes of rows 2 and 3 to 1 and
    // 2, while row 0 keeps its place.
    removeRowVote(votes, 1);
    EXPECT_EQ(votes, (VotesByRow{{0, v0}, {1, v2}, {2, v3}}));
    // Now the removed row has a vote, which goes with it, and the other two move up once more.
    removeRowVote(votes, 0);
    EXPECT_EQ(votes, (VotesByRow{{0, v2}, {1, v3}}));
    VotesByRow only{{0, v0}};
    removeRowVote(only, 0);
    EXPECT_TRUE(only.empty());
}

TEST_F(PollTest, AVoteShowsTheInventedSharesGrowsTheBarsAndMovesToTheNextQuestion) {
    openPoll(threeRows);
    EXPECT_EQ(table()->numberOfRowsInSection(0), 3);
    const auto first = row(0);
    EXPECT_EQ(connected(first->numberTrackerLabel, "tracker")->text(), "1 of 3");
    EXPECT_EQ(connected(first->titleLabel, "title")->text(), "Boat or plane?");
    EXPECT_TRUE(connected(first->leftPercentageLabel, "left")->isHidden());
    const auto count = connected(first->numberVotesLabel, "votes")->text();
    EXPECT_NE(count.find(" votes"), std::string::npos) << count;

    // Scripted only after the screen has opened, so that the value goes to the vote: 37 for the
    // left leaves 63 for the right.
    platform::Random::shared().script({37});
    vote(0, 0.2);
    EXPECT_EQ(connected(first->leftPercentageLabel, "left")->text(), "37%");
    EXPECT_EQ(connected(first->rightPercentageLabel, "right")->text(), "63%");
    EXPECT_EQ(connected(first->rightBarView, "rightBar")->backgroundColor(), platform::graphics::colors::red);
    EXPECT_FALSE(connected(first->leftCircleView, "leftMark")->isHidden()) << "the chosen side is marked";
    EXPECT_TRUE(connected(first->rightCircleView, "rightMark")->isHidden());
    const double height = connected(first->tapDrawingView, "tap")->frame().height();
    // A full share would fill half of the tap area, so in an area 200 high 37 percent gives a bar
    // of 37 points.
    EXPECT_DOUBLE_EQ(connected(first->leftBarView, "leftBar")->frame().height(), height * 0.5 * 37 / 100);
    render("poll-vote.png");
    EXPECT_EQ(screen->contentView()->votes.at(0), (VelkWishbonePluginVote{37, 63, true}));

    settle(0.5);
    // Each question is as tall as the table, so one step is one frame height.
    EXPECT_DOUBLE_EQ(table()->contentOffset().y, table()->frame().height())
        << "the list moved to the next question";

    vote(1, 0.5);
    EXPECT_FALSE(screen->contentView()->votes.at(1).selectedLeft)
        << "the middle counts for the right picture";
    const auto kept = screen->contentView()->votes.at(1);
    // Follows at once, before the list can move on, so question 1 is still under the finger. It
    // taps the other side, and a vote counted again would show.
    vote(1, 0.1);
    EXPECT_EQ(screen->contentView()->votes.at(1), kept) << "a second tap keeps the first side and shares";
}

// A vote for the right picture is marked on that side, and a voted question dragged back into
// view by a finger shows its bars again, measured on the row as it is shown.
TEST_F(PollTest, ARightVoteIsMarkedAndItsBarsComeBackWithTheQuestion) {
    openPoll(threeRows);
    platform::Random::shared().script({30});
    vote(0, 0.8);
    const auto first = row(0);
    const auto mark = connected(first->rightCircleView, "rightMark");
    EXPECT_FALSE(mark->isHidden());
    EXPECT_GT(mark->frame().width(), 0) << "the mark of the chosen side can be seen";
    settle(0.5);
    ASSERT_DOUBLE_EQ(table()->contentOffset().y, table()->frame().height());

    // The finger goes 400 points down, which pulls the list back to the first question; the wait
    // after it lets the scrolling end at offset 0.
    touches().pan({{180, 150}, {180, 350}, {180, 550}}, 0.2);
    settle();
    ASSERT_DOUBLE_EQ(table()->contentOffset().y, 0);
    // Asks for the row again, because the cell now on screen need not be the one that took the
    // vote.
    const auto shown = row(0);
    const double height = connected(shown->tapDrawingView, "tap")->frame().height();
    EXPECT_GT(height, 0);
    EXPECT_DOUBLE_EQ(connected(shown->leftBarView, "leftBar")->frame().height(), height * 0.5 * 30 / 100);
    // The scripted 30 leaves 70 for the right, and each bar is measured against the height of the
    // row as it stands now.
    EXPECT_DOUBLE_EQ(connected(shown->rightBarView, "rightBar")->frame().height(), height * 0.5 * 70 / 100);
    EXPECT_GT(connected(shown->rightCircleView, "rightMark")->frame().width(), 0);
}

TEST_F(PollTest, HidingARowSaysWhatHappenedAndRekeysTheRowsAfterIt) {
    openPoll(threeRows);
    table()->scrollToRow({0, 1}, ui::TableViewScrollPosition::Top, false);
    settle(0.1);
    // The vote goes to the row after the one that will be hidden, so its key has to change from 1
    // to 0.
    vote(1, 0.2);
    settle(0.5);
    table()->scrollToRow({0, 0}, ui::TableViewScrollPosition::Top, false);
    settle(0.1);
    touches().tap(*settingsButton(*row(0)));
    const auto menu = ui::AlertView::current();
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->title(), "Please select an option");
    // Choosing an option closes the menu and brings up a second alert with the reply, so the
    // current alert has to be asked for again.
    menu->tapButton(0);
    const auto reply = ui::AlertView::current();
    ASSERT_NE(reply, nullptr);
    EXPECT_EQ(reply->title(), "Post hidden");
    EXPECT_EQ(reply->message(), hiddenReplies::flag);
    settle(0.5);
    EXPECT_EQ(table()->numberOfRowsInSection(0), 2);
    EXPECT_EQ(connected(row(0)->titleLabel, "title")->text(), "Sea or lake?");
    EXPECT_EQ(connected(row(0)->numberTrackerLabel, "tracker")->text(), "1 of 2");
    EXPECT_TRUE(screen->contentView()->votes.contains(0)) << "the vote moved with its question";
    // Closes the reply, so that no alert is left on screen after the test.
    reply->tapButton(0);
}

TEST_F(PollTest, RowsThatAreNotObjectsGiveTheAlertAndAnEmptyList) {
    // An empty list is valid and gives no alert. A single item that is no object empties the whole
    // list, the good question beside it included, and so does a text in place of the list.
    for (const auto& [rows, alert] : std::vector<std::pair<std::string, bool>>{
             {"[]", false}, {R"([{"question":"A"},3])", true}, {R"("rows")", true}}) {
        openPoll(rows);
        EXPECT_EQ(table()->numberOfRowsInSection(0), 0) << rows;
        const auto shown = ui::AlertView::current();
        EXPECT_EQ(shown != nullptr, alert) << rows;
        if (shown) {
            EXPECT_EQ(shown->title(), "No Child Items Found!");
            // Without this the alert would still be the current one in the next pass.
            shown->tapButton(0);
        }
    }
}

TEST_F(PollTest, AnotherPollScreenKeepsItsOwnVotes) {
    openPoll(threeRows);
    vote(0, 0.2);
    settle(0.5);
    const auto model = VelkApplication::shared();
    // The second screen is made from the same poll with the same item id, so votes kept by id
    // would be shared between the two.
    const auto json = std::make_shared<const platform::Json>(platform::Json::parse(poll(threeRows)));
    // Goes through the application and not through open, which would replace the root and with it
    // the first screen. The new one is pushed on top and popped again, and the first must still
    // have its vote.
    auto second = model->handleTapToLoad(makeScreen(json, *json), nullptr, nullptr);
    ASSERT_NE(second, nullptr);
    screen->navigationController()->pushViewController(second, false);
    settle();
    screen->navigationController()->popViewController(false);
    settle();
    EXPECT_TRUE(screen->contentView()->votes.contains(0));
}

} // namespace
} // namespace harrowmere::fixtures
