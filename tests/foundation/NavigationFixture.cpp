#include "tests/foundation/NavigationFixture.h"

#include "foundation/VelkTabBarController.h"
#include "platform/core/Settings.h"
#include "platform/net/Reachability.h"
#include "platform/ui/application/Screen.h"
#include "runtime/AdSettings.h"
#include "runtime/VelkApplication.h"

namespace harrowmere::fixtures {

void NavigationFixture::SetUp() {
    SystemFixture::SetUp();
    AdSettings::shared().adsOn = false;
    setOnline(true);
    window = std::make_shared<VelkWindow>(platform::ui::Screen::main().bounds());
    window->makeKeyAndVisible();
}

void NavigationFixture::TearDown() {
    window->setRootViewController(nullptr);
    SystemFixture::TearDown();
}

std::shared_ptr<VelkNavigationController>
NavigationFixture::showStack(std::shared_ptr<platform::ui::ViewController> root) {
    auto navigation = platform::ui::NavigationController::withRoot<VelkNavigationController>(std::move(root));
    window->setRootViewController(navigation);
    settle();
    return navigation;
}

std::vector<std::shared_ptr<VelkNavigationController>>
NavigationFixture::showTabs(const std::vector<std::shared_ptr<platform::ui::ViewController>>& roots) {
    std::vector<std::shared_ptr<VelkNavigationController>> navigations;
    std::vector<std::shared_ptr<platform::ui::ViewController>> tabs;
    for (const auto& root : roots) {
        navigations.push_back(platform::ui::NavigationController::withRoot<VelkNavigationController>(root));
        tabs.push_back(navigations.back());
    }
    const auto tabBar = std::make_shared<VelkTabBarController>();
    tabBar->setViewControllers(tabs);
    window->setRootViewController(tabBar);
    settle();
    return navigations;
}

void NavigationFixture::setOnline(bool online) {
    platform::Settings::shared().override(platform::net::Reachability::overrideSetting,
                                          online ? "online" : "offline");
}

} // namespace harrowmere::fixtures
