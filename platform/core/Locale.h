#pragma once

#include <string>

namespace platform {

// The "current locale" of the platform's formatters: the "locale" setting, an ICU locale
// identifier such as "en_US" (the default) or "de_DE".
std::string currentLocaleIdentifier();

} // namespace platform
