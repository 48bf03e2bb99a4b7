#pragma once

#include "platform/core/RunLoop.h"
#include "platform/net/HttpClient.h"

#include <optional>

namespace nettest {

// Takes the one answer of a request, notes whether it arrived on the main thread and counts
// deliveries, so that a test can also see a second one that should never come.
template <class Value> class AnswerCatcher {
public:
    platform::net::HttpClient::Completion<Value> completion() {
        return [this](platform::net::HttpResult<Value> result) {
            result_ = std::move(result);
            arrivedOnMain_ = platform::RunLoop::main().isMainThread();
            ++deliveries_;
        };
    }

    // Runs the main loop until the answer is in, at most `seconds` of real time.
    bool wait(double seconds = 10) {
        return platform::RunLoop::main().runUntil([this] { return result_.has_value(); }, seconds);
    }

    bool arrived() const { return result_.has_value(); }
    const platform::net::HttpResult<Value>& result() const { return *result_; }
    bool arrivedOnMain() const { return arrivedOnMain_; }
    int deliveries() const { return deliveries_; }

private:
    std::optional<platform::net::HttpResult<Value>> result_;
    bool arrivedOnMain_ = false;
    int deliveries_ = 0;
};

} // namespace nettest
