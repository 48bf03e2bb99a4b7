#pragma once

#include "platform/core/Object.h"
#include "platform/core/Result.h"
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

// What the geocoder knows of a place. A gazetteer entry gives every field but the country
// code, the address dictionary included ("City", "State", "Country").
struct Placemark {
    std::optional<std::string> locality{};
    std::optional<std::string> administrativeArea{};
    std::optional<std::string> country{};
    std::optional<Location> location{};
    std::optional<std::map<std::string, std::string>> addressDictionary{};
    // ISO 3166-1 alpha-2, upper case.
    std::optional<std::string> isoCountryCode{};
};

// Why a geocoding request gave no places: the code of its failure.
enum class GeocodingErrorKind {
    // Nothing known lies there or has that name.
    notFound,
    // The geocoding service answered something that is not a list of places.
    unreadableAnswer,
};

} // namespace platform::kits

template <>
inline constexpr platform::ErrorDomain platform::errorDomainOf<platform::kits::GeocodingErrorKind> =
    platform::ErrorDomain::geocoding;

namespace platform::kits {

// The places found, at least one, or the geocoding Error.
using GeocodeCompletion = std::function<void(Result<std::vector<Placemark>>)>;

// How the geocoding service answers one request: after that many seconds of the run loop's
// clock, with the gazetteer's answer or with the error it fails with.
struct GeocodingReply {
    double delaySeconds = 0;
    Result<void> outcome;
};

class WebGeocoder;

// The geocoding service behind every geocoder: the Nominatim-compatible service that
// "geocoder.service" names (none by default: the public services' usage policies forbid a
// distributed program from using them unasked), and the gazetteer of the bundle resource named
// by "geocoder.gazetteer" (JSON, default "gazetteer"), which answers without a service or when
// it cannot be reached, after the reply delay of "geocoder.delay" (seconds, default 0.3). A
// gazetteer place farther than reverseReachMetres from a location is not its placemark. A
// test may give a gazetteer request its own reply, by the text it geocodes or for reverse
// geocoding, to order replies and make them fail. Main thread only.
class GeocodingService {
public:
    static constexpr Setting serviceSetting{"geocoder.service", ""};
    static constexpr Setting gazetteerSetting{"geocoder.gazetteer", "gazetteer"};
    static constexpr Setting delaySetting{"geocoder.delay", "0.3"};
    static constexpr double reverseReachMetres = 50000;

    static GeocodingService& shared();
    // The service the setting names; nullptr without one (a bad address: one console line).
    std::shared_ptr<WebGeocoder> webService();

    const Gazetteer& gazetteer();
    void setGazetteer(Gazetteer gazetteer) { gazetteer_ = std::move(gazetteer); }

    void scriptForwardReply(std::string text, GeocodingReply reply);
    void scriptReverseReply(GeocodingReply reply);
    // Requests started so far, forward and reverse.
    int requestCount() const { return requestCount_; }

    // Back to the settings and the bundle's gazetteer (tests).
    void reset();

    // The reply that a gazetteer request, forward (its text) or reverse, gets; counts it.
    GeocodingReply replyFor(const std::optional<std::string>& forwardText);

private:
    GeocodingService() = default;

    std::optional<Gazetteer> gazetteer_;
    std::optional<std::shared_ptr<WebGeocoder>> webService_;
    std::map<std::string, GeocodingReply> forwardReplies_;
    std::optional<GeocodingReply> reverseReply_;
    int requestCount_ = 0;
};

// The platform's geocoder: turns a location into the place there and a place's name into the
// places of that name, through the geocoding service. Every reply comes later on the main run
// loop, exactly once; nothing found is an error, as on the platform. Made with std::make_shared.
class Geocoder : public Object {
public:
    void reverseGeocodeLocation(const Location& location, GeocodeCompletion completion);
    void geocodeAddressString(const std::string& text, GeocodeCompletion completion);
};

} // namespace platform::kits
