#include "platform/net/HttpClient.h"

#include "platform/core/ProcessState.h"
#include "platform/core/RunLoop.h"
#include "platform/net/internal/ResponseDecoding.h"
#include "platform/net/internal/TransferEngine.h"

#include <future>
#include <mutex>
#include <set>

namespace platform::net {

// The requests of a client whose completion has not run yet, by address.
class RequestsUnderWay {
public:
    void add(const std::string& address) {
        const std::lock_guard lock(mutex_);
        addresses_.insert(address);
    }
    void remove(const std::string& address) {
        const std::lock_guard lock(mutex_);
        if (const auto found = addresses_.find(address); found != addresses_.end()) {
            addresses_.erase(found);
        }
    }
    int count() const {
        const std::lock_guard lock(mutex_);
        return static_cast<int>(addresses_.size());
    }
    std::vector<std::string> addresses() const {
        const std::lock_guard lock(mutex_);
        return {addresses_.begin(), addresses_.end()};
    }

private:
    mutable std::mutex mutex_;
    std::multiset<std::string> addresses_;
};

namespace {

// Scheme, host, port and path: a query or a user may hold a key.
std::string shownAddress(const HttpRequest& request) {
    if (!request.url) {
        return "(no address)";
    }
    const auto& url = *request.url;
    const auto port = url.port();
    return url.scheme().value_or("") + "://" + url.host().value_or("") +
           (port ? ":" + std::to_string(*port) : std::string()) + url.path();
}

// A request counts as under way from its submission until its completion has run on main.
template <class Value>
std::function<void(TransferOutcome)>
deliveringOnMain(const HttpRequest& request, HttpResult<Value> (*decode)(TransferOutcome),
                 HttpClient::Completion<Value> completion, std::shared_ptr<RequestsUnderWay> underWay) {
    std::string address = shownAddress(request);
    underWay->add(address);
    return [decode, completion = std::move(completion), underWay = std::move(underWay),
            address = std::move(address)](TransferOutcome outcome) {
        // Decoded here, on the network thread, so that a large answer does not hold up the
        // main loop.
        RunLoop::main().post([completion, underWay, address, result = decode(std::move(outcome))]() mutable {
            completion(std::move(result));
            underWay->remove(address);
        });
    };
}

} // namespace

void RequestHandle::cancel() const {
    if (const auto engine = engine_.lock()) {
        engine->cancel(id_);
    }
}

HttpClient& HttpClient::shared() {
    return ProcessState::current().member<HttpClient>([] { return new HttpClient; },
                                                      platform::ProcessState::Ending::first);
}

HttpClient::HttpClient()
    : engine_(std::make_shared<TransferEngine>(maximumBodyBytes)),
      underWay_(std::make_shared<RequestsUnderWay>()) {}

int HttpClient::requestsUnderWay() const {
    return underWay_->count();
}

std::vector<std::string> HttpClient::addressesUnderWay() const {
    return underWay_->addresses();
}

// Its thread is joined here, before the state it posts to ends; later requests are dropped.
HttpClient::~HttpClient() {
    engine_->stop();
}

RequestHandle HttpClient::requestData(HttpRequest request, Completion<std::string> completion) {
    auto finish = deliveringOnMain(request, &dataResult, std::move(completion), underWay_);
    const auto id = engine_->submit({std::move(request), std::nullopt, std::move(finish)});
    return RequestHandle(engine_, id);
}

RequestHandle HttpClient::requestJson(HttpRequest request, Completion<Json> completion) {
    auto finish = deliveringOnMain(request, &jsonResult, std::move(completion), underWay_);
    const auto id = engine_->submit({std::move(request), std::nullopt, std::move(finish)});
    return RequestHandle(engine_, id);
}

RequestHandle HttpClient::requestText(HttpRequest request, Completion<std::string> completion) {
    auto finish = deliveringOnMain(request, &textResult, std::move(completion), underWay_);
    const auto id = engine_->submit({std::move(request), std::nullopt, std::move(finish)});
    return RequestHandle(engine_, id);
}

RequestHandle HttpClient::download(HttpRequest request, DownloadDestination destination,
                                   Completion<std::filesystem::path> completion) {
    if (!request.lowSpeedLimit) {
        request.lowSpeedLimit = downloadLowSpeedLimit;
    }
    auto finish = deliveringOnMain(request, &fileResult, std::move(completion), underWay_);
    const auto id = engine_->submit({std::move(request), std::move(destination), std::move(finish)});
    return RequestHandle(engine_, id);
}

HttpResult<std::string> HttpClient::fetchBlocking(HttpRequest request) {
    // Owned by the job, so that a job dropped at shutdown breaks the promise instead of
    // leaving the caller waiting for ever.
    auto promise = std::make_shared<std::promise<HttpResult<std::string>>>();
    auto answer = promise->get_future();
    engine_->submit(
        {std::move(request), std::nullopt, [promise = std::move(promise)](TransferOutcome outcome) {
             promise->set_value(dataResult(std::move(outcome)));
         }});
    try {
        return answer.get();
    } catch (const std::future_error&) {
        return HttpResult<std::string>(std::nullopt, httpError::make(HttpErrorKind::cancelled));
    }
}

} // namespace platform::net
