/*
 * Looks for the controller by address on its navigation stack and reports it as leaving when no
 * entry matches; without a navigation controller the answer is false.
 */
#include "addons/LeavingNavigation.h"

#include "platform/ui/controllers/NavigationController.h"

#include <algorithm>

namespace harrowmere {

bool isLeavingItsNavigationStack(const platform::ui::ViewController& controller) {
    const auto navigation = controller.navigationController();
    return navigation != nullptr &&
           std::ranges::none_of(navigation->viewControllers(),
                                [&](const auto& shown) { return shown.get() == &controller; });
}

} // namespace harrowmere
