#include "runtime/RefreshAction.h"

#include "foundation/VelkNavigationController.h"
#include "platform/core/UserDefaults.h"

namespace harrowmere {

void RefreshAction::perform() {
    if (jsonVars != nullptr && platform::jsonMember(*jsonVars, "clearData") != nullptr) {
        // The app-group suite shared with the widget is left alone.
        auto& defaults = platform::UserDefaults::standard();
        defaults.removePersistentDomain();
        defaults.synchronize();
    }
    if (rootNav != nullptr) {
        rootNav->refresh();
    }
}

} // namespace harrowmere
