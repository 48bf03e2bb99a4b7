#pragma once

#include <string>
#include <string_view>

namespace harrowmere {

// The text lower-cased by the Unicode rules (root locale), so "É" becomes "é".
std::string lowercased(std::string_view text);

} // namespace harrowmere
