#include "media/links/YouTubeDownloader.h"

#include "media/links/MediaAddress.h"
#include "platform/core/ConsoleLog.h"
#include "platform/net/HttpClient.h"
#include "runtime/VelkResourceHandler.h"

namespace harrowmere {
namespace {

constexpr std::string_view typeName = "YouTubeDownloader";
constexpr std::string_view idMarker = "watch?v=";

} // namespace

std::string YouTubeDownloader::directLinkScriptURL() {
    const auto service = platform::Settings::shared().value(videoLinkServiceSetting);
    return (service.empty() ? VelkResourceHandler::configurationHostRoot("http") : service) +
           "/Development/Scripts/YouTubeDL/getvideo.php";
}

std::string YouTubeDownloader::getId(std::string_view address) {
    const auto marker = address.find(idMarker);
    if (marker == std::string_view::npos) {
        platform::logErrorAtLine(typeName, "getId", 54, " Not a Valid YouTube URL");
        return {};
    }
    return std::string(address.substr(marker + idMarker.size()));
}

void YouTubeDownloader::getPageSource(const platform::Url& url, PageSourceCompletion completion) {
    auto request = platform::net::HttpRequest::get(directLinkScriptURL());
    request.query = {{"videoid", getId(url.absoluteString())}};
    // Every call asks the script: a stored answer may name a link that has expired.
    request.cachePolicy = platform::net::CachePolicy::reloadIgnoringCacheData;
    platform::net::HttpClient::shared().requestText(
        std::move(request),
        [completion = std::move(completion)](platform::net::HttpResult<std::string> result) {
            if (result) {
                completion(std::move(result).value());
                return;
            }
            platform::logErrorAtLine(typeName, "getPageSource(url:completion:)", 46,
                                     " Didn't get a result from the download URL.");
            completion(std::nullopt);
        });
}

void YouTubeDownloader::getDirectLink(const platform::Url& fromYoutubeUrl,
                                      DirectLinkCompletion completionHandler) {
    if (fromYoutubeUrl.isFileUrl()) {
        completionHandler(VelkResourceHandler::bundleAssetURL(fromYoutubeUrl).value_or(fromYoutubeUrl));
        return;
    }
    getPageSource(
        fromYoutubeUrl, [completionHandler = std::move(completionHandler)](std::optional<std::string> text) {
            // The whole body, untrimmed, must be the address; only a web address is handed on, so
            // that the script's answer cannot point a player at a local file.
            auto link = text ? platform::Url::fromString(*text) : std::nullopt;
            if (link && !isWebAddress(*link)) {
                link.reset();
            }
            const bool found = link.has_value();
            completionHandler(std::move(link));
            if (!found) {
                platform::logErrorAtLine(typeName, "getDirectLink(fromYoutubeUrl:completionHandler:)", 34,
                                         " Couldn't find the link :(");
            }
        });
}

platform::Url YouTubeDownloader::thumbnailURL(std::string_view videoId) {
    const auto address = platform::Settings::shared().value(videoThumbnailServiceSetting) + "/vi/" +
                         std::string(videoId) + "/0.jpg";
    return platform::Url::fromString(address).value_or(placeholderImageURL());
}

platform::Url YouTubeDownloader::placeholderImageURL() {
    // A setting that is no address gives the built-in picture; a configuration host that makes
    // no address either leaves a blank page, which shows no picture.
    auto url =
        platform::Url::fromString(platform::Settings::shared().value(videoThumbnailPlaceholderSetting));
    if (!url) {
        url = platform::Url::fromString(VelkResourceHandler::configurationHostRoot("https") +
                                        "/Development/Images/videoPlaceholder.png");
    }
    return url ? *std::move(url) : *platform::Url::fromString("about:blank");
}

} // namespace harrowmere
