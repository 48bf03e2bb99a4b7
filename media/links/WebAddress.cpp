#include "media/links/WebAddress.h"

#include "platform/core/Ascii.h"

namespace harrowmere {

bool isWebAddress(const platform::Url& url) {
    const auto scheme = url.scheme();
    return scheme &&
           (platform::equalsIgnoringAsciiCase(*scheme, "http") ||
            platform::equalsIgnoringAsciiCase(*scheme, "https")) &&
           url.host().has_value();
}

} // namespace harrowmere
