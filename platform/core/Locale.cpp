#include "platform/core/Locale.h"

#include "platform/core/Settings.h"

namespace platform {

std::string currentLocaleIdentifier() {
    static constexpr Setting locale{"locale", "en_US"};
    return Settings::shared().value(locale);
}

} // namespace platform
