/*
 * Changes letter case and counts visible characters through ICU, because neither can be done byte
 * by byte on UTF-8. Text is first converted to ICU's own string type, and the root locale keeps
 * results independent of the device's language.
 */
#include "places/PlaceText.h"

#include <memory>
#include <unicode/brkiter.h>
#include <unicode/locid.h>
#include <unicode/unistr.h>

namespace harrowmere {
namespace {

icu::UnicodeString unicodeText(std::string_view text) {
    return icu::UnicodeString::fromUTF8(
        icu::StringPiece(text.data(), static_cast<std::int32_t>(text.size())));
}

} // namespace

std::string inLetterCase(std::string_view text, LetterCase letterCase) {
    auto unicode = unicodeText(text);
    if (letterCase == LetterCase::upper) {
        unicode.toUpper(icu::Locale::getRoot());
    } else {
        unicode.toLower(icu::Locale::getRoot());
    }
    std::string result;
    unicode.toUTF8String(result);
    return result;
}

int visibleCharacterCount(std::string_view text) {
    UErrorCode status = U_ZERO_ERROR;
    const std::unique_ptr<icu::BreakIterator> characters(
        icu::BreakIterator::createCharacterInstance(icu::Locale::getRoot(), status));
    // If no iterator can be made, the byte count stands in, which can be higher: "é" takes two
    // bytes and counts as 2.
    if (U_FAILURE(status) || characters == nullptr) {
        return static_cast<int>(text.size());
    }
    // The iterator refers to this string without owning it, so the string must outlive the loop.
    const auto unicode = unicodeText(text);
    characters->setText(unicode);
    int count = 0;
    characters->first();
    // Each step moves to the next character boundary; empty text is done at once and gives 0.
    while (characters->next() != icu::BreakIterator::DONE) {
        ++count;
    }
    return count;
}

} // namespace harrowmere
