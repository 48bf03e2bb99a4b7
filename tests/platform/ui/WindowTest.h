#pragma once

#include "platform/ui/application/Window.h"
#include "platform/ui/controllers/ViewController.h"
#include "tests/support/FreshHomeTest.h"

#include <memory>

namespace testsupport {

// A fresh home and clock with a window to show controllers in.
class WindowTest : public FreshHomeTest {
protected:
    // Makes `root` the window's root controller and shows the window, as an app does at launch.
    void show(const std::shared_ptr<platform::ui::ViewController>& root) {
        window->setRootViewController(root);
        window->makeKeyAndVisible();
    }

    std::shared_ptr<platform::ui::Window> window = std::make_shared<platform::ui::Window>();
};

} // namespace testsupport
