#include "platform/kits/Geocoder.h"

#include "platform/core/Bundle.h"
#include "platform/core/ConsoleLog.h"
#include "platform/core/Numbers.h"
#include "platform/core/ProcessState.h"
#include "platform/core/RunLoop.h"
#include "platform/kits/GeodesicDistance.h"
#include "platform/kits/WebGeocoder.h"

#include <cmath>

namespace platform::kits {
namespace {

Placemark placemarkFor(const GazetteerEntry& entry) {
    return {entry.locality, entry.administrativeArea, entry.country, entry.location,
            std::map<std::string, std::string>{
                {"City", entry.locality}, {"State", entry.administrativeArea}, {"Country", entry.country}}};
}

void deliver(const GeocodingReply& reply, std::vector<Placemark> found, std::string notFound,
             GeocodeCompletion completion) {
    RunLoop::main().postAfter(reply.delaySeconds,
                              [reply, found = std::move(found), notFound = std::move(notFound),
                               completion = std::move(completion)] {
                                  if (!reply.outcome) {
                                      completion(reply.outcome.error());
                                  } else if (found.empty()) {
                                      completion(Error{GeocodingErrorKind::notFound, notFound});
                                  } else {
                                      completion(found);
                                  }
                              });
}

// Neither names what was looked up: the replies end up in console lines.
constexpr std::string_view nothingNear = "No known place lies near that location.";
constexpr std::string_view nothingNamed = "No known place has that name.";

// The service's outcome as the geocoder's reply; not reached, the gazetteer's turn.
bool deliverWebOutcome(WebGeocodingOutcome& outcome, std::string notFound, GeocodeCompletion& completion) {
    if (!outcome.reached) {
        return false;
    }
    if (!outcome.placemarks) {
        completion(
            Error{GeocodingErrorKind::unreadableAnswer, "The geocoding service's answer could not be read."});
    } else if (outcome.placemarks->empty()) {
        completion(Error{GeocodingErrorKind::notFound, std::move(notFound)});
    } else {
        completion(std::move(outcome.placemarks));
    }
    return true;
}

void reverseFromGazetteer(const Location& location, GeocodeCompletion completion) {
    auto& service = GeocodingService::shared();
    const auto reply = service.replyFor(std::nullopt);
    std::vector<Placemark> found;
    // The nearest listed town is the placemark only where it could be the device's own.
    if (const auto entry = service.gazetteer().nearest(location);
        entry && geodesicDistance(location, entry->location) <= GeocodingService::reverseReachMetres) {
        found.push_back(placemarkFor(*entry));
    }
    deliver(reply, std::move(found), std::string(nothingNear), std::move(completion));
}

void geocodeFromGazetteer(const std::string& text, GeocodeCompletion completion) {
    auto& service = GeocodingService::shared();
    const auto reply = service.replyFor(text);
    std::vector<Placemark> found;
    for (const auto& entry : service.gazetteer().matching(text)) {
        found.push_back(placemarkFor(entry));
    }
    deliver(reply, std::move(found), std::string(nothingNamed), std::move(completion));
}

} // namespace

GeocodingService& GeocodingService::shared() {
    return ProcessState::current().member<GeocodingService>([] { return new GeocodingService; });
}

const Gazetteer& GeocodingService::gazetteer() {
    if (!gazetteer_) {
        const auto file = Bundle::main().pathForResource(Settings::shared().value(gazetteerSetting), "json");
        auto read = file ? Gazetteer::fromFile(*file) : std::nullopt;
        gazetteer_ = read ? std::move(*read) : Gazetteer();
    }
    return *gazetteer_;
}

std::shared_ptr<WebGeocoder> GeocodingService::webService() {
    if (!webService_) {
        const std::string address = Settings::shared().value(serviceSetting);
        webService_ = address.empty() ? nullptr : WebGeocoder::forService(address);
        if (!address.empty() && *webService_ == nullptr) {
            consoleLine("Geocoder: the geocoding service's address is not an http or https address; the "
                        "gazetteer answers");
        }
    }
    return *webService_;
}

void GeocodingService::scriptForwardReply(std::string text, GeocodingReply reply) {
    forwardReplies_.insert_or_assign(std::move(text), std::move(reply));
}

void GeocodingService::scriptReverseReply(GeocodingReply reply) {
    reverseReply_ = std::move(reply);
}

GeocodingReply GeocodingService::replyFor(const std::optional<std::string>& forwardText) {
    ++requestCount_;
    if (forwardText) {
        if (const auto scripted = forwardReplies_.find(*forwardText); scripted != forwardReplies_.end()) {
            return scripted->second;
        }
    } else if (reverseReply_) {
        return *reverseReply_;
    }
    const auto delay = decimalNumber(Settings::shared().value(delaySetting));
    return {delay && std::isfinite(*delay) && *delay >= 0 ? *delay : 0, {}};
}

void GeocodingService::reset() {
    gazetteer_.reset();
    forwardReplies_.clear();
    reverseReply_.reset();
    requestCount_ = 0;
    webService_.reset();
}

void Geocoder::reverseGeocodeLocation(const Location& location, GeocodeCompletion completion) {
    const auto web = GeocodingService::shared().webService();
    if (web == nullptr) {
        reverseFromGazetteer(location, std::move(completion));
        return;
    }
    web->reverse(location,
                 [location, completion = std::move(completion)](WebGeocodingOutcome outcome) mutable {
                     if (!deliverWebOutcome(outcome, std::string(nothingNear), completion)) {
                         reverseFromGazetteer(location, std::move(completion));
                     }
                 });
}

void Geocoder::geocodeAddressString(const std::string& text, GeocodeCompletion completion) {
    const auto web = GeocodingService::shared().webService();
    if (web == nullptr) {
        geocodeFromGazetteer(text, std::move(completion));
        return;
    }
    web->search(text, [text, completion = std::move(completion)](WebGeocodingOutcome outcome) mutable {
        if (!deliverWebOutcome(outcome, std::string(nothingNamed), completion)) {
            geocodeFromGazetteer(text, std::move(completion));
        }
    });
}

} // namespace platform::kits
