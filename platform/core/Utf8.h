#pragma once

#include <string>
#include <string_view>

namespace platform {

// Well-formed UTF-8 as the platform's strings require: no overlong forms, no surrogates,
// nothing above U+10FFFF, no truncated sequence.
bool isValidUtf8(std::string_view bytes);

// Appends the UTF-8 form of a code point; a surrogate or a value above U+10FFFF, which have none,
// appends U+FFFD REPLACEMENT CHARACTER instead.
void appendUtf8(std::string& text, char32_t codePoint);

} // namespace platform
