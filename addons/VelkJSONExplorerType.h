#pragma once

#include "addons/EditableJson.h"

#include <optional>
#include <string_view>

namespace harrowmere {

// The kinds of element that can be added to an object or an array, by their titles.
enum class VelkJSONExplorerType { text, toggle, array, dictionary };

inline constexpr VelkJSONExplorerType allExplorerTypes[] = {
    VelkJSONExplorerType::text, VelkJSONExplorerType::toggle, VelkJSONExplorerType::array,
    VelkJSONExplorerType::dictionary};

std::string_view rawValue(VelkJSONExplorerType type);
// Exact and case-sensitive.
std::optional<VelkJSONExplorerType> explorerTypeFromRawValue(std::string_view text);
// The empty value of the kind, new at each use.
EditableJson defaultValue(VelkJSONExplorerType type);

} // namespace harrowmere
