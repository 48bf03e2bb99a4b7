#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace platform::ui {

// A stretch of UTF-8 text in bytes, always starting and ending on character boundaries: what
// an edit replaces and what the selection covers.
struct TextRange {
    std::size_t location = 0;
    std::size_t length = 0;

    std::size_t end() const { return location + length; }
    friend bool operator==(const TextRange&, const TextRange&) = default;
};

// The range moved inside the text and onto character boundaries (a boundary inside a
// character moves back to that character's start).
TextRange clampedRange(std::string_view text, TextRange range);

// The character (code point) just before the offset; empty at the start of the text.
TextRange characterBefore(std::string_view text, std::size_t offset);

// What a backward delete takes away: the selection when it covers something, else the
// character before the caret.
TextRange rangeToDeleteBackward(std::string_view text, TextRange selection);

// Replaces the range (clamped first) with the replacement; the answer is the caret after it.
TextRange replaceRange(std::string& text, TextRange range, std::string_view replacement);

// The number of characters (code points) of the text.
std::size_t characterCount(std::string_view text);

} // namespace platform::ui
