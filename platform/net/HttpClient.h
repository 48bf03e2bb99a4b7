#pragma once

#include "platform/core/JsonAccess.h"
#include "platform/net/DownloadDestination.h"
#include "platform/net/HttpRequest.h"
#include "platform/net/HttpResult.h"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace platform::net {

class TransferEngine;
class RequestsUnderWay;

// Cancels the request it was returned for. Its completion then comes with a "cancelled"
// error, unless the answer was already on its way to the main queue.
class RequestHandle {
public:
    RequestHandle() = default;
    void cancel() const;

private:
    friend class HttpClient;
    RequestHandle(std::weak_ptr<TransferEngine> engine, std::uint64_t id)
        : engine_(std::move(engine)), id_(id) {}

    std::weak_ptr<TransferEngine> engine_;
    std::uint64_t id_ = 0;
};

// The HTTP client. Every request runs on the client's one network thread, many at once, and
// every completion runs later on the main run loop, exactly once, with the value or the
// error. Destroying a client, or for the shared one exiting the process, stops its thread:
// requests still under way then never complete, and later ones are dropped. Callable from
// any thread.
class HttpClient {
public:
    template <class Value> using Completion = std::function<void(HttpResult<Value>)>;

    // An in-memory answer longer than this fails rather than exhausting memory.
    static constexpr std::size_t maximumBodyBytes = 64 * 1024 * 1024;
    // A download (a movie, a sound, a pack) that asks for no limit of its own fails as timed
    // out once it has moved under a kilobyte a second for half a minute: it may take as long
    // as it needs, but no trickle holds it for ever.
    static constexpr HttpRequest::LowSpeedLimit downloadLowSpeedLimit{1024, 30};

    static HttpClient& shared();

    HttpClient();
    ~HttpClient();
    HttpClient(const HttpClient&) = delete;
    HttpClient& operator=(const HttpClient&) = delete;

    RequestHandle requestData(HttpRequest request, Completion<std::string> completion);
    RequestHandle requestJson(HttpRequest request, Completion<Json> completion);
    RequestHandle requestText(HttpRequest request, Completion<std::string> completion);
    // The body goes into the destination file whatever the status, unless the request asks
    // for validation; the value is the file's path. Downloads go around the URL cache.
    RequestHandle download(HttpRequest request, DownloadDestination destination,
                           Completion<std::filesystem::path> completion);

    // Waits on the calling thread for the body; for the few callers that read inline.
    HttpResult<std::string> fetchBlocking(HttpRequest request);

    // Requests whose completion has not run yet (blocking reads aside): what the program's
    // driver waits for before it acts.
    int requestsUnderWay() const;
    // Their addresses, without query or user, so that no key in them is shown; one for each.
    std::vector<std::string> addressesUnderWay() const;

private:
    std::shared_ptr<TransferEngine> engine_;
    std::shared_ptr<RequestsUnderWay> underWay_;
};

} // namespace platform::net
