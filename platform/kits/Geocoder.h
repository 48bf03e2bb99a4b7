#pragma once

#include "platform/core/Object.h"
#include "platform/core/Settings.h"
#include "platform/kits/Gazetteer.h"
#include "platform/kits/LocationManager.h"

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace platform::kits {

// What the geocoder knows of a place. A gazetteer entry gives every field, the address
// dictionary included ("City", "State", "Country").
struct Placemark {
    std::optional<std::string> locality{};
    std::optional<std::string> administrativeArea{};
    std::optional<std::string> country{};
    std::optional<Location> location{};
    std::optional<std::map<std::string, std::string>> addressDictionary{};
};

struct GeocodingError {
    std::string description;
};

using GeocodeCompletion = std::function<void(std::vector<Placemark>, std::optional<GeocodingError>)>;

// How the geocoding service answers one request: after that many seconds of the run loop's
// clock, with the gazetteer's answer or with the error.
struct GeocodingReply {
    double delaySeconds = 0;
    std::optional<std::string> error;
};

// The geocoding service behind every geocoder: the gazetteer of the bundle resource named by
// "geocoder.gazetteer" (JSON, default "gazetteer") and the reply delay of "geocoder.delay"
// (seconds, default 0.3). A test may give a request its own reply, by the text it geocodes
// or for reverse geocoding, to order replies and make them fail. Main thread only.
class GeocodingService {
public:
    static constexpr Setting gazetteerSetting{"geocoder.gazetteer", "gazetteer"};
    static constexpr Setting delaySetting{"geocoder.delay", "0.3"};

    static GeocodingService& shared();

    const Gazetteer& gazetteer();
    void setGazetteer(Gazetteer gazetteer) { gazetteer_ = std::move(gazetteer); }

    void scriptForwardReply(std::string text, GeocodingReply reply);
    void scriptReverseReply(GeocodingReply reply);
    // Requests started so far, forward and reverse.
    int requestCount() const { return requestCount_; }

    // Back to the settings and the bundle's gazetteer (tests).
    void reset();

private:
    friend class Geocoder;
    GeocodingService() = default;
    GeocodingReply replyFor(const std::optional<std::string>& forwardText);

    std::optional<Gazetteer> gazetteer_;
    std::map<std::string, GeocodingReply> forwardReplies_;
    std::optional<GeocodingReply> reverseReply_;
    int requestCount_ = 0;
};

// The platform's geocoder: turns a location into the nearest known place and a place's name
// into the places of that name. Every reply comes later on the main run loop, exactly once;
// nothing found is an error, as on the platform. Made with std::make_shared.
class Geocoder : public Object {
public:
    void reverseGeocodeLocation(const Location& location, GeocodeCompletion completion);
    void geocodeAddressString(const std::string& text, GeocodeCompletion completion);
};

} // namespace platform::kits
