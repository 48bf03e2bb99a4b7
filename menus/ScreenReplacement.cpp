#include "menus/ScreenReplacement.h"

#include "platform/ui/controllers/NavigationController.h"
#include "platform/ui/controllers/TabBarController.h"
#include "platform/ui/views/TabBar.h"

#include <algorithm>

namespace harrowmere {

void setBarsHidden(platform::ui::ViewController& screen, bool hidden) {
    if (const auto tabs = screen.tabBarController()) {
        tabs->tabBar()->setHidden(hidden);
    }
    if (const auto navigation = screen.navigationController()) {
        navigation->setNavigationBarHidden(hidden, false);
    }
}

void replaceOnStack(platform::ui::ViewController& finished,
                    const std::shared_ptr<platform::ui::ViewController>& next) {
    const auto navigation = finished.navigationController();
    if (navigation == nullptr) {
        return;
    }
    navigation->pushViewController(next, true);
    auto stack = navigation->viewControllers();
    const auto position =
        std::ranges::find_if(stack, [&](const auto& entry) { return entry.get() == &finished; });
    if (position == stack.end()) {
        return;
    }
    stack.erase(position);
    navigation->setViewControllers(std::move(stack), false);
}

void leaveStack(platform::ui::ViewController& finished) {
    const auto navigation = finished.navigationController();
    if (navigation == nullptr) {
        return;
    }
    const auto& stack = navigation->viewControllers();
    if (stack.size() > 1 && stack.back().get() == &finished) {
        navigation->popViewController(true);
    }
}

} // namespace harrowmere
