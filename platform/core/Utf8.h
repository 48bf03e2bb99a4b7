#pragma once

#include <string_view>

namespace platform {

// Well-formed UTF-8 as the platform's strings require: no overlong forms, no surrogates,
// nothing above U+10FFFF, no truncated sequence.
bool isValidUtf8(std::string_view bytes);

} // namespace platform
