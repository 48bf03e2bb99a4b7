#pragma once

#include "platform/core/JsonAccess.h"

#include <string>
#include <string_view>

namespace platform::net {
template <class Value> class HttpResult;
} // namespace platform::net

namespace harrowmere {

// Why a configuration did not load: the message of the "Error" alert, and the reason as a
// console line names it ("the server answered 500").
struct ConfigurationLoadFailure {
    std::string alertMessage;
    std::string reason;

    // A failure described by one sentence, shown as it is and named in lower case.
    static ConfigurationLoadFailure fromSentence(std::string sentence);
    // A failed configuration request.
    static ConfigurationLoadFailure fromResult(const platform::net::HttpResult<platform::Json>& result);
};

} // namespace harrowmere
