#pragma once

#include "platform/core/Result.h"
#include "platform/net/HttpError.h"
#include "platform/net/HttpResponse.h"

#include <optional>
#include <utility>

namespace platform::net {

// The outcome of a request, the decoded value or the error, with the server's answer whenever
// one arrived (a 404 that failed validation still carries its response).
template <class Value> class [[nodiscard]] HttpResult : public Result<Value> {
public:
    HttpResult(std::optional<HttpResponse> response, Result<Value> outcome)
        : Result<Value>(std::move(outcome)), response_(std::move(response)) {}

    const std::optional<HttpResponse>& response() const { return response_; }

private:
    std::optional<HttpResponse> response_;
};

} // namespace platform::net
