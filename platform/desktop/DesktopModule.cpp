/*
 * Loads the desktop module once, on first demand, and keeps the outcome, a failure included, for
 * the life of the process.
 */
#include "platform/desktop/DesktopModule.h"

#include "platform/core/LoadableModule.h"

namespace platform::desktop {

DesktopModule* DesktopModule::shared() {
    static DesktopModule* const module =
        static_cast<DesktopModule*>(loadModule("harrowmere_desktop.so", "harrowmere_desktop_module"));
    return module;
}

} // namespace platform::desktop
