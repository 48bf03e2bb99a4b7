#include "foundation/QueryExtensions.h"

#include "platform/core/PercentEncoding.h"

namespace harrowmere {

std::optional<std::string> queryEncoded(std::string_view text) {
    return platform::addingPercentEncoding(text, platform::AllowedCharacters::urlQueryAllowed());
}

std::optional<std::string> queryItemValue(const platform::Url& url, std::string_view name,
                                          std::optional<std::string_view> urlText) {
    if (!urlText) {
        return url.queryItemValue(name);
    }
    const auto parsed = platform::Url::fromString(*urlText);
    return parsed ? parsed->queryItemValue(name) : std::nullopt;
}

} // namespace harrowmere
