#include "media/Video.h"

#include "media/links/YouTubeDownloader.h"

namespace harrowmere {
namespace {

constexpr std::string_view idMarker = "watch?v=";

platform::Url defaultAddress() {
    const auto text = platform::Settings::shared().value(videoDefaultAddressSetting);
    const auto configured = platform::Url::fromString(text);
    return configured ? *configured : *platform::Url::fromString(videoDefaultAddressSetting.defaultValue);
}

// The thumbnail of the id in the address; an address without one has the placeholder, and
// nothing is printed.
platform::Url thumbnailOf(std::string_view address) {
    const auto marker = address.find(idMarker);
    if (marker == std::string_view::npos) {
        return YouTubeDownloader::placeholderImageURL();
    }
    return YouTubeDownloader::thumbnailURL(address.substr(marker + idMarker.size()));
}

} // namespace

Video::Video(const std::optional<std::string>& address, const std::optional<std::string>& name,
             const std::optional<std::string>& is360)
    : url(address ? platform::Url::fromString(*address).value_or(defaultAddress()) : defaultAddress()),
      name(name.value_or("...")), is360Video(is360 == "true"),
      imgUrl(
          thumbnailOf(address ? *address : platform::Settings::shared().value(videoDefaultAddressSetting))) {}

} // namespace harrowmere
