/*
 * Keeps byte ranges on UTF-8 character boundaries for editing. Offsets are first limited to the
 * text and then moved back to a character's start, and the deleting and replacing functions build
 * on that, so they accept ranges from outside as they come.
 */
#include "platform/ui/views/TextRange.h"

#include <algorithm>

namespace platform::ui {

namespace {

// Bytes after the first of a character have the form 10xxxxxx.
bool isContinuationByte(char byte) {
    return (static_cast<unsigned char>(byte) & 0xC0) == 0x80;
}

std::size_t boundaryAtOrBefore(std::string_view text, std::size_t offset) {
    offset = std::min(offset, text.size());
    // The end of the text is a boundary itself and has no byte to read.
    while (offset > 0 && offset < text.size() && isContinuationByte(text[offset])) {
        --offset;
    }
    return offset;
}

} // namespace

TextRange clampedRange(std::string_view text, TextRange range) {
    const std::size_t location = std::min(range.location, text.size());
    // Written so that a huge length cannot wrap around.
    const std::size_t rawEnd = range.length > text.size() - location ? text.size() : location + range.length;
    const std::size_t start = boundaryAtOrBefore(text, location);
    // Both ends round the same way, so end is never below start. In "aéb", {2, 1} becomes {1, 2},
    // the whole "é".
    const std::size_t end = boundaryAtOrBefore(text, rawEnd);
    return {start, end - start};
}

TextRange characterBefore(std::string_view text, std::size_t offset) {
    const std::size_t end = boundaryAtOrBefore(text, offset);
    if (end == 0) {
        return {0, 0};
    }
    // Stepping back one byte lands in the previous character, and rounding finds its start.
    const std::size_t start = boundaryAtOrBefore(text, end - 1);
    return {start, end - start};
}

TextRange rangeToDeleteBackward(std::string_view text, TextRange selection) {
    selection = clampedRange(text, selection);
    return selection.length > 0 ? selection : characterBefore(text, selection.location);
}

TextRange replaceRange(std::string& text, TextRange range, std::string_view replacement) {
    range = clampedRange(text, range);
    text.replace(range.location, range.length, replacement);
    return {range.location + replacement.size(), 0};
}

std::size_t characterCount(std::string_view text) {
    return static_cast<std::size_t>(
        std::count_if(text.begin(), text.end(), [](char byte) { return !isContinuationByte(byte); }));
}

} // namespace platform::ui
