#include "foundation/VelkTabBarController.h"

#include "foundation/VelkNavigationController.h"
#include "platform/ui/views/TabBar.h"
#include "tests/foundation/NavigationTestScreens.h"

#include <gtest/gtest.h>

namespace harrowmere {
namespace {

class LandscapeScreen : public fixtures::AttemptScreen {
public:
    platform::ui::InterfaceOrientationMask supportedInterfaceOrientations() const override {
        return platform::ui::InterfaceOrientationMask::landscape();
    }
};

TEST(VelkTabBarControllerTest, PortraitOnlyWithABlackTabBarWhateverItsTabsHold) {
    const auto tabs = std::make_shared<VelkTabBarController>();
    tabs->setViewControllers({platform::ui::NavigationController::withRoot<VelkNavigationController>(
        fixtures::makeScreen<LandscapeScreen>("landscape"))});
    tabs->loadViewIfNeeded();

    EXPECT_EQ(tabs->tabBar()->tintColor(), platform::graphics::colors::black);
    EXPECT_FALSE(tabs->shouldAutorotate());
    EXPECT_EQ(tabs->supportedInterfaceOrientations(), platform::ui::InterfaceOrientationMask::portrait());
}

} // namespace
} // namespace harrowmere
