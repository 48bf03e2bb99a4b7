#pragma once

#include <optional>
#include <string_view>

namespace harrowmere::program {

// The longest time that a run or a script's wait may ask for; more is taken for a mistake.
inline constexpr double longestSeconds = 365.0 * 24 * 3600;

// A number that the program reads from its command line or a script: the whole text one
// finite number from `least` to `most`. "inf", "nan" and numbers out of range give nothing.
std::optional<double> numberArgument(std::string_view text, double least, double most);

} // namespace harrowmere::program
