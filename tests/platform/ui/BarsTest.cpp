/*
 * Checks the layout, tap handling and colours of NavigationBar, TabBar and Toolbar, and the
 * actions of their items. Tests with taps put a bar into a shared root view and send touches
 * through a TouchInjector on that root, so a bar has to be added before it can be tapped. Items
 * made by the fixture append their names to one list, whose order then tells which actions ran.
 * Colours are checked through the title label or by rendering the root to pixels.
 */
#include "platform/ui/events/TouchInjector.h"
#include "platform/ui/rendering/Renderer.h"
#include "platform/ui/views/BarButtonItemView.h"
#include "platform/ui/views/Label.h"
#include "platform/ui/views/NavigationBar.h"
#include "platform/ui/views/TabBar.h"
#include "platform/ui/views/Toolbar.h"
#include "tests/support/FreshHomeTest.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace platform::ui {
namespace {

using graphics::Rect;

class BarsTest : public testsupport::FreshHomeTest {
protected:
    // The action captures the fixture and a copy of the name, so the item must not be triggered
    // once the fixture is gone.
    std::shared_ptr<BarButtonItem> item(SystemItem kind, const std::string& name) {
        return std::make_shared<BarButtonItem>(kind, [this, name](BarButtonItem&) { taps.push_back(name); });
    }

    std::shared_ptr<View> root = std::make_shared<View>(Rect{0, 0, 375, 667});
    // Built from root, and members are initialised in the order they are declared, so root has to
    // stay above it.
    TouchInjector finger{root};
    std::vector<std::string> taps;
};

TEST_F(BarsTest, NavigationBarShowsTheTopItemAndABackButtonNamingTheOneBelow) {
    auto bar = std::make_shared<NavigationBar>(Rect{0, 20, 375, NavigationBar::standardHeight});
    root->addSubview(bar);
    auto home = std::make_shared<NavigationItem>("Home");
    auto detail = std::make_shared<NavigationItem>("Detail");
    const auto add = item(SystemItem::Add, "add");
    detail->setRightBarButtonItem(add);
    bar->setBackAction([this] { taps.push_back("back"); });
    bar->setItems({home, detail}, false);

    EXPECT_EQ(bar->titleLabel()->text(), "Detail");
    ASSERT_NE(bar->backButton(), nullptr);
    // The back button takes its title from the item below the top one, not from the item on show.
    EXPECT_EQ(bar->backButton()->item()->title(), "Home");
    finger.tap(*bar->backButton());
    finger.tap(*bar->viewForItem(*add));
    EXPECT_EQ(taps, (std::vector<std::string>{"back", "add"}));
    EXPECT_GT(bar->viewForItem(*add)->frame().minX(), 300) << "right items sit at the right edge";

    // A disabled item keeps its view, so the tap still has a target, but the list must stay at two
    // entries.
    add->setEnabled(false);
    finger.tap(*bar->viewForItem(*add));
    EXPECT_EQ(taps.size(), 2u);

    // A back item set on the lower item replaces that item's own title on the button, and the bar
    // picks it up without a new setItems.
    home->setBackBarButtonItem(std::make_shared<BarButtonItem>("Menu"));
    EXPECT_EQ(bar->backButton()->item()->title(), "Menu");
    detail->setLeftBarButtonItem(item(SystemItem::Refresh, "refresh"));
    EXPECT_EQ(bar->backButton(), nullptr) << "left items take the back button's place";
    // The bar starts at y 20, so this point lies 22 below its top, near the left edge where the
    // left item now stands.
    finger.tap({20, 42});
    EXPECT_EQ(taps.back(), "refresh");
    // The left items are cleared first because they alone would remove the back button, and the
    // next check would then prove nothing about hiding it.
    detail->setLeftBarButtonItems({});
    detail->setHidesBackButton(true);
    EXPECT_EQ(bar->backButton(), nullptr);

    detail->setTitle("Renamed");
    EXPECT_EQ(bar->titleLabel()->text(), "Renamed");
    bar->setItems({home}, false);
    // The item belonged to the navigation item that was just removed, so the bar has no view for
    // it any more.
    EXPECT_EQ(bar->viewForItem(*add), nullptr);
}

TEST_F(BarsTest, BarTintFillsTheBarAndTheStatusStripAboveIt) {
    // The bar begins at y 20, which leaves the strip from 0 to 20 outside its own frame. The pixel
    // at y 5 tests that strip.
    auto bar = std::make_shared<NavigationBar>(Rect{0, 20, 375, NavigationBar::standardHeight});
    root->addSubview(bar);
    bar->setItems({std::make_shared<NavigationItem>("Tinted")}, false);
    bar->setBarTintColor(graphics::colors::red);
    bar->setTitleTextAttributes({graphics::colors::white, graphics::Font::systemFont(20)});
    EXPECT_EQ(bar->titleLabel()->textColor(), graphics::colors::white);
    EXPECT_EQ(bar->titleLabel()->font().pointSize(), 20);
    // At scale 1 a pixel has the same coordinates as a point, so the positions below can be read
    // against the bar's frame.
    const auto screen = Renderer::render(*root, 1);
    ASSERT_TRUE(screen);
    EXPECT_EQ(screen->pixelColor(5, 5), graphics::colors::red) << "the strip";
    EXPECT_EQ(screen->pixelColor(5, 40), graphics::colors::red) << "the bar";
    EXPECT_EQ(screen->pixelColor(5, 100).alpha, 0) << "nothing below it";
}

// Without a configured colour the title is white on a dark fill and black on a light one, and
// follows the fill when it changes after the bar was laid out; a configured colour stays.
TEST_F(BarsTest, TheTitleReadsOnItsBarUnlessItsColourIsConfigured) {
    const graphics::Color navy{0.11, 0.16, 0.29, 1};
    const graphics::Color pale{0.8, 0.97, 0.93, 1};
    // An empty tint leaves the fill to the bar style, and an empty configured colour leaves the
    // title to the bar. The pale tint on a black bar expects black text, so the tint counts rather
    // than the style beneath it. The last row sets pale on pale and must be kept although it
    // cannot be read.
    const struct {
        const char* name;
        BarStyle style;
        std::optional<graphics::Color> tint;
        std::optional<graphics::Color> configured;
        graphics::Color shown;
    } cases[] = {
        {"default bar", BarStyle::Default, std::nullopt, std::nullopt, graphics::colors::black},
        {"black bar", BarStyle::Black, std::nullopt, std::nullopt, graphics::colors::white},
        {"dark tint", BarStyle::Default, navy, std::nullopt, graphics::colors::white},
        {"light tint on a black bar", BarStyle::Black, pale, std::nullopt, graphics::colors::black},
        {"configured on a dark tint", BarStyle::Default, navy, graphics::colors::yellow,
         graphics::colors::yellow},
        {"configured on a light tint", BarStyle::Default, pale, pale, pale},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.name);
        auto bar = std::make_shared<NavigationBar>(Rect{0, 20, 375, NavigationBar::standardHeight});
        root->addSubview(bar);
        bar->setItems({std::make_shared<NavigationItem>("Harbour")}, false);
        bar->setTitleTextAttributes({test.configured, std::nullopt});
        // The result is dropped on purpose. Asking for the label here settles the title under the
        // old fill, so the style and tint set next have to update a bar that was already laid out.
        bar->titleLabel();
        bar->setBarStyle(test.style);
        bar->setBarTintColor(test.tint);
        EXPECT_EQ(bar->titleLabel()->textColor(), test.shown);
        // The root is shared by all cases, so each bar is taken out before the next one is added.
        bar->removeFromSuperview();
    }
}

TEST_F(BarsTest, TabBarHandsTapsToItsHandlerOrSelectsByItself) {
    auto bar = std::make_shared<TabBar>(Rect{0, 618, 375, TabBar::standardHeight});
    root->addSubview(bar);
    auto first = std::make_shared<TabBarItem>("One", std::nullopt);
    auto second = std::make_shared<TabBarItem>("Two", std::nullopt);
    bar->setItems({first, second});
    bar->setSelectedIndex(0);

    finger.tap(*bar->viewForItem(*second));
    EXPECT_EQ(bar->selectedItem(), second);
    // Two tabs share a width of 375, so the second begins at about 187.5.
    EXPECT_GT(bar->viewForItem(*second)->frame().minX(), 180);

    std::vector<std::size_t> asked;
    // Once a handler is set, a tap just reports its index. The selection stays on the second tab
    // unless the handler changes it.
    bar->setSelectionHandler([&](std::size_t index) { asked.push_back(index); });
    finger.tap(*bar->viewForItem(*first));
    EXPECT_EQ(asked, (std::vector<std::size_t>{0}));
    EXPECT_EQ(bar->selectedItem(), second) << "the handler decides";

    // A tap on a disabled tab must not reach the handler either, so the count stays at one.
    first->setEnabled(false);
    finger.tap(*bar->viewForItem(*first));
    EXPECT_EQ(asked.size(), 1u);
    // With two items, index 5 is out of range and clears the selection, rather than being clamped
    // or ignored.
    bar->setSelectedIndex(5);
    EXPECT_EQ(bar->selectedIndex(), std::nullopt);
}

TEST_F(BarsTest, ToolbarSharesSpareRoomAmongFlexibleSpaces) {
    auto bar = std::make_shared<Toolbar>(Rect{0, 0, 375, Toolbar::standardHeight});
    root->addSubview(bar);
    const auto done = item(SystemItem::Done, "done");
    const auto share = item(SystemItem::Action, "share");
    auto fixed = std::make_shared<BarButtonItem>(SystemItem::FixedSpace);
    fixed->setWidth(40);
    // The flexible space comes first and takes up the spare width, which pushes the other items
    // against the right edge.
    bar->setItems({std::make_shared<BarButtonItem>(SystemItem::FlexibleSpace), share, fixed, done});

    const Rect doneFrame = bar->viewForItem(*done)->frame();
    const Rect shareFrame = bar->viewForItem(*share)->frame();
    EXPECT_DOUBLE_EQ(doneFrame.maxX(), 375 - Toolbar::edgeMargin);
    // The gap is the fixed width of 40 plus one item spacing on each side, because the fixed space
    // counts as an item of its own in the row.
    EXPECT_DOUBLE_EQ(doneFrame.minX() - shareFrame.maxX(), 40 + 2 * Toolbar::itemSpacing);
    // Spaces take part in the layout but get no view, so there is nothing to look up for them.
    EXPECT_EQ(bar->viewForItem(*fixed), nullptr);
    finger.tap(*bar->viewForItem(*share));
    finger.tap(*bar->viewForItem(*done));
    EXPECT_EQ(taps, (std::vector<std::string>{"share", "done"}));
    EXPECT_EQ(done->displayedTitle(), "Done");
    EXPECT_EQ(share->displayedTitle(), "");
}

TEST_F(BarsTest, ItemActionsHoldTheirTargetWeakly) {
    struct Target {
        int taps = 0;
        void tapped(BarButtonItem&) { ++taps; }
    };
    auto target = std::make_shared<Target>();
    auto shared = std::make_shared<BarButtonItem>(SystemItem::Edit);
    shared->setTarget(target, &Target::tapped);
    shared->sendAction();
    EXPECT_EQ(target->taps, 1);
    // A weak pointer watches the target, so the last check can tell whether the item kept it
    // alive.
    const std::weak_ptr<Target> gone = target;
    target.reset();
    // The target is gone by now, so this call has to do nothing instead of calling into freed
    // memory.
    shared->sendAction();
    EXPECT_TRUE(gone.expired());
}

} // namespace
} // namespace platform::ui
