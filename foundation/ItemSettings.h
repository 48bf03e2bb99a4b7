#pragma once

#include "runtime/VelkItem.h"

#include <optional>
#include <string>
#include <string_view>

namespace harrowmere {

// An item's settings are read from its `jsonVars` as text; any other JSON type counts as missing.
std::optional<std::string> itemText(const VelkItem& item, std::string_view key);
// Whether the key is there at all, whatever its value.
bool itemHasKey(const VelkItem& item, std::string_view key);

} // namespace harrowmere
