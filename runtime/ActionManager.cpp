#include "runtime/ActionManager.h"

#include "foundation/VelkNavigationController.h"
#include "runtime/TeskAction.h"
#include "runtime/VelkHelper.h"

namespace harrowmere {

void ActionManager::dispatchAction(const VelkItem& item,
                                   const std::shared_ptr<platform::ui::NavigationController>& controller) {
    const auto action = std::dynamic_pointer_cast<TeskAction>(
        VelkHelper::makePlugin(item.itemType, PluginCategoryType::velkaction));
    if (action == nullptr) {
        return;
    }
    // Only the settings travel: an action reads even its own id from them.
    action->jsonVars = item.jsonVars;
    action->rootNav = std::dynamic_pointer_cast<VelkNavigationController>(controller);
    action->perform();
}

} // namespace harrowmere
