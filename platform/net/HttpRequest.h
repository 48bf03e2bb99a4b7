#pragma once

#include "platform/net/HttpHeaders.h"

#include <nlohmann/json.hpp>
#include <optional>
#include <string>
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
    std::string url;
    // Appended to the URL's query, form-encoded, keys in ascending order.
    HttpParameters query;
    HttpHeaders headers;
    // A POST's body, sent as it is; absent sends an empty one. A GET sends none.
    std::optional<std::string> body;
    // Seconds without any data moving before the request fails, as the platform counts it.
    double timeoutSeconds = 60;
    CachePolicy cachePolicy = CachePolicy::useProtocolCachePolicy;
    // Fails the answer unless its status is 200 to 299.
    bool validateStatus = false;

    static HttpRequest get(std::string url);
    static HttpRequest post(std::string url);

    // The parameters form-encoded as the body, with their content type.
    HttpRequest& setFormBody(const HttpParameters& parameters);
    // The value as a JSON body, with its content type.
    HttpRequest& setJsonBody(const nlohmann::json& value);
};

} // namespace platform::net
