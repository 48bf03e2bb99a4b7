#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace platform::web {

struct DecodedCharacterReference {
    // The character as UTF-8.
    std::string text;
    // How many bytes of the input the reference took, its "&" and ";" included.
    std::size_t length = 0;
};

// The character reference at the start of `text` ("&amp;", "&#233;", "&#x1F600;"); nothing
// when `text` does not begin with one, and the "&" is then a plain character. Numeric
// references may omit the ";"; a number that names no character (zero, a surrogate, above
// U+10FFFF) gives U+FFFD, as a browser shows it.
std::optional<DecodedCharacterReference> decodeCharacterReference(std::string_view text);

} // namespace platform::web
