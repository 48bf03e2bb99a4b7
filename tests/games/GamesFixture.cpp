#include "tests/games/GamesFixture.h"

#include "games/GameKinds.h"
#include "platform/core/ClassRegistry.h"
#include "platform/core/JsonParser.h"
#include "platform/core/Settings.h"
#include "platform/kits/AdsKit.h"
#include "platform/net/Reachability.h"
#include "platform/ui/application/Screen.h"
#include "runtime/ConfigurationItems.h"
#include "runtime/VelkApplication.h"
#include "tests/support/WindowPicture.h"

#include <gtest/gtest.h>

namespace harrowmere::fixtures {

void GamesFixture::SetUp() {
    FreshHomeTest::SetUp();
    platform::Settings::shared().override(platform::net::Reachability::overrideSetting, "online");
    platform::Settings::shared().override(platform::kits::adsOutcomeSetting, "nofill");
    registerGameKinds(platform::ClassRegistry::shared());
    window = std::make_shared<VelkWindow>(platform::ui::Screen::main().bounds());
    window->makeKeyAndVisible();
}

void GamesFixture::TearDown() {
    window->setRootViewController(nullptr);
    FreshHomeTest::TearDown();
}

std::shared_ptr<VelkViewController> GamesFixture::openScreen(std::string_view screenJson) {
    auto document = platform::parseJson(screenJson);
    EXPECT_TRUE(document.ok()) << screenJson;
    const auto json = std::make_shared<const platform::Json>(document ? std::move(document).value()
                                                                      : platform::Json::object());
    const auto model = VelkApplication::shared();
    auto screen = model->handleTapToLoad(makeScreen(json, *json), nullptr, nullptr);
    if (screen) {
        window->setRootViewController(
            platform::ui::NavigationController::withRoot<VelkNavigationController>(screen));
        settle(0.1);
    }
    return screen;
}

platform::graphics::Image GamesFixture::render(const std::string& fileName) {
    return testsupport::pictureOf(*window, fileName);
}

} // namespace harrowmere::fixtures
