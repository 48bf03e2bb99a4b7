#pragma once

#include "platform/core/Settings.h"
#include "platform/core/Url.h"

#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace harrowmere {

// The maker's direct-link script is asked over plain http, as its host serves it; the
// setting is the scheme and host, the script's path is fixed. Unset, the configuration host's.
inline constexpr platform::Setting videoLinkServiceSetting{"video.link-service", ""};
// The video site's thumbnail images, and the picture shown when no thumbnail address can be made.
inline constexpr platform::Setting videoThumbnailServiceSetting{"video.thumbnail-service",
                                                                "https://img.youtube.com"};
// Unset, a picture on the configuration host.
inline constexpr platform::Setting videoThumbnailPlaceholderSetting{"video.thumbnail-placeholder", ""};

// Turns the address of a video's page into an address a player can open. Keeps no state.
class YouTubeDownloader {
public:
    using PageSourceCompletion = std::function<void(std::optional<std::string>)>;
    using DirectLinkCompletion = std::function<void(std::optional<platform::Url>)>;

    static std::string directLinkScriptURL();

    // What follows the first "watch?v=", to the end; "" (after a console line) without one.
    static std::string getId(std::string_view address);

    // One GET of the script with the video's id; the answer's body, whatever its status, once
    // on the main queue; nothing (after a console line) when no text came.
    static void getPageSource(const platform::Url& url, PageSourceCompletion completion);

    // A file address is answered at once, on the calling thread, with the bundle's copy of it
    // when there is one. Any other address is answered once, on the main queue, with the
    // script's answer when that is an http(s) address as a whole, else with nothing, so that
    // nobody waits for ever.
    static void getDirectLink(const platform::Url& fromYoutubeUrl, DirectLinkCompletion completionHandler);

    // The video site's picture of a video, or the placeholder when no address can be made.
    static platform::Url thumbnailURL(std::string_view videoId);
    static platform::Url placeholderImageURL();
};

} // namespace harrowmere
