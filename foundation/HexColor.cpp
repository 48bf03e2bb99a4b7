#include "foundation/HexColor.h"

#include "platform/core/Ascii.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <limits>

namespace harrowmere {
namespace {

// Unicode's white space and line breaks as UTF-8, beyond ASCII.
constexpr std::array<std::string_view, 19> wideWhiteSpace{
    "\u0085", "\u00A0", "\u1680", "\u2000", "\u2001", "\u2002", "\u2003", "\u2004", "\u2005", "\u2006",
    "\u2007", "\u2008", "\u2009", "\u200A", "\u2028", "\u2029", "\u202F", "\u205F", "\u3000",
};

// The length of the white space at the start (or end) of `text`, 0 when there is none.
std::size_t whiteSpaceAt(std::string_view text, bool atEnd) {
    if (text.empty()) {
        return 0;
    }
    if (platform::isAsciiWhiteSpace(atEnd ? text.back() : text.front())) {
        return 1;
    }
    auto matches = [&](std::string_view space) {
        return atEnd ? text.ends_with(space) : text.starts_with(space);
    };
    auto found = std::find_if(wideWhiteSpace.begin(), wideWhiteSpace.end(), matches);
    return found != wideWhiteSpace.end() ? found->size() : 0;
}

std::string_view trimmed(std::string_view text) {
    while (std::size_t length = whiteSpaceAt(text, false)) {
        text.remove_prefix(length);
    }
    while (std::size_t length = whiteSpaceAt(text, true)) {
        text.remove_suffix(length);
    }
    return text;
}

// As the platform's scanner reads an unsigned 32-bit hex number: an optional "0x" prefix,
// digits up to the first other character, the largest value when it overflows, 0 when
// nothing can be read.
std::uint32_t scanHex32(std::string_view text) {
    if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X') &&
        platform::isAsciiHexDigit(text[2])) {
        text.remove_prefix(2);
    }
    std::uint64_t value = 0;
    for (char c : text) {
        const auto digit = platform::hexDigitValue(c);
        if (!digit) {
            break;
        }
        value = value * 16 + static_cast<std::uint64_t>(*digit);
        if (value > std::numeric_limits<std::uint32_t>::max()) {
            return std::numeric_limits<std::uint32_t>::max();
        }
    }
    return static_cast<std::uint32_t>(value);
}

} // namespace

platform::graphics::Color initWithHexString(std::string_view text) {
    // Tested before trimming, so " clear " is read as hex (the digit C), as the system does.
    if (platform::equalsIgnoringAsciiCase(text, "clear")) {
        return platform::graphics::colors::clear;
    }
    std::string_view digits = trimmed(text);
    if (digits.starts_with('#')) {
        digits.remove_prefix(1);
    }
    const std::uint32_t value = scanHex32(digits);
    auto component = [value](int shift) { return static_cast<double>((value >> shift) & 0xFFU) / 255.0; };
    return {component(16), component(8), component(0), 1.0};
}

} // namespace harrowmere
