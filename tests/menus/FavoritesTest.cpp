/*
 * Checks favourites from the button on a screen, through the store in the user defaults, to the
 * list that shows them. Pressing a screen's button adds or removes its entry in the store, posts a
 * notification and changes the button's tint. The list screen builds its rows from the same store
 * and removes entries by swipe or by the table's delete call. Since button and list share nothing
 * but the store, many tests change it on one side and then look at the other. The fixture counts
 * the notifications, so a test can also tell that nothing was announced.
 */
#include "foundation/VelkTabBarController.h"
#include "menus/FavoritesListViewController.h"
#include "menus/FavoritesStore.h"
#include "menus/VelkFavoritesBarButtonItem.h"
#include "platform/core/AppHome.h"
#include "platform/core/NotificationCenter.h"
#include "platform/core/UserDefaults.h"
#include "platform/ui/events/SwipeGestureRecognizer.h"
#include "platform/ui/views/Label.h"
#include "platform/ui/views/NavigationItem.h"
#include "runtime/AdSettings.h"
#include "tests/menus/MenusFixture.h"

#include <gtest/gtest.h>

namespace harrowmere::fixtures {
namespace {

namespace ui = platform::ui;
using platform::graphics::colors::green;
using platform::graphics::colors::red;

// Three ordinary screens to mark and the list screen itself. The tests refer to them by itemId,
// while the rows show the itemNickname.
constexpr const char* favoriteScreens = R"([
  {"itemId":"a","itemType":"OpenedScreen","itemNickname":"Alpha"},
  {"itemId":"b","itemType":"OpenedScreen","itemNickname":"Beta"},
  {"itemId":"c","itemType":"OpenedScreen","itemNickname":"Gamma"},
  {"itemId":"favs","itemType":"Brix_addTofavorites","itemNickname":"Favourites"}
])";

class FavoritesTest : public MenusFixture {
protected:
    // The switch is turned on before a test makes its screens, because a screen made and shown
    // while it is off gets no button.
    void SetUp() override {
        MenusFixture::SetUp();
        AdSettings::shared().favoriteOn = true;
        setScreens(favoriteScreens);
        auto& center = platform::NotificationCenter::defaultCenter();
        observer =
            center.addObserver(favoriteScreensDidChangeNotification, [this](const auto&) { ++changes; });
    }
    // The observer's callback holds this fixture, so the subscription is given up before the base
    // class takes the screens down.
    void TearDown() override {
        observer.reset();
        MenusFixture::TearDown();
    }
    // The result is null both when there is no right button and when it is of another kind, such
    // as the list's Edit button.
    std::shared_ptr<VelkFavoritesBarButtonItem> buttonOf(const ui::ViewController& screen) {
        return std::dynamic_pointer_cast<VelkFavoritesBarButtonItem>(
            const_cast<ui::ViewController&>(screen).navigationItem()->rightBarButtonItem());
    }
    // Keeps the stored order, which the tests compare. An entry without an itemId would throw
    // here.
    static std::vector<std::string> storedIds() {
        std::vector<std::string> ids;
        for (const auto& entry : loadFavoriteScreens()) {
            ids.push_back(entry.at("itemId"));
        }
        return ids;
    }
    // Presses a button made just for this, without showing the screen. A second call with the same
    // id takes the favourite away again.
    std::shared_ptr<VelkFavoritesBarButtonItem> toggle(std::string_view itemId) {
        auto screen = makeScreen(itemId);
        auto button = std::make_shared<VelkFavoritesBarButtonItem>(*screen->screenData(), screen);
        button->sendAction();
        return button;
    }

    platform::ObserverSubscription observer;
    int changes = 0;
};

TEST_F(FavoritesTest, TheButtonTogglesTheScreenTintsAndAnnouncesEachChange) {
    const auto screen = makeScreen("a");
    const auto navigation = showStack(screen);
    const auto button = buttonOf(*screen);
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->systemItem(), ui::SystemItem::Add);
    EXPECT_EQ(button->tintColor(), green);

    button->sendAction();
    EXPECT_EQ(button->tintColor(), red);
    EXPECT_EQ(changes, 1);
    ASSERT_EQ(loadFavoriteScreens().size(), 1u);
    // The entry holds the two texts that identify a screen; its itemType is not stored.
    EXPECT_EQ(loadFavoriteScreens()[0], (ScreenInfo{{"itemId", "a"}, {"itemNickname", "Alpha"}}));

    // The store is on disk: a restart reads the same entry.
    const platform::UserDefaults restarted(platform::AppHome::shared().preferences() /
                                           (std::string(platform::UserDefaults::standardName) + ".json"));
    ASSERT_TRUE(restarted.array(favoritesScreensKey).has_value());
    EXPECT_EQ(restarted.array(favoritesScreensKey)->size(), 1u);

    button->sendAction();
    EXPECT_EQ(button->tintColor(), green);
    EXPECT_EQ(changes, 2);
    EXPECT_TRUE(loadFavoriteScreens().empty());
}

TEST_F(FavoritesTest, RemovingKeepsTheOrderOfTheOthersAndIdentityNeedsBothTexts) {
    toggle("a");
    toggle("b");
    toggle("c");
    // The second press on b removes it from the middle, leaving a and c in the order they were
    // added.
    toggle("b");
    EXPECT_EQ(storedIds(), (std::vector<std::string>{"a", "c"}));

    // Both texts are compared, and a missing one counts too: an entry without a nickname does not
    // match a stored one that has it, but does match another that also lacks it.
    EXPECT_TRUE(isFavorite({{"itemId", "a"}, {"itemNickname", "Alpha"}}, loadFavoriteScreens()));
    EXPECT_FALSE(isFavorite({{"itemId", "a"}, {"itemNickname", "Renamed"}}, loadFavoriteScreens()));
    EXPECT_FALSE(isFavorite({{"itemId", "a"}}, loadFavoriteScreens()));
    EXPECT_TRUE(isFavorite({{"itemId", "x"}}, {{{"itemId", "x"}}}));
}

TEST_F(FavoritesTest, AStoreOfAnotherShapeReadsAsEmptyAndIsOverwrittenByTheNextToggle) {
    // The itemId is a number where text is expected. That makes the store read as empty, and the
    // next toggle writes a fresh array in its place.
    platform::UserDefaults::standard().set(
        favoritesScreensKey, platform::PropertyList::Array{
                                 platform::PropertyList::Dictionary{{"itemId", 3}, {"itemNickname", "x"}}});
    EXPECT_TRUE(loadFavoriteScreens().empty());
    toggle("b");
    EXPECT_EQ(storedIds(), (std::vector<std::string>{"b"}));
}

TEST_F(FavoritesTest, ButtonsNeedTheSwitchAndAListScreenAndTheListGetsNone) {
    const auto list = makeScreen("favs");
    showStack(list);
    EXPECT_EQ(buttonOf(*list), nullptr);

    // The switch is turned off before the second screen is made, so this ordinary screen differs
    // from those of the other tests in nothing but the switch.
    AdSettings::shared().favoriteOn = false;
    const auto screen = makeScreen("a");
    showStack(screen);
    EXPECT_EQ(buttonOf(*screen), nullptr);
    // A button without a screen changes nothing.
    VelkFavoritesBarButtonItem().sendAction();
    EXPECT_EQ(changes, 0);
}

class FavoritesListTest : public FavoritesTest {
protected:
    // Shows the list in a navigation stack, so that tapping a row has somewhere to push, and lays
    // the table out so its rows can be read and touched at once.
    std::shared_ptr<FavoritesListViewController> showList() {
        auto list = std::dynamic_pointer_cast<FavoritesListViewController>(makeScreen("favs"));
        EXPECT_NE(list, nullptr);
        navigation = showStack(list);
        list->tableView()->layoutIfNeeded();
        return list;
    }
    // Reads the cells rather than the store, so a table that was not refreshed is noticed.
    static std::vector<std::string> rowTexts(FavoritesListViewController& list) {
        std::vector<std::string> texts;
        for (int row = 0; row < list.tableView()->numberOfRowsInSection(0); ++row) {
            texts.push_back(list.tableView()->cellForRowAt({0, row})->textLabel()->text());
        }
        return texts;
    }
    std::shared_ptr<VelkNavigationController> navigation;
};

TEST_F(FavoritesListTest, ListsFavouritesOpensThemAndFollowsChangesMadeDeeperInTheStack) {
    toggle("a");
    const auto list = showList();
    EXPECT_EQ(rowTexts(*list), (std::vector<std::string>{"Alpha"}));

    touches().tap(*list->tableView()->cellForRowAt({0, 0}));
    settle();
    ASSERT_EQ(navigation->viewControllers().size(), 2u);
    const auto opened = navigation->topViewController();
    EXPECT_EQ(opened->title(), "Alpha");

    buttonOf(*opened)->sendAction(); // removes Alpha
    // Both changes are made while the list lies covered by the opened screen. After the pop it has
    // to show Gamma alone, neither its old row nor both.
    toggle("c");
    navigation->popViewController(true);
    settle();
    list->tableView()->layoutIfNeeded();
    EXPECT_EQ(rowTexts(*list), (std::vector<std::string>{"Gamma"}));
}

TEST_F(FavoritesListTest, EditAndSwipeDeleteRemoveTheEntryFromTableAndStore) {
    toggle("a");
    toggle("b");
    toggle("c");
    const auto list = showList();
    const auto edit = list->navigationItem()->rightBarButtonItem();
    ASSERT_NE(edit, nullptr);
    EXPECT_EQ(edit->systemItem(), ui::SystemItem::Edit);
    // The same button starts and ends editing.
    edit->sendAction();
    EXPECT_TRUE(list->tableView()->isEditing());
    edit->sendAction();
    EXPECT_FALSE(list->tableView()->isEditing());

    // rectForRow answers in the table's coordinates, but touches are given in the window's, so the
    // origin is converted first. The swipe starts 250 points in, halfway down the second row, to
    // land on Beta.
    const auto rect = list->tableView()->rectForRow({0, 1});
    const auto origin = list->tableView()->convertPointTo(rect.origin, window.get());
    touches().swipe(platform::graphics::Point{origin.x + 250, origin.y + rect.height() / 2},
                    ui::swipeDirection::Left);
    // The swipe only uncovers the delete button; the entry goes when that button is tapped.
    ASSERT_EQ(list->tableView()->deleteConfirmationRow(), (ui::IndexPath{0, 1}));
    touches().tap(*list->tableView()->cellForRowAt({0, 1})->deleteConfirmationButton());
    EXPECT_EQ(storedIds(), (std::vector<std::string>{"a", "c"}));
    EXPECT_EQ(rowTexts(*list), (std::vector<std::string>{"Alpha", "Gamma"}));
    // The removal has to be recorded as a row update with its animation, which a plain reload
    // would not show.
    EXPECT_EQ(list->tableView()->rowUpdates().back().animation, ui::TableViewRowAnimation::Right);
}

// A screen shown again by its tab, after its favourite was deleted in the list on another tab,
// no longer shows itself as one.
TEST_F(FavoritesListTest, AScreenShownAgainByItsTabShowsTheStoreAsItIsNow) {
    const auto alpha = makeScreen("a");
    const auto list = std::dynamic_pointer_cast<FavoritesListViewController>(makeScreen("favs"));
    ASSERT_NE(list, nullptr);
    const auto tabs = std::make_shared<VelkTabBarController>();
    // The screen is in the first tab and the list in the second, so both stay alive while one of
    // them is out of sight.
    tabs->setViewControllers({ui::NavigationController::withRoot<VelkNavigationController>(alpha),
                              ui::NavigationController::withRoot<VelkNavigationController>(list)});
    window->setRootViewController(tabs);
    settle();
    buttonOf(*alpha)->sendAction();
    EXPECT_EQ(buttonOf(*alpha)->tintColor(), red);

    tabs->setSelectedIndex(1);
    settle();
    // Calls the table's delete handler directly, without a gesture. Alpha is the only favourite,
    // so it is row 0.
    list->commitEditingStyle(*list->tableView(), ui::TableViewCellEditingStyle::Delete, {0, 0});
    ASSERT_TRUE(loadFavoriteScreens().empty());
    // Going back shows the same screen object with the button it had, so its tint has to be read
    // from the store again.
    tabs->setSelectedIndex(0);
    settle();
    EXPECT_EQ(buttonOf(*alpha)->tintColor(), green);
}

TEST_F(FavoritesListTest, AStaleRowDeletesNothingAndTheTableShowsTheStore) {
    toggle("a");
    toggle("b");
    const auto list = showList();
    // Empties the store behind the list, so row 1, which was valid when the list was shown, now
    // lies past the end. The delete must neither fail nor bring back old entries.
    storeFavoriteScreens({});
    list->commitEditingStyle(*list->tableView(), ui::TableViewCellEditingStyle::Delete, {0, 1});
    EXPECT_TRUE(storedIds().empty());
    EXPECT_EQ(list->tableView()->numberOfRowsInSection(0), 0);
    // Deleting the last row leaves an empty stored array.
    toggle("a");
    // Tells the list by hand that the store changed, so that row 0 exists when it is deleted
    // below.
    list->favoriteScreensDidChange();
    list->commitEditingStyle(*list->tableView(), ui::TableViewCellEditingStyle::Delete, {0, 0});
    EXPECT_EQ(platform::UserDefaults::standard().array(favoritesScreensKey)->size(), 0u);
    EXPECT_EQ(list->tableView()->numberOfRowsInSection(0), 0);
}

} // namespace
} // namespace harrowmere::fixtures
