#pragma once

#include <optional>
#include <string_view>

namespace harrowmere {

// How a screen arrives on its navigation stack and, reversed, how it leaves. The raw text of
// each case is its name; the declaration order is the case index.
enum class VelkTransitionTypes { normal, none, fade, curl, grow, slideUp, slideDown, flip };

// Exactly one of the eight raw texts gives its case (case-sensitive, no trimming); callers
// treat every other text as normal.
std::optional<VelkTransitionTypes> velkTransitionTypeFromRawValue(std::string_view rawValue);
std::string_view rawValue(VelkTransitionTypes type);

} // namespace harrowmere
