#include "foundation/AudioManager.h"
#include "foundation/VelkNavigationController.h"
#include "platform/core/ClassRegistry.h"
#include "platform/core/RunLoop.h"
#include "platform/ui/events/TouchInjector.h"
#include "platform/ui/views/ActivityIndicatorView.h"
#include "platform/ui/views/BarButtonItem.h"
#include "platform/ui/views/NavigationBar.h"
#include "platform/ui/views/NavigationItem.h"
#include "runtime/JSONManager.h"
#include "runtime/VelkApplication.h"
#include "runtime/VelkResourceHandler.h"
#include "tests/foundation/NavigationFixture.h"
#include "tests/foundation/NavigationTestScreens.h"
#include "tests/support/LoopbackServer.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <utility>

namespace harrowmere {
namespace {

using fixtures::AttemptScreen;
using fixtures::makeScreen;

constexpr double networkTimeout = 10;

const char* const configuration = R"({
  "Ostra_appConfig": {"Ostra_items": [{
    "Ostra_themes": [{"itemId": "theme", "backgroundColor": "#FFFFFF"}],
    "Ostra_tabs": [],
    "Ostra_screens": [{"itemId": "reloaded", "itemType": "VelkA_design_menu"}]
  }]}
})";

class RefreshPathTest : public fixtures::NavigationFixture {
protected:
    void SetUp() override {
        NavigationFixture::SetUp();
        platform::ClassRegistry::shared().registerClass<AttemptScreen>("VelkA_design_menu");
        testsupport::ScriptedAnswer answer;
        answer.body = configuration;
        answer.contentType = "application/json";
        server.answer("/Desktop/Scripts/v2/api2/", std::move(answer));
        VelkResourceHandler::setConfigurationDataURL(server.url("/Desktop/Scripts/v2/api/") +
                                                     "?command=getAppData&appid=KWPZMGHVQ2LDSYCXFBJR");
    }

    std::vector<std::shared_ptr<platform::ui::View>> loadingScreens() const {
        std::vector<std::shared_ptr<platform::ui::View>> found;
        std::ranges::copy_if(window->subviews(), std::back_inserter(found), [](const auto& subview) {
            return std::dynamic_pointer_cast<platform::ui::ActivityIndicatorView>(subview) != nullptr;
        });
        return found;
    }

    testsupport::LoopbackServer server;
};

TEST_F(RefreshPathTest, TheHomeScreensRefreshButtonReloadsAndTheNewRootTakesTaps) {
    // Only the window holds the stack and its screen, and only the application its model, as
    // in the running program.
    const std::weak_ptr<VelkApplication> oldModel = VelkApplication::shared();
    std::weak_ptr<VelkViewController> home;
    std::weak_ptr<VelkNavigationController> navigation;
    std::shared_ptr<platform::ui::View> refreshView;
    {
        const auto screen = makeScreen("home");
        const auto stack = showStack(screen);
        const auto refreshItem = screen->navigationItem()->leftBarButtonItem();
        ASSERT_NE(refreshItem, nullptr);
        refreshView = stack->navigationBar()->viewForItem(*refreshItem);
        ASSERT_NE(refreshView, nullptr);
        home = screen;
        navigation = stack;
    }

    auto& sounds = AudioManager::shared()->audioPlayers;
    sounds.push_back(std::make_shared<AudioPlayer>());

    platform::ui::TouchInjector(window).tap(*std::exchange(refreshView, nullptr));
    EXPECT_TRUE(navigation.lock()->isRefreshing);
    EXPECT_TRUE(sounds.empty());
    const auto covering = loadingScreens();
    ASSERT_EQ(covering.size(), 1U);
    EXPECT_EQ(covering.front()->alpha(), 1);
    EXPECT_EQ(server.requestCount(), 0U) << "the download waits for the fade";

    clock().advance(0.5);
    EXPECT_TRUE(navigation.lock()->isRefreshing) << "until the new interface is in place";
    EXPECT_TRUE(oldModel.expired()) << "a new, empty model replaces it";
    EXPECT_EQ(JSONManager::defaultManager().delegate(), navigation.lock());

    ASSERT_TRUE(platform::RunLoop::main().runUntil([&] { return navigation.expired(); }, networkTimeout))
        << "the new root replaces the old one, which nothing else holds";
    EXPECT_EQ(server.requestCount(), 1U);
    const auto newRoot = std::dynamic_pointer_cast<VelkNavigationController>(window->rootViewController());
    ASSERT_NE(newRoot, nullptr);
    ASSERT_EQ(newRoot->viewControllers().size(), 1U);
    const auto reloaded = std::dynamic_pointer_cast<AttemptScreen>(newRoot->viewControllers().front());
    ASSERT_NE(reloaded, nullptr);
    EXPECT_EQ(reloaded->screenData()->itemId, "reloaded");
    EXPECT_EQ(newRoot->transitions().transitionStack,
              std::vector<VelkTransitionTypes>{VelkTransitionTypes::normal});

    EXPECT_EQ(loadingScreens().size(), 1U) << "it fades out";
    clock().advance(0.3);
    EXPECT_TRUE(loadingScreens().empty());
    EXPECT_TRUE(home.expired());
    const auto touched = platform::ui::TouchInjector(window).tap(window->bounds().center());
    ASSERT_NE(touched, nullptr);
    EXPECT_TRUE(touched->isDescendantOf(*reloaded->view())) << "the new root takes taps";
}

} // namespace
} // namespace harrowmere
