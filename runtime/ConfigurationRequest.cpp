#include "runtime/ConfigurationRequest.h"

#include "foundation/LoadDeadlines.h"
#include "platform/core/PercentEncoding.h"
#include "platform/core/Url.h"
#include "platform/net/FormEncoding.h"
#include "runtime/TextReplacement.h"

#include <string>

namespace harrowmere {
namespace {

std::optional<std::string> formBody(std::string_view dataURL) {
    const auto url = platform::Url::fromString(dataURL);
    if (!url) {
        return std::nullopt;
    }
    const auto command = url->queryItemValue("command");
    const auto appid = command ? url->queryItemValue("appid") : std::nullopt;
    if (!appid) {
        return std::nullopt;
    }
    // Encoded so that an "&" or "=" in a value (another app's data URL) cannot add fields.
    return "command=" + platform::net::formEncodeComponent(*command) +
           "&appid=" + platform::net::formEncodeComponent(*appid);
}

} // namespace

std::optional<platform::net::HttpRequest> configurationRequest(std::string_view dataURL) {
    const std::string rewritten = replacingEvery(dataURL, "api", "api2");
    const auto endpoint =
        platform::addingPercentEncoding(std::string_view(rewritten).substr(0, rewritten.find('?')),
                                        platform::AllowedCharacters::urlQueryAllowed());
    const auto url = endpoint ? platform::Url::fromString(*endpoint) : std::nullopt;
    if (!url || !url->scheme() || !url->host()) {
        return std::nullopt;
    }
    auto request = platform::net::HttpRequest::post(*endpoint);
    request.cachePolicy = platform::net::CachePolicy::reloadIgnoringCacheData;
    request.timeoutSeconds = 60;
    request.headers.set("Content-Type", "application/x-www-form-urlencoded; charset=utf-8");
    request.body = formBody(dataURL);
    request.validateStatus = true;
    applyDeadline(request, configurationDeadlineSetting);
    return request;
}

} // namespace harrowmere
