#include "games/ConfiguredImageURL.h"

#include "platform/core/PercentEncoding.h"

namespace harrowmere {

std::optional<platform::Url> configuredImageURL(std::string_view text) {
    if (text.empty()) {
        return std::nullopt;
    }
    const auto encoded =
        platform::addingPercentEncodingKeepingEscapes(text, platform::AllowedCharacters::urlQueryAllowed());
    return encoded ? platform::Url::fromString(*encoded) : std::nullopt;
}

} // namespace harrowmere
