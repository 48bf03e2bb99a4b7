#include "foundation/LoadDeadlines.h"

#include "platform/core/Numbers.h"

#include <cmath>
#include <string>

namespace harrowmere {

double deadlineSeconds(const platform::Setting& setting) {
    const auto seconds = platform::decimalNumber(platform::Settings::shared().value(setting));
    if (seconds && std::isfinite(*seconds) && *seconds > 0) {
        return *seconds;
    }
    return platform::decimalNumber(setting.defaultValue).value_or(0);
}

void applyDeadline(platform::net::HttpRequest& request, const platform::Setting& setting) {
    request.deadlineSeconds = deadlineSeconds(setting);
}

} // namespace harrowmere
