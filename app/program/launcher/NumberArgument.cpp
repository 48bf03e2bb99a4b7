/*
 * Parses a decimal number and passes it on only when it is finite and within the bounds, both ends
 * included.
 */
#include "app/program/launcher/NumberArgument.h"

#include "platform/core/Numbers.h"

#include <cmath>

namespace harrowmere::program {

std::optional<double> numberArgument(std::string_view text, double least, double most) {
    const auto number = platform::decimalNumber(text);
    // NaN is neither below `least` nor above `most`, so the range test alone would let it through.
    if (!number || !std::isfinite(*number) || *number < least || *number > most) {
        return std::nullopt;
    }
    return number;
}

} // namespace harrowmere::program
