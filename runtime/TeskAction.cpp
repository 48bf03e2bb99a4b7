#include "runtime/TeskAction.h"

#include "foundation/VelkNavigationController.h"
#include "platform/ui/application/Application.h"
#include "platform/ui/application/Window.h"
#include "runtime/VelkApplication.h"

namespace harrowmere {

std::shared_ptr<VelkViewController> TeskAction::loadScreen(std::string_view itemId) const {
    const auto model = VelkApplication::shared();
    return model->handleTapToLoad(model->getScreenDataByItemId(itemId), nullptr, rootNav);
}

void TeskAction::showScreen(const std::shared_ptr<VelkViewController>& screen) const {
    if (rootNav != nullptr) {
        rootNav->pushViewController(screen, true);
        return;
    }
    if (const auto window = platform::ui::Application::shared().keyWindow()) {
        window->setRootViewController(
            platform::ui::NavigationController::withRoot<VelkNavigationController>(screen));
    }
}

} // namespace harrowmere
