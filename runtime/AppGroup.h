#pragma once

#include "platform/core/Settings.h"

#include <string>

namespace harrowmere {

// The user-defaults suite shared with the home-screen widget.
inline constexpr platform::Setting appGroupSuiteNameSetting{"app-group.suite-name", "vurov.avu.zoruvar.ivid"};

inline std::string appGroupSuiteName() {
    return platform::Settings::shared().value(appGroupSuiteNameSetting);
}

} // namespace harrowmere
