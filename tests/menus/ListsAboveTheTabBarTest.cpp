/*
 * Checks that lists longer than the screen can be scrolled until their last row sits just above
 * whatever covers the bottom, the tab bar or the ad banner. SetUp fills both sources with the same
 * fifteen entries: a local server answers the request for apps, and the favourites go straight
 * into the store. A test puts one list screen under the tab bar, drags it to its end and compares
 * edges in window coordinates. The comparison has two sides, so too little and too much room at
 * the bottom both fail.
 */
#include "foundation/VelkTabBarController.h"
#include "menus/FavoritesListViewController.h"
#include "menus/FavoritesStore.h"
#include "menus/VelkAllAppsList.h"
#include "platform/core/RunLoop.h"
#include "platform/core/Settings.h"
#include "platform/kits/BannerView.h"
#include "platform/ui/views/TabBar.h"
#include "runtime/AdSettings.h"
#include "runtime/VelkApplication.h"
#include "runtime/VelkResourceHandler.h"
#include "runtime/VelkTab.h"
#include "tests/menus/MenusFixture.h"
#include "tests/support/LoopbackServer.h"

#include <functional>
#include <gtest/gtest.h>

namespace harrowmere::fixtures {
namespace {

namespace ui = platform::ui;

// There must be more rows than fit above the bar. With fewer, the last row would end higher up and
// the check for going no further would fail.
constexpr int rowCount = 15;

// The list screens under a tab bar: a finger dragging to the end brings the last row fully
// into view above the bar.
class ListsAboveTheTabBarTest : public MenusFixture {
protected:
    void SetUp() override {
        MenusFixture::SetUp();
        // The configuration host has to point at the local server before the apps screen is made
        // and asks for its list.
        platform::Settings::shared().override(configurationHostSetting,
                                              "127.0.0.1:" + std::to_string(server.port()));
        std::string apps;
        FavoriteScreens favourites;
        for (int index = 0; index < rowCount; ++index) {
            const auto name = "Entry " + std::to_string(index);
            // The comma goes before each entry but the first, as JSON allows none at the end.
            apps += std::string(index ? "," : "") + R"({"appName":")" + name + R"("})";
            favourites.push_back({{"itemId", "entry" + std::to_string(index)}, {"itemNickname", name}});
        }
        server.answer("/Desktop/Scripts/v2/GetApps.php",
                      {.body = R"({"result":[)" + apps + "]}", .contentType = "application/json"});
        // Written directly, since these ids belong to no configured screen that could be toggled.
        storeFavoriteScreens(favourites);
        setScreens(R"([{"itemId":"apps","itemType":"VelkAllAppsList","itemNickname":"Apps"},
                       {"itemId":"favs","itemType":"Brix_addTofavorites","itemNickname":"Favourites"}])");
        VelkApplication::shared()->tabs.push_back(std::make_shared<VelkTab>());
    }

    // The screen as the root of the only tab, laid out.
    void showUnderTabs(const std::shared_ptr<VelkViewController>& screen) {
        const auto navigation = ui::NavigationController::withRoot<VelkNavigationController>(screen);
        tabs->setViewControllers({navigation});
        window->setRootViewController(tabs);
        settle();
    }

    // Drags the list up, as a finger would, until it cannot go further.
    void dragToTheEnd() {
        // Six drags of 400 points move a finger 2400 points in all. Settling after each lets the
        // scrolling come to rest before the next touch.
        for (int drag = 0; drag < 6; ++drag) {
            touches().pan({{180, 500}, {180, 300}, {180, 100}}, 0.2);
            settle();
        }
    }

    // A null target converts to window coordinates, the same ones used for the last row, so the
    // two edges can be compared.
    double tabBarTop() const {
        return tabs->tabBar()->convertRectTo(tabs->tabBar()->bounds(), nullptr).minY();
    }

    testsupport::LoopbackServer server;
    std::shared_ptr<VelkTabBarController> tabs = std::make_shared<VelkTabBarController>();
};

TEST_F(ListsAboveTheTabBarTest, TheLastRowCanBeScrolledFullyIntoView) {
    // The two screens expose their tables differently. A screen of the wrong kind makes the
    // reference cast throw, which fails the test.
    const struct {
        const char* itemId;
        std::function<std::shared_ptr<ui::TableView>(VelkViewController&)> table;
    } lists[] = {
        {"apps",
         [](VelkViewController& screen) { return dynamic_cast<VelkAllAppsList&>(screen).tableForApps; }},
        {"favs",
         [](VelkViewController& screen) {
             return dynamic_cast<FavoritesListViewController&>(screen).tableView();
         }},
    };
    for (const auto& list : lists) {
        SCOPED_TRACE(list.itemId);
        const auto screen = makeScreen(list.itemId);
        ASSERT_NE(screen, nullptr);
        const auto table = list.table(*screen);
        showUnderTabs(screen);
        // The apps arrive over the network, so the run loop is kept going until the table is in a
        // view and has all its rows, for five seconds at most.
        ASSERT_TRUE(platform::RunLoop::main().runUntil(
            [&] { return table->superview() != nullptr && table->numberOfRowsInSection(0) == rowCount; }, 5));
        settle();

        dragToTheEnd();
        const auto last = table->convertRectTo(table->rectForRow({0, rowCount - 1}), nullptr);
        EXPECT_LE(last.maxY(), tabBarTop());
        // One point of slack allows for rounding. A larger gap would mean the bottom space was
        // counted too generously.
        EXPECT_GE(last.maxY(), tabBarTop() - 1) << "and no further";
        // Takes the screen out of the window before the next list is put under the same tab bar.
        window->setRootViewController(nullptr);
    }
}

// With banner ads on, the favourites end where the banner begins, so the last one can be
// dragged into reach above it.
TEST_F(ListsAboveTheTabBarTest, TheLastFavouriteCanBeScrolledAboveTheBanner) {
    // The fixture turns ads off, so they are turned on here before the screen is made.
    AdSettings::shared().adsOn = true;
    const auto screen = makeScreen("favs");
    ASSERT_NE(screen, nullptr);
    showUnderTabs(screen);
    dragToTheEnd();
    const auto table = dynamic_cast<FavoritesListViewController&>(*screen).tableView();
    const auto last = table->convertRectTo(table->rectForRow({0, rowCount - 1}), nullptr);
    // The banner's top edge, not the tab bar's, is now the limit.
    const auto banner = screen->bannerView()->convertRectTo(screen->bannerView()->bounds(), nullptr);
    EXPECT_LE(last.maxY(), banner.minY());
    EXPECT_GE(last.maxY(), banner.minY() - 1) << "and no further";
}

} // namespace
} // namespace harrowmere::fixtures
