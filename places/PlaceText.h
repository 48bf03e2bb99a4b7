#pragma once

#include <string>
#include <string_view>

namespace harrowmere {

enum class LetterCase { lower, upper };

// The text in one letter case by the full Unicode rules (root locale): "é" and "É" pair up,
// "ß" upper-cases to "SS".
std::string inLetterCase(std::string_view text, LetterCase letterCase);

// The characters a person sees (extended grapheme clusters): an emoji with its modifiers is one.
int visibleCharacterCount(std::string_view text);

} // namespace harrowmere
