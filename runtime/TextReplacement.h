#pragma once

#include <string>
#include <string_view>

namespace harrowmere {

// Every occurrence of `target` replaced, left to right, without overlaps; the replacements
// are not searched again.
std::string replacingEvery(std::string_view text, std::string_view target, std::string_view replacement);

} // namespace harrowmere
