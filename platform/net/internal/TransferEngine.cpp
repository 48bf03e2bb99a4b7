/*
 * Runs many transfers on one thread around a curl multi handle. submit() and cancel() just queue
 * their request under the mutex and wake the thread, which takes the queues over, drives curl,
 * completes what has ended and expires what is late. The tables of active transfers belong to that
 * thread and need no lock; stop() touches them after joining it. A job taken up by the thread ends
 * in finish(), unless stop() comes first: then it is dropped without a call to its closure.
 */
#include "platform/net/internal/TransferEngine.h"

#include "platform/net/RequestUrl.h"
#include "platform/net/internal/CurlGlobal.h"

#include <algorithm>
#include <chrono>

namespace platform::net {

namespace {

// The longest the thread sleeps with nothing to do; requests wake it at once.
constexpr int longestWaitMilliseconds = 1000;

CURLM* makeMultiHandle() {
    // curl's global setup has to be done before any other curl call.
    ensureCurlInitialized();
    return curl_multi_init();
}

} // namespace

// The thread may run before the constructor returns. Members are initialised in the order the
// class declares them, so thread_ has to come after everything run() uses.
TransferEngine::TransferEngine(std::size_t bodyLimit)
    : bodyLimit_(bodyLimit), multi_(makeMultiHandle()), thread_([this] { run(); }) {}

TransferEngine::~TransferEngine() {
    stop();
    curl_multi_cleanup(multi_);
}

// A repeated call returns early, which lets the destructor follow an explicit stop(). The first
// call must not come from the engine's thread, and so not from a job's closure, because a thread
// cannot join itself.
void TransferEngine::stop() {
    {
        std::lock_guard lock(mutex_);
        if (stopping_) {
            return;
        }
        stopping_ = true;
    }
    curl_multi_wakeup(multi_);
    thread_.join();
    // The handles leave the multi handle before clear() destroys the transfers that own them.
    for (auto& [id, active] : active_) {
        curl_multi_remove_handle(multi_, active.transfer->handle());
    }
    active_.clear();
    idOfHandle_.clear();
    // Destroyed outside the lock: a job's closures may call back in.
    std::vector<std::pair<std::uint64_t, Job>> abandoned;
    // Declared after `abandoned`, so the lock is released before the jobs are destroyed.
    std::lock_guard lock(mutex_);
    abandoned.swap(startRequests_);
}

std::uint64_t TransferEngine::submit(Job job) {
    std::uint64_t id = 0;
    {
        std::lock_guard lock(mutex_);
        id = nextId_++;
        // After stop() the job is dropped, yet the caller still gets an unused id.
        if (stopping_) {
            return id;
        }
        startRequests_.emplace_back(id, std::move(job));
    }
    curl_multi_wakeup(multi_);
    return id;
}

void TransferEngine::cancel(std::uint64_t id) {
    {
        std::lock_guard lock(mutex_);
        cancelRequests_.push_back(id);
    }
    curl_multi_wakeup(multi_);
}

// Finished transfers are completed before late ones are expired, so an answer that arrived in this
// round wins over its timeout. A wakeup sent before the poll begins makes it return at once, so a
// request queued in between does not wait.
void TransferEngine::run() {
    while (takeRequests()) {
        int running = 0;
        curl_multi_perform(multi_, &running);
        completeFinishedTransfers();
        expireTimedOutTransfers();
        curl_multi_poll(multi_, nullptr, 0, millisecondsToWait(), nullptr);
    }
}

bool TransferEngine::takeRequests() {
    std::vector<std::pair<std::uint64_t, Job>> starts;
    std::vector<std::uint64_t> cancels;
    {
        std::lock_guard lock(mutex_);
        if (stopping_) {
            return false;
        }
        // Swapping keeps the lock short. The jobs run outside it, so their closures may call
        // submit() or cancel().
        starts.swap(startRequests_);
        cancels.swap(cancelRequests_);
    }
    // Starts go before cancels, so that a job submitted and cancelled within one round is found
    // and cancelled.
    for (auto& [id, job] : starts) {
        start(id, std::move(job));
    }
    for (const std::uint64_t id : cancels) {
        stopTransfer(id, httpError::make(HttpErrorKind::cancelled));
    }
    return true;
}

void TransferEngine::start(std::uint64_t id, Job job) {
    const auto url = composeRequestUrl(job.request);
    if (!url) {
        finish(job, nullptr, TransferOutcome::failure(httpError::make(HttpErrorKind::invalidUrl)));
        return;
    }
    std::optional<HttpCaching> caching;
    if (!job.download) {
        caching.emplace(UrlCache::shared(), *url);
        // Has to run before Transfer::make, because it may add conditional fields to the request
        // that is about to be sent.
        if (auto stored = caching->answerBeforeSending(job.request)) {
            finish(job, nullptr, std::move(*stored));
            return;
        }
    }
    auto made = Transfer::make(job.request, *url, job.download, bodyLimit_);
    if (!made) {
        finish(job, nullptr, TransferOutcome::failure(std::move(made).error()));
        return;
    }
    std::unique_ptr<Transfer> transfer = std::move(made).value();
    if (curl_multi_add_handle(multi_, transfer->handle()) != CURLM_OK) {
        finish(job, std::move(transfer),
               TransferOutcome::failure(httpError::make(HttpErrorKind::transferFailed)));
        return;
    }
    // The handle is read here before the next line moves the transfer away. Both tables are filled
    // and emptied together.
    idOfHandle_.emplace(transfer->handle(), id);
    active_.emplace(id, Active{std::move(job), std::move(transfer), std::move(caching)});
}

void TransferEngine::stopTransfer(std::uint64_t id, Error error) {
    // An id may be unknown because its job has already finished or was never started; cancelling
    // it then does nothing.
    const auto found = active_.find(id);
    if (found == active_.end()) {
        return;
    }
    Active active = std::move(found->second);
    // Out of both tables and the multi handle before finish() destroys the transfer.
    active_.erase(found);
    idOfHandle_.erase(active.transfer->handle());
    curl_multi_remove_handle(multi_, active.transfer->handle());
    finish(active.job, std::move(active.transfer), TransferOutcome::failure(std::move(error)));
}

void TransferEngine::completeFinishedTransfers() {
    int queued = 0;
    while (CURLMsg* message = curl_multi_info_read(multi_, &queued)) {
        if (message->msg != CURLMSG_DONE) {
            continue;
        }
        // Copied out because the message is no longer valid once the handle is removed.
        CURL* const handle = message->easy_handle;
        const CURLcode code = message->data.result;
        const auto id = idOfHandle_.find(handle);
        if (id == idOfHandle_.end()) {
            continue;
        }
        const auto found = active_.find(id->second);
        idOfHandle_.erase(id);
        Active active = std::move(found->second);
        active_.erase(found);
        curl_multi_remove_handle(multi_, handle);

        TransferOutcome outcome = active.transfer->collect(code);
        // Comes before finish(), so the status check there sees the stored answer instead of a
        // "not modified" one.
        if (active.caching) {
            active.caching->absorbAnswer(active.job.request, outcome);
        }
        finish(active.job, std::move(active.transfer), std::move(outcome));
    }
}

void TransferEngine::expireTimedOutTransfers() {
    const auto now = std::chrono::steady_clock::now();
    // Collected first, since stopTransfer erases from active_ and would break a loop over it.
    std::vector<std::uint64_t> expired;
    for (const auto& [id, active] : active_) {
        if (active.transfer->deadline() <= now) {
            expired.push_back(id);
        }
    }
    for (const std::uint64_t id : expired) {
        stopTransfer(id, httpError::make(HttpErrorKind::timedOut));
    }
}

int TransferEngine::millisecondsToWait() const {
    auto soonest = std::chrono::steady_clock::now() + std::chrono::milliseconds(longestWaitMilliseconds);
    for (const auto& [id, active] : active_) {
        soonest = std::min(soonest, active.transfer->deadline());
    }
    // Rounded up, so that with 0.4 ms left the poll waits 1 ms instead of spinning on 0. A
    // deadline already past gives a negative wait, which becomes 0.
    const auto wait =
        std::chrono::ceil<std::chrono::milliseconds>(soonest - std::chrono::steady_clock::now());
    return static_cast<int>(
        std::clamp<std::chrono::milliseconds::rep>(wait.count(), 0, longestWaitMilliseconds));
}

// `transfer` is null for a job that was answered from the cache or refused before sending. The
// status check comes before the placing, so a download answered with, say, 404 is not placed when
// validation is on.
void TransferEngine::finish(Job& job, std::unique_ptr<Transfer> transfer, TransferOutcome outcome) {
    if (outcome.status && job.request.validateStatus && !outcome.response->hasSuccessStatus()) {
        outcome.status = httpError::unacceptableStatus(outcome.response->statusCode);
    }
    if (outcome.status && transfer && transfer->isDownload()) {
        if (auto placed = transfer->placeDownload(); !placed) {
            outcome.status = std::move(placed);
        } else {
            outcome.file = job.download->file;
        }
    }
    // Gone before anyone hears of the outcome: a download that did not succeed has left no
    // file behind by then.
    transfer.reset();
    job.finish(std::move(outcome));
}

} // namespace platform::net
