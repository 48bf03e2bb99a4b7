#pragma once

#include "platform/core/Settings.h"

#include <string>
#include <string_view>

namespace harrowmere {

// The search engine of the recording browser: its home page, and where typed words are searched.
inline constexpr platform::Setting browserSearchServiceSetting{"browser.search-service",
                                                               "https://www.google.com"};

class VelkScreenCaptureStringInterpolation {
public:
    // Words without a dot are a search; an address with a scheme stays as it is; anything else
    // is tried with "https://" and, when that makes no address with a host, given "http://".
    static std::string webAddress(std::string_view fromTypedText);
};

} // namespace harrowmere
