#pragma once

#include "classifieds/Post.h"
#include "platform/core/Result.h"
#include "platform/core/Settings.h"

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace harrowmere {

// The classified-ads site: an address with "{city}" where the city's label goes.
inline constexpr platform::Setting classifiedsSiteSetting{"classifieds.site",
                                                          "https://{city}.craigslist.org"};

// A city label that can stand as a host name label: letters, digits and hyphens, 1 to 63 of
// them, neither first nor last a hyphen.
bool isHostLabel(std::string_view label);

namespace GetCraigData {

using PostsCompletion = std::function<void(platform::Result<std::vector<Post>>)>;

// The search address of one category in one city; nothing when the city's label cannot be a
// host label or the address does not read.
std::optional<std::string> searchAddress(std::string_view category, std::string_view city);

// Asks the site for the posts and calls the completion once, on the main queue, with the
// posts found (possibly none), or with the failure: a refused city label, no answer, an
// answer of a status other than 2xx or a body that does not read. A failure is also one
// console line naming the site's host and why.
void searchPostings(const std::string& category, const std::string& city, PostsCompletion completion);

// The posts of an answer body: a JSON array, empty or with an array of objects first, in the
// site's order. Nothing when the body reads as no such answer.
std::optional<std::vector<Post>> parsePostings(std::string_view body);

} // namespace GetCraigData

} // namespace harrowmere
