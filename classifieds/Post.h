#pragma once

#include "platform/core/JsonAccess.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace harrowmere {

// One post of the classified-ads site's search answer. Fields of the wrong JSON type count as
// missing; numbers are kept exactly as the site sends them.
struct Post {
    std::optional<std::string> imageThumbnailURL;
    std::optional<std::int64_t> askingPrice;
    std::optional<std::int64_t> categoryId;
    std::optional<std::int64_t> postedDate;
    std::optional<std::string> postingTitle;
    std::optional<std::string> postingURL;
    std::optional<double> longitude;
    std::optional<double> latitude;
    // The post object had no "ImageThumb" key at all.
    bool noURL = false;
};

// The post of one object of the answer.
Post postFromJson(const platform::Json& object);

// The 600 by 450 picture behind the site's small thumbnail reference: the first
// comma-separated part followed by "_600x450.jpg", else the text with "50x50c" turned into
// "600x450".
std::string thumbnailAddress(std::string_view thumbnail);

} // namespace harrowmere
