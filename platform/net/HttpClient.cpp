#include "platform/net/HttpClient.h"

#include "platform/core/RunLoop.h"
#include "platform/net/internal/ResponseDecoding.h"
#include "platform/net/internal/TransferEngine.h"

#include <atomic>
#include <future>

namespace platform::net {

namespace {

// A request counts as under way from its submission until its completion has run on main.
template <class Value>
std::function<void(TransferOutcome)> deliveringOnMain(HttpResult<Value> (*decode)(TransferOutcome),
                                                      HttpClient::Completion<Value> completion,
                                                      std::shared_ptr<std::atomic<int>> underWay) {
    underWay->fetch_add(1);
    return [decode, completion = std::move(completion),
            underWay = std::move(underWay)](TransferOutcome outcome) {
        // Decoded here, on the network thread, so that a large answer does not hold up the
        // main loop.
        RunLoop::main().post([completion, underWay, result = decode(std::move(outcome))]() mutable {
            completion(std::move(result));
            underWay->fetch_sub(1);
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
    // Never destroyed, so that code running late in the exit still finds it; its thread is
    // joined at exit, after which new requests are dropped.
    static HttpClient* const client = new HttpClient;
    static const struct StopAtExit {
        ~StopAtExit() { client->engine_->stop(); }
    } stopAtExit;
    return *client;
}

HttpClient::HttpClient()
    : engine_(std::make_shared<TransferEngine>(maximumBodyBytes)),
      underWay_(std::make_shared<std::atomic<int>>(0)) {}

int HttpClient::requestsUnderWay() const {
    return underWay_->load();
}

HttpClient::~HttpClient() = default;

RequestHandle HttpClient::requestData(HttpRequest request, Completion<std::string> completion) {
    const auto id = engine_->submit(
        {std::move(request), std::nullopt, deliveringOnMain(&dataResult, std::move(completion), underWay_)});
    return RequestHandle(engine_, id);
}

RequestHandle HttpClient::requestJson(HttpRequest request, Completion<Json> completion) {
    const auto id = engine_->submit(
        {std::move(request), std::nullopt, deliveringOnMain(&jsonResult, std::move(completion), underWay_)});
    return RequestHandle(engine_, id);
}

RequestHandle HttpClient::requestText(HttpRequest request, Completion<std::string> completion) {
    const auto id = engine_->submit(
        {std::move(request), std::nullopt, deliveringOnMain(&textResult, std::move(completion), underWay_)});
    return RequestHandle(engine_, id);
}

RequestHandle HttpClient::download(HttpRequest request, DownloadDestination destination,
                                   Completion<std::filesystem::path> completion) {
    const auto id = engine_->submit({std::move(request), std::move(destination),
                                     deliveringOnMain(&fileResult, std::move(completion), underWay_)});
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
        return HttpResult<std::string>(std::nullopt, HttpError::make(HttpErrorKind::cancelled));
    }
}

} // namespace platform::net
