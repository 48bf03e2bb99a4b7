#include "platform/core/Locale.h"

#include "platform/core/Settings.h"

namespace platform {

std::string currentLocaleIdentifier() {
    return Settings::shared().value(localeSetting);
}

} // namespace platform
