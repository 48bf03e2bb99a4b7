/*
 * Runs the list of apps against a loopback server that stands in for the configuration host.
 * Showing the list sends its request, so a test sets the server's answer first, then waits for
 * either the table or a retry alert to appear. From there the tests read the sorted rows, search
 * them, answer the alert, or choose an app and watch the runtime start again with that app's
 * configuration. The server's answers can be replaced between two requests, which is how a failed
 * load turns into a good one.
 */
#include "menus/VelkAllAppsList.h"

#include "foundation/AudioManager.h"
#include "platform/core/RunLoop.h"
#include "platform/core/Settings.h"
#include "platform/ui/controllers/AlertController.h"
#include "platform/ui/events/TouchInjector.h"
#include "runtime/JSONManager.h"
#include "runtime/VelkApplication.h"
#include "runtime/VelkResourceHandler.h"
#include "tests/menus/MenusFixture.h"
#include "tests/support/LoopbackServer.h"

#include <gtest/gtest.h>

namespace harrowmere::fixtures {
namespace {

namespace ui = platform::ui;

constexpr const char* appsPath = "/Desktop/Scripts/v2/GetApps.php";

class AppListTest : public MenusFixture {
protected:
    // The server is a member, so it already has its port when this runs. The host must be
    // overridden before a list is made, or the request would go elsewhere.
    void SetUp() override {
        MenusFixture::SetUp();
        platform::Settings::shared().override(configurationHostSetting,
                                              "127.0.0.1:" + std::to_string(server.port()));
    }
    // A later call replaces the answer for the next request, which the retry test uses.
    void answerApps(std::string body, int status = 200) {
        server.answer(appsPath,
                      {.status = status, .body = std::move(body), .contentType = "application/json"});
    }
    // The entries are not in the order of their dates. Sorted newest first they give Fab App, Old
    // App, the one without a name, and last Bad Link, which has no date. The row numbers in the
    // tests follow that order.
    std::string appsJson() const {
        return R"({"result":[
          {"appName":"Old App","itunesStatus":"Rejected","itunesStatusDate":100,"itunesVersionNumber":3},
          {"appName":"Fab App","itunesStatus":"Ready For Sale","itunesStatusDate":1735560000,
           "itunesPublisher":"Maker","iconURL":")" +
               server.url("/icon.png") + R"(","dataURL":")" + encodedSecondApp() + R"("},
          {"itunesStatusDate":50},
          {"appName":"Bad Link","dataURL":"ftp%3A%2F%2Fh%2Fx"}]})";
    }
    // Encodes just the colons and slashes; the question mark, equals signs and ampersand stay as
    // they are. The list has to decode the text before it can be used as a URL.
    std::string encodedSecondApp() const {
        auto url = server.url("/second/api/") + "?command=getAppData&appid=SECOND";
        std::string encoded;
        for (const char c : url) {
            encoded += c == ':' ? std::string("%3A") : c == '/' ? std::string("%2F") : std::string(1, c);
        }
        return encoded;
    }
    std::shared_ptr<VelkAllAppsList> showList() {
        setScreens(R"([{"itemId":"apps","itemType":"VelkAllAppsList","itemNickname":"Apps"}])");
        auto list = std::dynamic_pointer_cast<VelkAllAppsList>(makeScreen("apps"));
        EXPECT_NE(list, nullptr);
        navigation = showStack(list);
        return list;
    }
    // The table gets a superview once a usable list has arrived, so that serves as the sign. False
    // means that 5 seconds passed without one.
    bool waitForRows(VelkAllAppsList& list) {
        return platform::RunLoop::main().runUntil([&] { return list.tableForApps->superview() != nullptr; },
                                                  5);
    }
    // Gives null when nothing was presented in time or when it is no alert, so callers check the
    // result.
    std::shared_ptr<ui::AlertController> waitForAlert(VelkAllAppsList& list) {
        platform::RunLoop::main().runUntil([&] { return list.presentedViewController() != nullptr; }, 5);
        settle();
        return std::dynamic_pointer_cast<ui::AlertController>(list.presentedViewController());
    }
    // Layout comes first so that the cells exist. The cell is dereferenced unchecked, so the index
    // must be of a row the table has a cell for.
    AllAppsCell& row(VelkAllAppsList& list, int index) {
        list.tableForApps->layoutIfNeeded();
        return static_cast<AllAppsCell&>(*list.tableForApps->cellForRowAt({0, index}));
    }
    // Declared before the navigation controller and therefore destroyed after it.
    testsupport::LoopbackServer server;
    std::shared_ptr<VelkNavigationController> navigation;
};

TEST_F(AppListTest, RowsShowTheSortedAppsWithTheirStatusColourAndTexts) {
    server.answer("/icon.png", {.body = solidPng(4, 4, 0x20, 0xC0, 0x40), .contentType = "image/png"});
    answerApps(appsJson(), 500);
    const auto list = showList();
    ASSERT_TRUE(waitForRows(*list)) << "a usable list is used whatever the status";
    EXPECT_EQ(list->tableForApps->numberOfRowsInSection(0), 4);
    EXPECT_DOUBLE_EQ(list->tableForApps->rectForRow({0, 0}).height(), 120);

    auto& fab = row(*list, 0);
    EXPECT_EQ(fab.applicationName->text(), "Fab App");
    // The date, 1735560000, is noon UTC on 30 December 2024. It falls in December 2024 in any time
    // zone, so month and year can be checked while the day and hour are left open.
    EXPECT_TRUE(fab.applicationStatus->text().starts_with("Ready For Sale, 12/"))
        << fab.applicationStatus->text();
    EXPECT_NE(fab.applicationStatus->text().find("/2024, "), std::string::npos);
    EXPECT_EQ(fab.applicationPublisher->text(), "Maker");
    // A missing version leaves the line empty, while the number 3 in the next row is shown as
    // "3.0".
    EXPECT_EQ(fab.applicationVersion->text(), "");
    EXPECT_EQ(fab.statusColor->backgroundColor(), platform::graphics::colors::green);
    EXPECT_TRUE(
        platform::RunLoop::main().runUntil([&] { return fab.iconImageView->image().has_value(); }, 5));
    EXPECT_EQ(row(*list, 1).applicationVersion->text(), "iTunes Version: 3.0");
    // A search backwards from position 0 can match only at the start, so this is a test for a
    // prefix.
    EXPECT_EQ(row(*list, 1).applicationStatus->text().rfind("Rejected, ", 0), 0u);
    EXPECT_EQ(row(*list, 2).applicationStatus->text().rfind("No Status, ", 0), 0u);
    // Each of these texts must fit its label without being cut off.
    for (const auto* line : {fab.applicationName.get(), fab.applicationStatus.get(),
                             fab.applicationPublisher.get(), row(*list, 1).applicationVersion.get()}) {
        EXPECT_FALSE(line->layoutInBounds().isTruncated()) << line->text() << " is read in full on a phone";
    }

    const auto image = render("menus-app-list.png");
    // The status strip of the first row, below the bar and the search bar.
    const auto rowTop =
        list->tableForApps->convertPointTo(list->tableForApps->rectForRow({0, 0}).origin, window.get());
    // Rows are 120 points high, so 60 and 180 are the middles of the first two: green for the app
    // on sale, red for the rejected one.
    EXPECT_TRUE(nearColor(image.pixelColor(2, static_cast<int>(rowTop.y + 60)), {0, 1, 0, 1}));
    EXPECT_TRUE(nearColor(image.pixelColor(2, static_cast<int>(rowTop.y + 180)), {1, 0, 0, 1}));
}

TEST_F(AppListTest, SearchMatchesNamesIgnoringCase) {
    answerApps(appsJson());
    const auto list = showList();
    ASSERT_TRUE(waitForRows(*list));
    // "AB" is found in "Fab App" alone, whereas "app" below also finds "Old App".
    list->filterContentForSearchText("AB", "All");
    ASSERT_EQ(list->filteredArray.size(), 1u);
    EXPECT_EQ(list->filteredArray[0].appName, "Fab App");
    list->filterContentForSearchText("app", "All");
    EXPECT_EQ(list->filteredArray.size(), 2u);
    list->filterContentForSearchText("", "All");
    // An empty search brings back even the entry without a name.
    EXPECT_EQ(list->filteredArray.size(), 4u);

    list->searchCon->setActive(true);
    list->searchCon->searchBar()->setText("fab");
    list->resignKeyboardHidden();
    EXPECT_TRUE(list->searchCon->isActive());
    list->searchCon->searchBar()->setText("");
    list->resignKeyboardHidden();
    EXPECT_FALSE(list->searchCon->isActive());
}

TEST_F(AppListTest, FailuresAndAnswersOfAnotherShapeOfferARetry) {
    // Here result is an object instead of an array. The next answer is no JSON at all, and both
    // must lead to the same alert.
    answerApps(R"({"result":{}})");
    const auto list = showList();
    auto alert = waitForAlert(*list);
    ASSERT_NE(alert, nullptr);
    EXPECT_EQ(alert->alertTitle(), "Failed To Load Apps!");
    EXPECT_EQ(alert->actions()[0]->title(), "Try Loading Again?");
    EXPECT_EQ(alert->actions()[1]->title(), "No");
    EXPECT_EQ(list->tableForApps->superview(), nullptr);

    answerApps("not json");
    EXPECT_TRUE(alert->answer("Try Loading Again?"));
    // Lets the answered alert go away. The wait below accepts any presented controller and could
    // otherwise pick up the old one.
    settle();
    alert = waitForAlert(*list);
    ASSERT_NE(alert, nullptr);

    answerApps(appsJson());
    EXPECT_TRUE(alert->answer("Try Loading Again?"));
    settle();
    EXPECT_TRUE(waitForRows(*list));
    // The first load and two retries.
    EXPECT_EQ(server.requestCount(), 3u);
}

TEST_F(AppListTest, ChoosingAnAppReloadsTheRuntimeFromItsConfiguration) {
    // Served under api2 although the app's data URL says api: the runtime asks for its
    // configuration at the changed path.
    server.answer("/second/api2/", {.body = R"({"Ostra_appConfig":{"Ostra_items":[{
        "Ostra_themes":[{"itemId":"theme"}],"Ostra_tabs":[],
        "Ostra_screens":[{"itemId":"second","itemType":"OpenedScreen","itemNickname":"Second app"}]}]}})",
                                    .contentType = "application/json"});
    answerApps(appsJson());
    const auto list = showList();
    ASSERT_TRUE(waitForRows(*list));
    const auto before = VelkResourceHandler::configurationDataURL();

    list->switchToApp({0, 3}); // ftp: refused
    list->switchToApp({0, 2}); // no data URL
    EXPECT_EQ(VelkResourceHandler::configurationDataURL(), before);
    EXPECT_FALSE(navigation->isRefreshing);

    ui::TouchInjector(window).tap(row(*list, 0));
    // The URL is switched during the tap itself and is compared in decoded form. The loading comes
    // afterwards.
    EXPECT_EQ(VelkResourceHandler::configurationDataURL(),
              server.url("/second/api/") + "?command=getAppData&appid=SECOND");
    EXPECT_TRUE(navigation->isRefreshing);
    settle();
    // The reload ends with a new root controller. The test still holds the old one, so the two
    // can't share an address and the comparison is sound.
    ASSERT_TRUE(
        platform::RunLoop::main().runUntil([&] { return window->rootViewController() != navigation; }, 5));
    const auto root = std::dynamic_pointer_cast<ui::NavigationController>(window->rootViewController());
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->topViewController()->title(), "Second app");
}

} // namespace
} // namespace harrowmere::fixtures
