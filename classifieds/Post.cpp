/*
 * Turns one JSON object of a search answer into a Post, rewriting its thumbnail reference to the
 * larger picture on the way.
 */
#include "classifieds/Post.h"

namespace harrowmere {

std::string thumbnailAddress(std::string_view thumbnail) {
    // A comma takes precedence over the size replacement: "abc,def" gives "abc_600x450.jpg".
    if (const auto comma = thumbnail.find(','); comma != std::string_view::npos) {
        return std::string(thumbnail.substr(0, comma)) + "_600x450.jpg";
    }
    constexpr std::string_view small = "50x50c";
    constexpr std::string_view large = "600x450";
    std::string address;
    for (std::size_t start = 0;;) {
        const auto found = thumbnail.find(small, start);
        // On the last pass found is npos, and the oversized count makes substr take the rest.
        // "a_50x50c.jpg" adds "a_", then "600x450", then ".jpg".
        address += thumbnail.substr(start, found - start);
        if (found == std::string_view::npos) {
            return address;
        }
        address += large;
        start = found + small.size();
    }
}

Post postFromJson(const platform::Json& object) {
    Post post;
    post.imageThumbnailURL = thumbnailAddress(platform::jsonText(object, "ImageThumb").value_or(""));
    post.askingPrice = platform::jsonInteger(object, "Ask");
    post.categoryId = platform::jsonInteger(object, "CategoryID");
    post.postedDate = platform::jsonInteger(object, "PostedDate");
    post.postingTitle = platform::jsonText(object, "PostingTitle");
    post.postingURL = platform::jsonText(object, "PostingURL");
    post.longitude = platform::jsonNumber(object, "Longitude");
    post.latitude = platform::jsonNumber(object, "Latitude");
    // Tests for the key itself, so a key whose value is not text leaves noURL false.
    post.noURL = platform::jsonMember(object, "ImageThumb") == nullptr;
    return post;
}

} // namespace harrowmere
