#pragma once

#include "platform/core/Url.h"
#include "platform/net/HttpHeaders.h"

#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace platform::net {

enum class HttpMethod { get, post };

enum class CachePolicy {
    // Answers from the shared URL cache while a stored response is fresh, revalidates it when
    // it has validators, else goes to the network.
    useProtocolCachePolicy,
    // Always goes to the network; the answer still refreshes the cache.
    reloadIgnoringCacheData,
};

using HttpParameters = std::vector<std::pair<std::string, std::string>>;

struct HttpRequest {
    HttpMethod method = HttpMethod::get;
    // The address as the platform reads it, and exactly what is sent; nothing when the text the
    // request was made from is no URL, which fails the request as an invalid URL.
    std::optional<Url> url;
    // Appended to the URL's query, form-encoded, keys in ascending order.
    HttpParameters query;
    HttpHeaders headers;
    // A POST's body, sent as it is; absent sends an empty one. A GET sends none.
    std::optional<std::string> body;
    // Seconds without any data moving before the request fails, as the platform counts it.
    double timeoutSeconds = 60;
    // Seconds from the start before the request fails as timed out, however its data moves: a
    // trickle of a byte a second never lets `timeoutSeconds` pass. None by default.
    std::optional<double> deadlineSeconds;
    // Fails the request as timed out once it has moved fewer than `bytesPerSecond` for
    // `seconds` on end (curl's low-speed limit). None by default.
    struct LowSpeedLimit {
        long bytesPerSecond = 0;
        long seconds = 0;
    };
    std::optional<LowSpeedLimit> lowSpeedLimit;
    CachePolicy cachePolicy = CachePolicy::useProtocolCachePolicy;
    // Fails the answer unless its status is 200 to 299.
    bool validateStatus = false;

    static HttpRequest get(Url url);
    static HttpRequest post(Url url);
    // The text read as a Url.
    static HttpRequest get(std::string_view url);
    static HttpRequest post(std::string_view url);

    // The parameters form-encoded as the body, with their content type.
    HttpRequest& setFormBody(const HttpParameters& parameters);
    // The value as a JSON body, with its content type.
    HttpRequest& setJsonBody(const nlohmann::json& value);
};

} // namespace platform::net
