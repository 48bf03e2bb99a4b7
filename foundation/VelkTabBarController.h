#pragma once

#include "platform/ui/controllers/TabBarController.h"

namespace harrowmere {

// The root of a configuration with tabs: one navigation controller per tab, a black tab bar,
// portrait only whatever the tabs hold.
class VelkTabBarController : public platform::ui::TabBarController {
public:
    void viewDidLoad() override;
    bool shouldAutorotate() const override { return false; }
    platform::ui::InterfaceOrientationMask supportedInterfaceOrientations() const override;
};

} // namespace harrowmere
