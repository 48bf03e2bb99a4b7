/*
 * Tints the tab bar black once the view has loaded and answers portrait for the whole tab
 * interface without asking its children.
 */
#include "foundation/VelkTabBarController.h"

#include "platform/ui/views/TabBar.h"

namespace harrowmere {

void VelkTabBarController::viewDidLoad() {
    TabBarController::viewDidLoad();
    tabBar()->setTintColor(platform::graphics::colors::black);
}

platform::ui::InterfaceOrientationMask VelkTabBarController::supportedInterfaceOrientations() const {
    return platform::ui::InterfaceOrientationMask::portrait();
}

} // namespace harrowmere
