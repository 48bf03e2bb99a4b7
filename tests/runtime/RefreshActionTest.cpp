/*
 * Runs the Quor_refreshApp action and checks its two effects: wiping the stored defaults when
 * clearData is given, and downloading the whole configuration again when a navigation controller
 * is passed along. The reload test follows the full path from the loading screen over a new empty
 * model and one request to a new root in the window. It holds the old model and the old controller
 * weakly, so their expiry shows that nothing keeps them alive.
 */
#include "runtime/RefreshAction.h"

#include "foundation/VelkNavigationController.h"
#include "platform/core/RunLoop.h"
#include "platform/core/UserDefaults.h"
#include "platform/ui/events/TouchInjector.h"
#include "platform/ui/views/ActivityIndicatorView.h"
#include "runtime/AppGroup.h"
#include "runtime/VelkApplication.h"
#include "runtime/VelkResourceHandler.h"
#include "tests/runtime/ActionFixture.h"
#include "tests/runtime/TestScreens.h"
#include "tests/support/LoopbackServer.h"

#include <algorithm>
#include <gtest/gtest.h>

namespace harrowmere {
namespace {

using platform::Json;

class RefreshActionTest : public fixtures::ActionFixture {
protected:
    static platform::UserDefaults& defaults() { return platform::UserDefaults::standard(); }
    // Counts direct subviews of the window by type, so it goes from 1 to 0 when the loading screen
    // has been removed and not merely covered.
    long loadingScreenCount() const {
        return std::ranges::count_if(window->subviews(), [](const auto& view) {
            return std::dynamic_pointer_cast<platform::ui::ActivityIndicatorView>(view) != nullptr;
        });
    }
};

TEST_F(RefreshActionTest, ClearDataWipesTheStandardDefaultsWhateverItsValue) {
    const auto appGroup = platform::UserDefaults::suite(appGroupSuiteName());
    ASSERT_NE(appGroup, nullptr);
    // The presence of the key decides, not its value: "false", false and null wipe the defaults as
    // "true" does. Both entries are stored anew in each round, since the round before has removed
    // them.
    for (const Json& value : {Json("true"), Json("false"), Json(false), Json(nullptr)}) {
        SCOPED_TRACE(value.dump());
        defaults().set("tutorialDisplayed", true);
        defaults().set("favoritesScreens", std::string("kept?"));
        appGroup->set("widgetJSON", std::string("widget"));

        run(actionItem("Quor_refreshApp", {{"clearData", value}}));

        EXPECT_EQ(defaults().object("tutorialDisplayed"), std::nullopt);
        EXPECT_EQ(defaults().object("favoritesScreens"), std::nullopt);
        EXPECT_EQ(appGroup->string("widgetJSON"), "widget") << "the widget's suite is not touched";
        // A second object reading the file itself shows that the removal has reached the disk and
        // not just the memory of the standard defaults.
        EXPECT_EQ(platform::UserDefaults(home() / "Library/Preferences/Harrowmere.json")
                      .object("tutorialDisplayed"),
                  std::nullopt)
            << "written to disk";
    }
}

TEST_F(RefreshActionTest, WithoutClearDataNothingStoredChanges) {
    defaults().set("tutorialDisplayed", true);
    // The key differs from clearData by one capital letter and must not count as it.
    run(actionItem("Quor_refreshApp", {{"cleardata", "true"}}));
    EXPECT_EQ(defaults().boolean("tutorialDisplayed"), true);
}

TEST_F(RefreshActionTest, WithoutANavigationControllerNothingReloads) {
    const auto model = VelkApplication::shared();
    run(actionItem("Quor_refreshApp"));
    clock().advance(1);
    // A reload would replace the shared model, so the same pointer after a second on the clock
    // means none began.
    EXPECT_EQ(VelkApplication::shared(), model);
}

TEST_F(RefreshActionTest, WithANavigationControllerTheWholeConfigurationIsDownloadedAgain) {
    testsupport::LoopbackServer server;
    testsupport::ScriptedAnswer answer;
    answer.body = R"({"Ostra_appConfig": {"Ostra_items": [{
        "Ostra_themes": [{"itemId": "theme"}], "Ostra_tabs": [],
        "Ostra_screens": [{"itemId": "reloaded", "itemType": "Velk_actionTarget"}]}]}})";
    answer.contentType = "application/json";
    server.answer("/Desktop/Scripts/v2/api2/", std::move(answer));
    VelkResourceHandler::setConfigurationDataURL(server.url("/Desktop/Scripts/v2/api/") +
                                                 "?command=getAppData&appid=KWPZMGHVQ2LDSYCXFBJR");
    const std::weak_ptr<VelkApplication> oldModel = VelkApplication::shared();
    // Lent as the factory lends it, and otherwise held only by the window.
    std::weak_ptr<VelkNavigationController> navigation = showStack(std::make_shared<fixtures::TestScreen>());

    // The locked pointer lives until the end of this statement, so the test itself does not keep
    // the controller alive afterwards.
    run(actionItem("Quor_refreshApp"), navigation.lock());
    EXPECT_TRUE(navigation.lock()->isRefreshing);
    EXPECT_EQ(loadingScreenCount(), 1) << "the loading screen fades in";

    clock().advance(0.5);
    EXPECT_TRUE(oldModel.expired()) << "a new, empty model replaces it";
    // The old controller goes when the new root takes its place in the window, so its expiry marks
    // the end of the reload.
    ASSERT_TRUE(platform::RunLoop::main().runUntil([&] { return navigation.expired(); }, 10));
    EXPECT_EQ(server.requestCount(), 1U);
    ASSERT_FALSE(VelkApplication::shared()->screens.empty());
    EXPECT_EQ(VelkApplication::shared()->screens.front()->itemId, "reloaded");
    const auto newRoot =
        std::dynamic_pointer_cast<platform::ui::NavigationController>(window->rootViewController());
    ASSERT_NE(newRoot, nullptr);
    clock().advance(0.3);
    EXPECT_EQ(loadingScreenCount(), 0) << "the reload's loading screen goes";
    // A leftover loading screen over the root would catch this tap in the centre, so the touched
    // view has to belong to the new root.
    const auto touched = platform::ui::TouchInjector(window).tap(window->bounds().center());
    ASSERT_NE(touched, nullptr);
    EXPECT_TRUE(touched->isDescendantOf(*newRoot->view())) << "the new root takes taps";
}

} // namespace
} // namespace harrowmere
