/*
 * Turns a category and a city label into a search on the classifieds site, and the site's answer
 * into posts. searchPostings gets its address from searchAddress, sends it through the shared HTTP
 * client and hands the result to postsOfAnswer, which reads the body with parsePostings or makes
 * an error of it. Nothing is kept between searches, so several may be under way at once.
 */
#include "classifieds/PostingSearch.h"

#include "platform/core/Ascii.h"
#include "platform/core/ConsoleLog.h"
#include "platform/core/JsonParser.h"
#include "platform/core/RunLoop.h"
#include "platform/core/Url.h"
#include "platform/net/HttpClient.h"

#include <algorithm>

namespace harrowmere {

// The emptiness test has to come first, because front() and back() need a character. "new-york"
// passes, while "-york" and "new.york" fail; with no dot or slash let through, a label cannot
// change which site or path is asked.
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
    // Just the first "{city}" is replaced. A site setting without it is used as it stands, so the
    // city then has no effect on the address.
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

std::optional<std::vector<Post>> parsePostings(std::string_view body) {
    const auto answer = platform::parseJson(body);
    if (!answer || !answer->is_array()) {
        return std::nullopt;
    }
    std::vector<Post> posts;
    // An empty array is a search that found nothing, not a failure, and it has to be caught before
    // front(), which needs an element.
    if (answer->empty()) {
        return posts;
    }
    const auto& first = answer->front();
    // The posts are the objects of the outer array's first element; elements after it are not
    // read.
    if (!first.is_array() || !platform::isArrayOfObjects(first)) {
        return std::nullopt;
    }
    posts.reserve(first.size());
    for (const auto& object : first) {
        posts.push_back(postFromJson(object));
    }
    return posts;
}

namespace {

platform::Result<std::vector<Post>> searchFailure(std::string why) {
    platform::consoleLine(why);
    return platform::Error{std::move(why)};
}

platform::Result<std::vector<Post>> postsOfAnswer(const std::string& host,
                                                  const platform::net::HttpResult<std::string>& result) {
    const auto& response = result.response();
    // The status is looked at before the result, so an answer such as 404 is reported by its
    // number and not as a host that could not be reached.
    if (response && !response->hasSuccessStatus()) {
        return searchFailure("classifieds: " + host + " answered " + std::to_string(response->statusCode));
    }
    if (!result) {
        return searchFailure("classifieds: " + host + " could not be reached (" + result.error().message() +
                             ")");
    }
    if (auto posts = parsePostings(result.value())) {
        return std::move(*posts);
    }
    return searchFailure("classifieds: the answer of " + host + " could not be read");
}

} // namespace

void searchPostings(const std::string& category, const std::string& city, PostsCompletion completion) {
    const auto address = searchAddress(category, city);
    if (!address) {
        // The refusal is posted to the main loop instead of being reported here, so the completion
        // does not run inside the caller's own call.
        platform::RunLoop::main().post([completion = std::move(completion), city] {
            completion(platform::Error{"classifieds: no search is sent for the city label \"" + city + "\""});
        });
        return;
    }
    platform::consoleLine(*address);
    // The address can be read again without a test: searchAddress returns none that
    // Url::fromString refuses.
    const auto host = platform::Url::fromString(*address)->host().value_or(*address);
    platform::net::HttpClient::shared().requestData(
        platform::net::HttpRequest::get(*address),
        [completion = std::move(completion), host](platform::net::HttpResult<std::string> result) {
            completion(postsOfAnswer(host, result));
        });
}

} // namespace GetCraigData

} // namespace harrowmere
