#pragma once

#include "runtime/VelkItem.h"

#include <memory>

namespace platform::ui {
class NavigationController;
}

namespace harrowmere {

// Runs action items: the item type, exactly as written, names the registered TeskAction class.
class ActionManager {
public:
    // A new action of the item's type with the item's `jsonVars` and, when `controller` is the
    // system's navigation controller, that controller as its `rootNav`; then perform(). A type
    // that names no action class does nothing. Main thread only.
    static void dispatchAction(const VelkItem& item,
                               const std::shared_ptr<platform::ui::NavigationController>& controller);
};

} // namespace harrowmere
