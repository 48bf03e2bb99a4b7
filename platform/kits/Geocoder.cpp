#include "platform/kits/Geocoder.h"

#include "platform/core/Bundle.h"
#include "platform/core/Numbers.h"
#include "platform/core/RunLoop.h"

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
                                  if (reply.error) {
                                      completion({}, GeocodingError{*reply.error});
                                  } else if (found.empty()) {
                                      completion({}, GeocodingError{notFound});
                                  } else {
                                      completion(found, std::nullopt);
                                  }
                              });
}

} // namespace

GeocodingService& GeocodingService::shared() {
    static GeocodingService service;
    return service;
}

const Gazetteer& GeocodingService::gazetteer() {
    if (!gazetteer_) {
        const auto file = Bundle::main().pathForResource(Settings::shared().value(gazetteerSetting), "json");
        auto read = file ? Gazetteer::fromFile(*file) : std::nullopt;
        gazetteer_ = read ? std::move(*read) : Gazetteer();
    }
    return *gazetteer_;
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
    return {delay && std::isfinite(*delay) && *delay >= 0 ? *delay : 0, std::nullopt};
}

void GeocodingService::reset() {
    gazetteer_.reset();
    forwardReplies_.clear();
    reverseReply_.reset();
    requestCount_ = 0;
}

void Geocoder::reverseGeocodeLocation(const Location& location, GeocodeCompletion completion) {
    auto& service = GeocodingService::shared();
    const auto reply = service.replyFor(std::nullopt);
    std::vector<Placemark> found;
    if (const auto entry = service.gazetteer().nearest(location)) {
        found.push_back(placemarkFor(*entry));
    }
    deliver(reply, std::move(found), "No known place lies near that location.", std::move(completion));
}

void Geocoder::geocodeAddressString(const std::string& text, GeocodeCompletion completion) {
    auto& service = GeocodingService::shared();
    const auto reply = service.replyFor(text);
    std::vector<Placemark> found;
    for (const auto& entry : service.gazetteer().matching(text)) {
        found.push_back(placemarkFor(entry));
    }
    deliver(reply, std::move(found), "No known place is called \"" + text + "\".", std::move(completion));
}

} // namespace platform::kits
