#pragma once

#include "platform/net/DownloadDestination.h"
#include "platform/net/HttpRequest.h"
#include "platform/net/internal/HttpCaching.h"
#include "platform/net/internal/Transfer.h"

#include <cstdint>
#include <curl/curl.h>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <unordered_map>
#include <utility>
#include <vector>

namespace platform::net {

// The network thread: every transfer of a client runs on one curl multi handle here. Jobs
// and cancellations may come from any thread; each job's `finish` runs exactly once, on the
// network thread, unless the engine stops first (then it never runs).
class TransferEngine {
public:
    struct Job {
        HttpRequest request;
        std::optional<DownloadDestination> download;
        std::function<void(TransferOutcome)> finish;
    };

    explicit TransferEngine(std::size_t bodyLimit);
    ~TransferEngine();
    TransferEngine(const TransferEngine&) = delete;
    TransferEngine& operator=(const TransferEngine&) = delete;

    // Joins the thread and drops the transfers still under way, without finishing them. Jobs
    // submitted afterwards are dropped at once.
    void stop();

    std::uint64_t submit(Job job);
    // Finishes the job with a "cancelled" error, unless it has already finished.
    void cancel(std::uint64_t id);

private:
    struct Active {
        Job job;
        std::unique_ptr<Transfer> transfer;
        std::optional<HttpCaching> caching;
    };

    void run();
    // Starts and cancels what other threads asked for; false once the engine is stopping.
    bool takeRequests();
    void start(std::uint64_t id, Job job);
    void stopTransfer(std::uint64_t id, Error error);
    void completeFinishedTransfers();
    void expireTimedOutTransfers();
    int millisecondsToWait() const;
    void finish(Job& job, std::unique_ptr<Transfer> transfer, TransferOutcome outcome);

    const std::size_t bodyLimit_;
    CURLM* const multi_;

    std::mutex mutex_;
    std::vector<std::pair<std::uint64_t, Job>> startRequests_;
    std::vector<std::uint64_t> cancelRequests_;
    std::uint64_t nextId_ = 1;
    bool stopping_ = false;

    // Touched by the network thread only.
    std::map<std::uint64_t, Active> active_;
    std::unordered_map<CURL*, std::uint64_t> idOfHandle_;

    std::thread thread_;
};

} // namespace platform::net
