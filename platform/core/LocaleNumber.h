#pragma once

#include <optional>
#include <string_view>

namespace platform {

// The platform's default number formatter (no style) in the current locale: the whole text
// must read as a number there, without grouping separators ("12,5" in de_DE is 12.5).
std::optional<double> localeNumber(std::string_view text);

} // namespace platform
