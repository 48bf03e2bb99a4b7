#pragma once

#include "platform/core/Settings.h"
#include "runtime/VelkItem.h"

#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace harrowmere {

// The public web map search that the "googleMaps" target opens: its secure address without
// the path, which is always "/maps?q=".
inline constexpr platform::Setting mapSearchAddressSetting{"maps.search-address", "https://maps.google.com"};

// Hands the user over to another app or system service by URL. Every failure is an "Error"
// alert with a single "OK". Main thread only.
class VelkNativeAppLauncher {
public:
    struct Scheme {
        std::string prefix;
        std::string failureMessage;
    };

    // By the "appToLaunch" texts.
    static const std::map<std::string, Scheme, std::less<>>& nativeAppSchemes();

    // Opens the item's "dataURL" as the target kind "appToLaunch" names; any other
    // "appToLaunch" text is a store-review address.
    static void launchNativeApp(const VelkItem& item);
    // Opens the prefix followed by the data, percent-encoded for a query, when the system can.
    static void openAppURL(std::string_view prefix, std::string_view data, std::string_view failureMessage);
    static void openReviewURL(const std::optional<std::string>& dataURL,
                              const std::optional<std::string>& appToLaunch);
};

} // namespace harrowmere
