#include "platform/kits/GeocodingAnswers.h"

#include "platform/core/Numbers.h"

#include <cmath>

namespace platform::kits {
namespace {

std::optional<double> degrees(const Json& place, const char* key) {
    const auto found = place.find(key);
    if (found == place.end()) {
        return std::nullopt;
    }
    if (found->is_number()) {
        return found->get<double>();
    }
    if (found->is_string()) {
        return decimalNumber(found->get<std::string>());
    }
    return std::nullopt;
}

std::optional<Placemark> placemarkFrom(const Json& place) {
    if (!place.is_object()) {
        return std::nullopt;
    }
    const auto latitude = degrees(place, "lat");
    const auto longitude = degrees(place, "lon");
    if (!latitude || !longitude || !std::isfinite(*latitude) || !std::isfinite(*longitude) ||
        std::abs(*latitude) > 90 || std::abs(*longitude) > 180) {
        return std::nullopt;
    }
    Placemark placemark;
    placemark.location = Location{*latitude, *longitude};
    std::map<std::string, std::string> dictionary;
    if (const Json* address = jsonObject(place, "address")) {
        for (const char* key : {"city", "town", "village", "hamlet"}) {
            if (auto locality = jsonText(*address, key)) {
                placemark.locality = std::move(locality);
                break;
            }
        }
        // As the platform reports it, and as the gazetteer does: the subdivision's own code where
        // the answer has one ("US-ME" gives "ME"), else the state's name.
        const auto subdivision = jsonText(*address, "ISO3166-2-lvl4");
        const auto dash = subdivision ? subdivision->find('-') : std::string::npos;
        placemark.administrativeArea = dash != std::string::npos && dash + 1 < subdivision->size()
                                           ? std::optional(subdivision->substr(dash + 1))
                                           : jsonText(*address, "state");
        placemark.country = jsonText(*address, "country");
        if (auto code = jsonText(*address, "country_code")) {
            for (char& letter : *code) {
                letter = static_cast<char>(std::toupper(static_cast<unsigned char>(letter)));
            }
            placemark.isoCountryCode = std::move(code);
        }
    }
    for (const auto& [key, field] :
         {std::pair{"City", &placemark.locality}, std::pair{"State", &placemark.administrativeArea},
          std::pair{"Country", &placemark.country}, std::pair{"CountryCode", &placemark.isoCountryCode}}) {
        if (*field) {
            dictionary.emplace(key, **field);
        }
    }
    placemark.addressDictionary = std::move(dictionary);
    return placemark;
}

} // namespace

Result<std::vector<Placemark>> placemarksFromAnswer(const Json& answer) {
    std::vector<Placemark> found;
    if (answer.is_array()) {
        for (const auto& place : answer) {
            if (auto placemark = placemarkFrom(place)) {
                found.push_back(std::move(*placemark));
            }
        }
        if (found.empty() && !answer.empty()) {
            return Error{"no place it answered has a usable position"};
        }
        return found;
    }
    if (!answer.is_object()) {
        return Error{"the answer is neither a place nor a list of places"};
    }
    if (answer.contains("error")) {
        return found;
    }
    if (auto placemark = placemarkFrom(answer)) {
        found.push_back(std::move(*placemark));
        return found;
    }
    return Error{"the place it answered has no usable position"};
}

} // namespace platform::kits
