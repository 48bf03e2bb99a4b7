#pragma once

#include "foundation/VelkTransitionTypes.h"

#include <memory>
#include <vector>

namespace platform::ui {
class NavigationController;
class View;
class ViewController;
} // namespace platform::ui

namespace harrowmere {

// What connects a push with its later pop on one navigation stack: one entry per pushed
// controller, and the type chosen for the push under way. Each navigation controller owns
// its own, so that a pop in one tab never plays or takes another tab's entry.
struct VelkTransitionStack {
    std::vector<VelkTransitionTypes> transitionStack;
    VelkTransitionTypes pendingTransitionType = VelkTransitionTypes::normal;
};

// The push and pop animations of the transition types other than normal, played on the
// navigation controller's view.
struct VelkTransitionAnimationType {
    // Records the pending type, plays its push animation and pushes with the platform's own
    // push, unanimated; the pending type is normal afterwards.
    static void animatePush(platform::ui::View& view,
                            platform::ui::NavigationController& navigationController,
                            const std::shared_ptr<platform::ui::ViewController>& controller,
                            VelkTransitionStack& transitions);
    // Takes the last entry and plays its reverse animation; the caller pops right after,
    // unanimated. Nothing with an empty stack.
    static void animatePop(platform::ui::View& view, VelkTransitionStack& transitions);
};

} // namespace harrowmere
