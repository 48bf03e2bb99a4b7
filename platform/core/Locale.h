#pragma once

#include "platform/core/Settings.h"

#include <string>

namespace platform {

inline constexpr Setting localeSetting{"locale", "en_US"};

// The "current locale" of the platform's formatters: the "locale" setting, an ICU locale
// identifier such as "en_US" (the default) or "de_DE".
std::string currentLocaleIdentifier();

} // namespace platform
