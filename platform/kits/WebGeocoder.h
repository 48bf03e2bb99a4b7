#pragma once

#include "platform/core/RunLoop.h"
#include "platform/kits/Geocoder.h"
#include "platform/kits/GeocodingAnswerStore.h"

#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace platform::kits {

// What the geocoding service made of one request: not reached (the gazetteer answers instead),
// an answer that could not be read, or its placemarks (none when it found nothing).
struct WebGeocodingOutcome {
    bool reached = false;
    // Fails with why an answer could not be read.
    Result<std::vector<Placemark>> placemarks = std::vector<Placemark>();
};

// A Nominatim-compatible geocoding service: "/search" and "/reverse" with "format=jsonv2" and
// "addressdetails=1", asked as its usage policy asks: one request at a time and at most one a
// second on the run loop's clock, with the program's user agent, every answer kept in the
// home and never asked for again. Console lines name the service's host, never what is looked
// up. Every outcome comes later on the main run loop, exactly once, unless the geocoder is gone
// by then. Main thread only.
class WebGeocoder : public std::enable_shared_from_this<WebGeocoder> {
public:
    static constexpr double minimumInterval = 1;
    static constexpr double timeoutSeconds = 10;
    static constexpr double deadlineSeconds = 20;
    using Completion = std::function<void(WebGeocodingOutcome)>;

    // Nothing when the address is no http(s) address.
    static std::shared_ptr<WebGeocoder>
    forService(const std::string& address, std::filesystem::path store = GeocodingAnswerStore::defaultFile());

    void search(const std::string& text, Completion completion);
    void reverse(const Location& location, Completion completion);

    WebGeocoder(std::string base, std::string host, std::filesystem::path store)
        : base_(std::move(base)), host_(std::move(host)), store_(std::move(store)) {}

private:
    struct Pending {
        std::string url;
        Completion completion;
    };
    void ask(std::string url, Completion completion);
    void sendNext();
    void answered(Pending pending, WebGeocodingOutcome outcome, std::optional<std::string> body);
    WebGeocodingOutcome read(const std::string& body) const;

    std::string base_;
    std::string host_;
    GeocodingAnswerStore store_;
    std::deque<Pending> queue_;
    bool sending_ = false;
    ScheduledTimer wait_;
    std::optional<double> lastSent_;
};

} // namespace platform::kits
