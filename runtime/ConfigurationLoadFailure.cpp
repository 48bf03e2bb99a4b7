#include "runtime/ConfigurationLoadFailure.h"

#include "platform/core/Ascii.h"
#include "platform/net/HttpResult.h"

namespace harrowmere {
namespace {

// "The request timed out." as part of a line: "the request timed out". A word in capitals
// ("URL") keeps them.
std::string asPartOfALine(std::string_view sentence) {
    std::string part(sentence);
    if (part.ends_with('.')) {
        part.pop_back();
    }
    if (part.size() > 1 && platform::isAsciiUpper(part[0]) && !platform::isAsciiUpper(part[1])) {
        part[0] = platform::toAsciiLower(part[0]);
    }
    return part;
}

} // namespace

ConfigurationLoadFailure ConfigurationLoadFailure::fromSentence(std::string sentence) {
    std::string reason = asPartOfALine(sentence);
    return {std::move(sentence), std::move(reason)};
}

ConfigurationLoadFailure
ConfigurationLoadFailure::fromResult(const platform::net::HttpResult<platform::Json>& result) {
    using platform::net::HttpErrorKind;
    const auto& error = result.error();
    if (error.is(HttpErrorKind::zeroByteResource)) {
        return fromSentence("The configuration is empty.");
    }
    auto failure = fromSentence(error.message());
    if (error.is(HttpErrorKind::unacceptableStatusCode) && result.response()) {
        failure.reason = "the server answered " + std::to_string(result.response()->statusCode);
    }
    return failure;
}

} // namespace harrowmere
