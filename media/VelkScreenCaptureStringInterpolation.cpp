/*
 * Turns what was typed into the address field into an address to load or a search.
 */
#include "media/VelkScreenCaptureStringInterpolation.h"

#include "platform/core/PercentEncoding.h"
#include "platform/core/Url.h"

namespace harrowmere {

std::string VelkScreenCaptureStringInterpolation::webAddress(std::string_view fromTypedText) {
    const bool hasScheme = fromTypedText.find("http://") != std::string_view::npos ||
                           fromTypedText.find("https://") != std::string_view::npos;
    // "red fox" ends in q=red%20fox, and a dotless name such as localhost is searched for as well.
    // Text that cannot be encoded gives an empty query.
    if (!hasScheme && fromTypedText.find('.') == std::string_view::npos) {
        const auto query =
            platform::addingPercentEncoding(fromTypedText, platform::AllowedCharacters::urlQueryAllowed());
        return platform::Settings::shared().value(browserSearchServiceSetting) +
               "/search?q=" + query.value_or("");
    }
    if (hasScheme) {
        return std::string(fromTypedText);
    }
    const std::string secure = "https://" + std::string(fromTypedText);
    // The https form is only parsed here, not contacted, so the choice says nothing about what the
    // server supports.
    const auto url = platform::Url::fromString(secure);
    if (url && url->scheme() && url->host()) {
        return secure;
    }
    return "http://" + std::string(fromTypedText);
}

} // namespace harrowmere
