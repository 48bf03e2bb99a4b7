#pragma once

#include "platform/core/Settings.h"
#include "platform/core/Url.h"

#include <filesystem>
#include <optional>
#include <string>

namespace harrowmere {

// The parts of the built-in configuration data URL. The host and the application identifier
// belong to the build and are never printed.
inline constexpr platform::Setting configurationSchemeSetting{"configuration.scheme", "http"};
inline constexpr platform::Setting configurationHostSetting{"configuration.host", "apps.velkbuilder.example",
                                                            true};
inline constexpr platform::Setting configurationPathSetting{"configuration.path", "/Desktop/Scripts/v2/api/"};
inline constexpr platform::Setting configurationAppIdSetting{"configuration.app-id", "KWPZMGHVQ2LDSYCXFBJR",
                                                             true};

// The configuration service's URL, and the copies of that service's files that the bundle
// already holds in "Downloaded Assets/".
class VelkResourceHandler {
public:
    // The URL every configuration download asks; the built-in one until the app list
    // switches to another app. Read from any thread (image loads and bundle lookups run on
    // background queues); replaced on the main thread.
    static std::string configurationDataURL();
    // The configuration host's root ("http://host") for the maker's other services on that host,
    // so that the host stays a secret of the build and is named once.
    static std::string configurationHostRoot(std::string_view scheme);
    static void setConfigurationDataURL(std::string dataURL);

    // The bundle's copy of a file of the configuration host, by the last component of its
    // path; nothing for a URL of another host, and for a last component that is no plain
    // file name. Only a regular file inside "Downloaded Assets/" is answered.
    static std::optional<platform::Url> bundleAssetURL(const platform::Url& url);
};

} // namespace harrowmere
