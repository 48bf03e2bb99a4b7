#include "platform/kits/LocationServiceModule.h"

#include "platform/core/LoadableModule.h"

namespace platform::kits {

const LocationServiceModule* LocationServiceModule::shared() {
    static const LocationServiceModule* const module = static_cast<const LocationServiceModule*>(
        loadModule("harrowmere_geoclue.so", "harrowmere_geoclue_module"));
    return module;
}

} // namespace platform::kits
