#pragma once

#include "platform/net/HttpError.h"
#include "platform/net/HttpResponse.h"

#include <optional>
#include <utility>
#include <variant>

namespace platform::net {

// The outcome of a request: the decoded value or the error, and the server's answer whenever
// one arrived (a 404 that failed validation still carries its response).
template <class Value> class HttpResult {
public:
    HttpResult(std::optional<HttpResponse> response, Value value)
        : response_(std::move(response)), outcome_(std::in_place_index<0>, std::move(value)) {}
    HttpResult(std::optional<HttpResponse> response, HttpError error)
        : response_(std::move(response)), outcome_(std::in_place_index<1>, std::move(error)) {}

    const std::optional<HttpResponse>& response() const { return response_; }
    bool succeeded() const { return outcome_.index() == 0; }
    const Value* value() const { return std::get_if<0>(&outcome_); }
    Value* value() { return std::get_if<0>(&outcome_); }
    const HttpError* error() const { return std::get_if<1>(&outcome_); }

private:
    std::optional<HttpResponse> response_;
    std::variant<Value, HttpError> outcome_;
};

} // namespace platform::net
