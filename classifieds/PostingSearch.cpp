#include "classifieds/PostingSearch.h"

#include "platform/core/Ascii.h"
#include "platform/core/ConsoleLog.h"
#include "platform/core/JsonParser.h"
#include "platform/core/RunLoop.h"
#include "platform/core/Url.h"
#include "platform/net/HttpClient.h"

#include <algorithm>

namespace harrowmere {

bool isHostLabel(std::string_view label) {
    constexpr std::size_t longestLabel = 63;
    return !label.empty() && label.size() <= longestLabel && label.front() != '-' && label.back() != '-' &&
           std::ranges::all_of(label, [](char c) { return platform::isAsciiAlphanumeric(c) || c == '-'; });
}

namespace GetCraigData {

std::optional<std::string> searchAddress(std::string_view category, std::string_view city) {
    if (!isHostLabel(city)) {
        platform::consoleLine("The city label \"" + std::string(city) +
                              "\" cannot name a host: no search is sent.");
        return std::nullopt;
    }
    std::string site = platform::Settings::shared().value(classifiedsSiteSetting);
    constexpr std::string_view slot = "{city}";
    if (const auto found = site.find(slot); found != std::string::npos) {
        site.replace(found, slot.size(), city);
    }
    auto address = site + "/jsonsearch/" + std::string(category) + "?map=0&sort=date";
    if (!platform::Url::fromString(address)) {
        platform::consoleLine("The search address " + address + " does not read: no search is sent.");
        return std::nullopt;
    }
    return address;
}

std::vector<Post> parsePostings(std::string_view body) {
    const auto answer = platform::parseJson(body);
    std::vector<Post> posts;
    if (!answer || !answer->is_array() || answer->empty()) {
        return posts;
    }
    const auto& first = answer->front();
    if (!first.is_array() || !platform::isArrayOfObjects(first)) {
        return posts;
    }
    posts.reserve(first.size());
    for (const auto& object : first) {
        posts.push_back(postFromJson(object));
    }
    return posts;
}

void searchPostings(const std::string& category, const std::string& city, PostsCompletion completion) {
    const auto address = searchAddress(category, city);
    if (!address) {
        platform::RunLoop::main().post([completion = std::move(completion)] { completion({}); });
        return;
    }
    platform::consoleLine(*address);
    platform::net::HttpClient::shared().requestData(
        platform::net::HttpRequest::get(*address),
        [completion = std::move(completion)](platform::net::HttpResult<std::string> result) {
            const auto* body = result.value();
            completion(body != nullptr ? parsePostings(*body) : std::vector<Post>{});
        });
}

} // namespace GetCraigData

} // namespace harrowmere
