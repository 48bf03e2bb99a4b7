#include "menus/UnicodeText.h"

#include <unicode/locid.h>
#include <unicode/unistr.h>

namespace harrowmere {

std::string lowercased(std::string_view text) {
    std::string result;
    icu::UnicodeString::fromUTF8(icu::StringPiece(text.data(), static_cast<std::int32_t>(text.size())))
        .toLower(icu::Locale::getRoot())
        .toUTF8String(result);
    return result;
}

} // namespace harrowmere
