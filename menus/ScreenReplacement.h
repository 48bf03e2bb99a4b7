#pragma once

#include "platform/ui/controllers/ViewController.h"

#include <memory>

namespace harrowmere {

// Shows (or hides) the navigation bar of the screen's navigation controller and the tab bar of
// its tab bar controller, where it has them.
void setBarsHidden(platform::ui::ViewController& screen, bool hidden);
inline void showBars(platform::ui::ViewController& screen) {
    setBarsHidden(screen, false);
}

// Pushes `next` on the screen's navigation controller, animated, then takes `finished` out of
// the stack, found by identity: whatever the stack holds by then, only that screen leaves.
// Without a navigation controller nothing happens.
void replaceOnStack(platform::ui::ViewController& finished,
                    const std::shared_ptr<platform::ui::ViewController>& next);

// Pops `finished`, animated, when it is the top of its navigation controller's stack above
// another screen; the root of a stack stays.
void leaveStack(platform::ui::ViewController& finished);

} // namespace harrowmere
