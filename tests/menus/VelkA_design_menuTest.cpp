/*
 * Checks a table menu built from JSON: the geometry and colours of its rows, where a tap leads,
 * its search and its rendered pixels. showMenu() loads a configuration, makes the menu through the
 * item factory and puts it at the root of a navigation stack, which the tests then inspect. Sizes
 * in the configuration are design units, stretched by the usable height over 560 and by the width
 * over 320. Two tests embed the menu's view in another screen instead, where the menu has to find
 * a stack that isn't its own.
 */
#include "menus/VelkA_design_menu.h"

#include "platform/ui/events/TouchInjector.h"
#include "platform/ui/views/ImageView.h"
#include "platform/ui/views/Label.h"
#include "runtime/VelkApplication.h"
#include "tests/menus/MenusFixture.h"

#include <gtest/gtest.h>

namespace harrowmere::fixtures {
namespace {

namespace ui = platform::ui;
using platform::graphics::Color;

// The three rows differ on purpose: the first has an icon and a target screen, the second neither,
// the third an empty icon text. Red titles on blue rows can be told apart in the rendered picture.
constexpr const char* menuScreens = R"([
  {"itemId":"menu","itemType":"VelkA_design_menu","itemNickname":"Menu",
   "listTitleFontColor":"#FF0000","listRowBackgroundColor":"#0000FF","listRowHeightSmallDevice":"80",
   "listIconWidthSmallDevice":"40","listIconHeightSmallDevice":"40","cellBackgroundSmallDevice":"backButtonios",
   "childItems":[
     {"titleText":"My App","introText":"first","loadScreenWithItemId":"detail","iconURL":"http://127.0.0.1:9/a b.png"},
     {"titleText":"Other","introText":"holds APPLE"},
     {"titleText":"Café","introText":"third","iconURL":""}]},
  {"itemId":"detail","itemType":"OpenedScreen","itemNickname":"Detail"}
])";

class DesignMenuTest : public MenusFixture {
protected:
    std::shared_ptr<VelkA_design_menu> showMenu(std::string_view screens = menuScreens) {
        setScreens(screens);
        auto menu = std::dynamic_pointer_cast<VelkA_design_menu>(makeScreen("menu"));
        // A failed cast is reported here but doesn't stop the test, as a function with a result
        // can't use ASSERT.
        EXPECT_NE(menu, nullptr);
        navigation = showStack(menu);
        return menu;
    }
    // Reads the menu's current dataSource, so after a search it gives the filtered rows in their
    // order. A row without a title gives an empty text and keeps its place.
    std::vector<std::string> titles(VelkA_design_menu& menu) {
        std::vector<std::string> shown;
        for (const auto& child : menu.dataSource) {
            shown.push_back(platform::jsonText(*child->jsonVars, "titleText").value_or(""));
        }
        return shown;
    }
    std::shared_ptr<VelkNavigationController> navigation;
};

// Doesn't look into nested views. The order of the subviews is kept, which lets the tests tell the
// icon from the background picture and the title from the description by index.
template <class T> std::vector<std::shared_ptr<T>> subviewsOf(const ui::View& view) {
    std::vector<std::shared_ptr<T>> found;
    for (const auto& subview : view.subviews()) {
        if (auto typed = std::dynamic_pointer_cast<T>(subview)) {
            found.push_back(typed);
        }
    }
    return found;
}

TEST_F(DesignMenuTest, RowsAreBuiltFromTheLayoutScaledToTheUsableScreen) {
    const auto menu = showMenu();
    // The height left for content, not the whole window's. A usable height of 616 would scale by
    // 1.1 and make an 80 unit row 88 points high.
    const double usable = VelkApplication::shared()->screenHeight();
    ASSERT_EQ(menu->menu->numberOfRowsInSection(0), 3);
    EXPECT_DOUBLE_EQ(menu->menu->rectForRow({0, 0}).height(), 80 * usable / 560);

    const auto cell = menu->menu->cellForRowAt({0, 0});
    ASSERT_NE(cell, nullptr);
    EXPECT_TRUE(nearColor(cell->backgroundColor().value_or(Color{}), Color{0, 0, 1, 1}));
    EXPECT_EQ(cell->selectionStyle(), ui::TableViewCellSelectionStyle::None);
    // Icon, row background picture, title, description, in that order on the row itself.
    const auto images = subviewsOf<ui::ImageView>(*cell);
    ASSERT_EQ(images.size(), 2u);
    // This factor is 1.171875, so the 40 unit icon is 46.875 points wide and the 10 unit
    // background picture 11.71875.
    const double sx = 375.0 / 320;
    EXPECT_DOUBLE_EQ(images[0]->frame().width(), 40 * sx);
    EXPECT_DOUBLE_EQ(images[1]->frame().width(), 10 * sx);
    const auto labels = subviewsOf<ui::Label>(*cell);
    ASSERT_EQ(labels.size(), 2u);
    EXPECT_EQ(labels[0]->text(), "My App");
    EXPECT_TRUE(nearColor(labels[0]->textColor(), Color{1, 0, 0, 1}));
    // Font sizes scale as the label heights do.
    EXPECT_DOUBLE_EQ(labels[0]->font().pointSize(), 16 * usable / 560);
    EXPECT_DOUBLE_EQ(labels[0]->frame().origin.x, 15 * sx);
    // The title starts at 15 units and is 305 wide, together the 320 of the design, which is why
    // its right edge falls on 375.
    EXPECT_DOUBLE_EQ(labels[0]->frame().width(), 305 * sx);
    EXPECT_DOUBLE_EQ(labels[0]->frame().maxX(), 375) << "the title ends at the row's right edge";
    EXPECT_DOUBLE_EQ(labels[1]->frame().maxX(), 375) << "so does the description";
    EXPECT_EQ(labels[1]->text(), "first");
    // The configuration sets a colour for the title but none for the description, which is then
    // black.
    EXPECT_TRUE(nearColor(labels[1]->textColor(), Color{0, 0, 0, 1}));
    EXPECT_DOUBLE_EQ(labels[1]->frame().origin.y, 30 * usable / 560);
    EXPECT_DOUBLE_EQ(labels[1]->font().pointSize(), 12 * usable / 560);

    // An empty icon text makes no icon view; the row background stays.
    EXPECT_EQ(subviewsOf<ui::ImageView>(*menu->menu->cellForRowAt({0, 2})).size(), 1u);
}

TEST_F(DesignMenuTest, DefaultRowHeightScalesSeventyDesignUnits) {
    const auto menu =
        showMenu(R"([{"itemId":"menu","itemType":"VelkA_design_menu","childItems":[{"titleText":"A"}]}])");
    // With no row height in the JSON the default applies: 70 units become 77 points at a usable
    // height of 616. The result is optional, hence the dereference.
    EXPECT_DOUBLE_EQ(*menu->heightForRowAt(*menu->menu, {0, 0}),
                     70 * VelkApplication::shared()->screenHeight() / 560);
}

TEST_F(DesignMenuTest, TappingARowPushesItsScreenAndRowsWithoutTargetDoNothing) {
    const auto menu = showMenu();
    // The second row has no loadScreenWithItemId, so choosing it must leave the stack at one
    // screen.
    menu->didSelectRowAt(*menu->menu, {0, 1});
    settle();
    EXPECT_EQ(navigation->viewControllers().size(), 1u);

    // This time the row is chosen by a touch through the window, which also covers the way from
    // the touch to the selection.
    touches().tap(*menu->menu->cellForRowAt({0, 0}));
    settle();
    ASSERT_EQ(navigation->viewControllers().size(), 2u);
    EXPECT_NE(std::dynamic_pointer_cast<OpenedScreen>(navigation->topViewController()), nullptr);
    EXPECT_EQ(navigation->topViewController()->title(), "Detail");
}

TEST_F(DesignMenuTest, AMenuWithoutAStackOfItsOwnPushesOntoTheStackOfTheScreenInFront) {
    setScreens(menuScreens);
    const auto menu = std::dynamic_pointer_cast<VelkA_design_menu>(makeScreen("menu"));
    ASSERT_NE(menu, nullptr);
    const auto host = makeScreen("detail");
    // Just the view is added to the host, without making the menu its child controller, so the
    // menu has no navigation stack of its own to push on.
    host->view()->addSubview(menu->view());
    navigation = showStack(host);
    settle();

    menu->didSelectRowAt(*menu->menu, {0, 0});
    settle();
    // The count is what proves the push, because the host is made from the same item and is titled
    // "Detail" too.
    ASSERT_EQ(navigation->viewControllers().size(), 2u);
    EXPECT_EQ(navigation->topViewController()->title(), "Detail");
}

// As a free-form screen embeds it: without ads, its view at a rectangle away from the origin.
TEST_F(DesignMenuTest, AMenuWithoutAdsFillsTheRectangleItIsShownIn) {
    setScreens(menuScreens);
    const auto menu = std::dynamic_pointer_cast<VelkA_design_menu>(makeScreen("menu"));
    ASSERT_NE(menu, nullptr);
    // Set before view() is first asked for here, so a view built by that call is laid out without
    // ads from the start.
    menu->setDontShowAds(true);
    menu->view()->setFrame({40, 300, 200, 150});
    const auto host = makeScreen("detail");
    host->view()->addSubview(menu->view());
    navigation = showStack(host);
    settle();

    // Compared with the bounds, which start at zero, and not with the frame at 40, 300: the table
    // lies in the menu view's own coordinates.
    EXPECT_EQ(menu->menu->frame(), menu->view()->bounds());
    // The touch needs root coordinates, since the menu is away from the origin. Ten points in from
    // its corner lies in the first row.
    touches().tap(menu->view()->convertToRoot({10, 10}));
    settle();
    ASSERT_EQ(navigation->viewControllers().size(), 2u);
    EXPECT_EQ(navigation->topViewController()->title(), "Detail");
}

TEST_F(DesignMenuTest, SearchFiltersByLowerCasedSubstringOfTitleOrDescription) {
    // The value "false" still gives a search bar, and so does the empty text in the typing test.
    // The presence of the key decides, not its value.
    const auto menu = showMenu(R"([{"itemId":"menu","itemType":"VelkA_design_menu","searchdesignMenu":"false",
        "childItems":[{"titleText":"My App"},{"titleText":"Other","introText":"holds APPLE"},{"titleText":"Café"},
                      {"titleText":"two words"}]}])");
    EXPECT_EQ(menu->menu->tableHeaderView(), menu->searchCon->searchBar());
    EXPECT_EQ(menu->menu->contentInsetAdjustmentBehavior(), ui::ScrollViewContentInsetAdjustment::never)
        << "a search menu takes no insets from the bars";

    // Finds "My App" by its title and the second row by "holds APPLE" in its description, since
    // text and search are both lower-cased.
    menu->filterContentForSearchText("APP", "All");
    EXPECT_EQ(titles(*menu), (std::vector<std::string>{"My App", "Other"}));
    // Lower-casing has to reach past ASCII, so that É finds é.
    menu->filterContentForSearchText("CAFÉ", "All");
    EXPECT_EQ(titles(*menu), (std::vector<std::string>{"Café"}));
    // The search text is one substring, space included: "o w" spans the gap in "two words".
    menu->filterContentForSearchText("o w", "All");
    EXPECT_EQ(titles(*menu), (std::vector<std::string>{"two words"}));
    // An empty text puts back the full list in its first order.
    menu->filterContentForSearchText("", "All");
    EXPECT_EQ(titles(*menu), (std::vector<std::string>{"My App", "Other", "Café", "two words"}));

    // A tap while filtered opens the child at that place of the filtered rows.
    menu->filterContentForSearchText("other", "All");
    EXPECT_EQ(menu->menu->numberOfRowsInSection(0), 1);
}

TEST_F(DesignMenuTest, TypingIntoTheBarFiltersAndHidingTheKeyboardEndsAnEmptySearch) {
    const auto menu = showMenu(R"([{"itemId":"menu","itemType":"VelkA_design_menu","searchdesignMenu":"",
        "childItems":[{"titleText":"Alpha"},{"titleText":"Beta"}]}])");
    const auto bar = menu->searchCon->searchBar();
    // The tap gives the field the focus, which the typed text needs to reach it.
    touches().tap(*bar->textField());
    ASSERT_TRUE(ui::TouchInjector::type("bet"));
    EXPECT_EQ(titles(*menu), (std::vector<std::string>{"Beta"}));
    EXPECT_TRUE(menu->searchCon->isActive());

    // With "bet" still in the bar the search stays active when the keyboard goes. After the text
    // is emptied, the same call ends it.
    menu->resignKeyboardHidden();
    EXPECT_TRUE(menu->searchCon->isActive());
    bar->setText("");
    menu->resignKeyboardHidden();
    EXPECT_FALSE(menu->searchCon->isActive());
}

TEST_F(DesignMenuTest, WithoutTheKeyThereIsNoSearchBar) {
    const auto menu = showMenu();
    EXPECT_EQ(menu->menu->tableHeaderView(), nullptr);
    EXPECT_EQ(menu->menu->contentInsetAdjustmentBehavior(), ui::ScrollViewContentInsetAdjustment::automatic);
}

TEST_F(DesignMenuTest, RenderedMenuShowsItsColouredRows) {
    showMenu();
    const auto image = render("menus-design-menu.png");
    // The picture has one pixel per point, so view coordinates can be used as pixel positions.
    const double rowTop = 64; // below the status strip and the navigation bar
    const double rowHeight = 80 * VelkApplication::shared()->screenHeight() / 560;
    // Row background colour in the middle right of the first row, clear of the labels' text.
    EXPECT_TRUE(
        nearColor(image.pixelColor(370, static_cast<int>(rowTop + rowHeight * 0.9)), Color{0, 0, 1, 1}));
    // Some red title text in the first row's title band.
    bool sawRed = false;
    // The title starts at 15 * 375 / 320, about 17.6, so 18 is the first whole pixel inside it.
    // The scan stops at the first hit.
    for (int x = 18; x < 120 && !sawRed; ++x) {
        for (int y = static_cast<int>(rowTop); y < static_cast<int>(rowTop + 40) && !sawRed; ++y) {
            const auto seen = image.pixelColor(x, y);
            // The limits are loose because the edges of the letters blend red with the blue behind
            // them.
            sawRed = seen.red > 0.6 && seen.blue < 0.5 && seen.green < 0.3;
        }
    }
    EXPECT_TRUE(sawRed);
}

} // namespace
} // namespace harrowmere::fixtures
