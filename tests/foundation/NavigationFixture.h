#pragma once

#include "foundation/VelkNavigationController.h"
#include "foundation/VelkWindow.h"
#include "tests/support/system/SystemFixture.h"

#include <memory>
#include <vector>

namespace harrowmere::fixtures {

// A fresh model, the built-in ad settings with ads off, the network forced online, and a visible application
// window that is the key window.
class NavigationFixture : public fixtures::SystemFixture {
protected:
    void SetUp() override;
    void TearDown() override;

    // A navigation controller on that root screen, installed as the window's root.
    std::shared_ptr<VelkNavigationController> showStack(std::shared_ptr<platform::ui::ViewController> root);
    // A tab bar controller with one navigation controller per root screen, installed as the
    // window's root; the navigation controllers in tab order.
    std::vector<std::shared_ptr<VelkNavigationController>>
    showTabs(const std::vector<std::shared_ptr<platform::ui::ViewController>>& roots);
    static void setOnline(bool online);

    std::shared_ptr<VelkWindow> window;
};

} // namespace harrowmere::fixtures
