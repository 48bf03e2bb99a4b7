#pragma once

#include "runtime/VelkItem.h"

#include <memory>
#include <string_view>

namespace harrowmere {

class VelkNavigationController;
class VelkViewController;

// The base of every action item. The dispatcher makes a fresh action for each run, gives it
// the item's `jsonVars` (nothing else of the item) and the caller's navigation controller,
// and calls perform().
class TeskAction : public VelkItem, public std::enable_shared_from_this<TeskAction> {
public:
    // Lent by the caller and held for the action's lifetime: screens are pushed on it, the
    // refresh path starts from it, overlays go on its view.
    std::shared_ptr<VelkNavigationController> rootNav;

    virtual void perform() = 0;

protected:
    // What the item factory makes of the screen with that id, with `rootNav` as the caller;
    // a target that is itself an action runs here and gives nothing.
    std::shared_ptr<VelkViewController> loadScreen(std::string_view itemId) const;
    // Pushed on `rootNav` with animation; without one, the root of a new navigation
    // controller that becomes the key window's root.
    void showScreen(const std::shared_ptr<VelkViewController>& screen) const;
};

} // namespace harrowmere
