/*
 * Turns place searches and reverse lookups into request URLs and hands each outcome to a
 * completion. The full URL is both the request and the key of the stored answer, so a kept answer
 * skips the queue. Other requests wait in a queue that sendNext() drains one at a time; answered()
 * closes each one and calls sendNext() again. The flag for a request in flight, the timer and the
 * time of the last send together decide whether the next may go.
 */
#include "platform/kits/WebGeocoder.h"

#include "platform/core/Ascii.h"
#include "platform/core/ConsoleLog.h"
#include "platform/core/JsonParser.h"
#include "platform/core/Url.h"
#include "platform/kits/GeocodingAnswers.h"
#include "platform/net/FormEncoding.h"
#include "platform/net/HttpClient.h"
#include "platform/net/UserAgent.h"

#include <cmath>
#include <cstdio>

namespace platform::kits {
namespace {

// Degrees to a ten-thousandth (about 11 metres): as near as a town needs, and the same text
// for the same place every time, so that its answer is found again.
std::string degreesText(double degrees) {
    // 48.85837 becomes "48.8584", so a lookup at 48.85841 shares its stored answer.
    char text[32];
    std::snprintf(text, sizeof text, "%.4f", degrees);
    return text;
}

} // namespace

std::shared_ptr<WebGeocoder> WebGeocoder::forService(const std::string& address,
                                                     std::filesystem::path store) {
    std::string base = address;
    while (!base.empty() && base.back() == '/') {
        base.pop_back();
    }
    const auto url = Url::fromString(base);
    const auto scheme = url ? url->scheme() : std::nullopt;
    const auto host = url ? url->host() : std::nullopt;
    if (!scheme || !host ||
        (!equalsIgnoringAsciiCase(*scheme, "http") && !equalsIgnoringAsciiCase(*scheme, "https"))) {
        return nullptr;
    }
    return std::make_shared<WebGeocoder>(std::move(base), *host, std::move(store));
}

void WebGeocoder::search(const std::string& text, Completion completion) {
    ask(base_ + "/search?format=jsonv2&addressdetails=1&limit=10&q=" + net::formEncodeComponent(text),
        std::move(completion));
}

void WebGeocoder::reverse(const Location& location, Completion completion) {
    ask(base_ + "/reverse?format=jsonv2&addressdetails=1&lat=" + degreesText(location.latitude) +
            "&lon=" + degreesText(location.longitude),
        std::move(completion));
}

void WebGeocoder::ask(std::string url, Completion completion) {
    if (const auto kept = store_.answer(url)) {
        // Posted rather than called, so the completion runs after the caller's own call has
        // returned. The outcome is read beforehand, so the task doesn't need the geocoder to be
        // alive.
        RunLoop::main().post(
            [outcome = read(*kept), completion = std::move(completion)] { completion(outcome); });
        return;
    }
    queue_.push_back({std::move(url), std::move(completion)});
    sendNext();
}

void WebGeocoder::sendNext() {
    if (sending_ || wait_ || queue_.empty()) {
        return;
    }
    const double now = RunLoop::main().now();
    // The interval runs from send to send, not from the answer: sent at 10.0 and now 10.4 leaves a
    // wait of 0.6, while an answer that took 3 seconds leaves none.
    if (lastSent_ && now - *lastSent_ < minimumInterval) {
        wait_ = RunLoop::main().scheduleTimer(*lastSent_ + minimumInterval - now, false,
                                              [weak = weak_from_this()](Timer&) {
                                                  if (const auto geocoder = weak.lock()) {
                                                      // Must come before sendNext(), which returns at once
                                                      // while a timer is set.
                                                      geocoder->wait_.reset();
                                                      geocoder->sendNext();
                                                  }
                                              });
        return;
    }
    Pending pending = std::move(queue_.front());
    queue_.pop_front();
    // A request that an earlier one in the queue has answered meanwhile asks nothing.
    if (const auto kept = store_.answer(pending.url)) {
        RunLoop::main().post(
            [outcome = read(*kept), completion = std::move(pending.completion)] { completion(outcome); });
        // Nothing is in flight to call sendNext() later, so the queue would stall here without
        // this call. lastSent_ stays as it was, since no request went out.
        sendNext();
        return;
    }
    sending_ = true;
    lastSent_ = now;
    auto request = net::HttpRequest::get(pending.url);
    request.headers.set("User-Agent", std::string(net::programUserAgent));
    request.headers.set("Accept", "application/json");
    request.timeoutSeconds = timeoutSeconds;
    request.deadlineSeconds = deadlineSeconds;
    net::HttpClient::shared().requestData(
        std::move(request),
        [weak = weak_from_this(), pending = std::move(pending)](net::HttpResult<std::string> result) mutable {
            const auto geocoder = weak.lock();
            if (geocoder == nullptr) {
                return;
            }
            if (!result) {
                consoleLine("Geocoder: the geocoding service at " + geocoder->host_ +
                            " could not be reached (" + result.error().message() +
                            "); the gazetteer answers");
                // The default outcome is unreached with an empty list, and no body is passed, so
                // nothing is stored and the same request can be sent again later.
                geocoder->answered(std::move(pending), {}, std::nullopt);
                return;
            }
            if (!result.response() || !result.response()->hasSuccessStatus()) {
                consoleLine("Geocoder: the geocoding service at " + geocoder->host_ + " answered " +
                            std::to_string(result.response() ? result.response()->statusCode : 0) +
                            "; the gazetteer answers");
                geocoder->answered(std::move(pending), {}, std::nullopt);
                return;
            }
            // Read before the body is moved into the call below.
            auto outcome = geocoder->read(result.value());
            geocoder->answered(std::move(pending), std::move(outcome), std::move(result.value()));
        });
}

WebGeocodingOutcome WebGeocoder::read(const std::string& body) const {
    const auto parsed = parseJson(body);
    // An unreadable body still counts as reached; the failure is carried in the placemarks.
    return {true,
            parsed ? placemarksFromAnswer(*parsed) : Result<std::vector<Placemark>>(Error{"it is not JSON"})};
}

void WebGeocoder::answered(Pending pending, WebGeocodingOutcome outcome, std::optional<std::string> body) {
    // Cleared before the completion runs, because a completion may start another search, which
    // sendNext() would otherwise hold back.
    sending_ = false;
    if (!outcome.placemarks) {
        consoleLine("Geocoder: the answer of the geocoding service at " + host_ +
                    " could not be read: " + outcome.placemarks.error().message());
    } else if (outcome.reached && body) {
        // Readable answers are stored even when they list no places; unreadable ones are not, so
        // they can be asked for again.
        store_.store(pending.url, std::move(*body));
    }
    pending.completion(std::move(outcome));
    sendNext();
}

} // namespace platform::kits
