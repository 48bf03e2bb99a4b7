/*
 * Turns the device's position into the label of one listed city. locateListedCity reverse-geocodes
 * the position, matchCityToPlacemark narrows the list by name and state, and geocodeCities settles
 * what remains by distance. The replies of one such search share a NearestCitySearch, and a
 * dispatch group holds back the answer until each has come in. Every early exit still calls the
 * hand-over, with nothing in it, so the caller is not left waiting.
 */
#include "classifieds/CityChoice.h"

#include "menus/UnicodeText.h"
#include "platform/core/ConsoleLog.h"
#include "platform/core/DispatchGroup.h"
#include "platform/kits/GeodesicDistance.h"

#include <cmath>

namespace harrowmere::GetCraigData {
namespace {

namespace kits = platform::kits;

// What the replies of one geocodeCities call share.
struct NearestCitySearch {
    // Needed because minimumDistance starts at 0, and no measured distance would be smaller than
    // that.
    bool firstReply = true;
    double minimumDistance = 0;
    std::string chosen;
};

// Ignores case. An empty part counts as contained in any text.
bool contains(const std::string& text, const std::string& part) {
    return lowercased(text).find(lowercased(part)) != std::string::npos;
}

// Checks whichever of locality and area the placemark has, and fails when it has neither. With
// locality "Portland", area "OR" and a table that maps "OR" to "Oregon", the city name must
// contain "portland" and its state name "oregon". An area missing from the table rejects every
// city.
bool passes(const City& city, const kits::Placemark& placemark, const StateNames& stateNames) {
    if (!placemark.locality && !placemark.administrativeArea) {
        return false;
    }
    if (placemark.locality && !contains(city.cityDisplayName, *placemark.locality)) {
        return false;
    }
    if (placemark.administrativeArea) {
        const auto state = stateNames.find(*placemark.administrativeArea);
        return state != stateNames.end() && contains(city.stateDisplayName, state->second);
    }
    return true;
}

// Takes in one geocoder reply. A reply that fails, has no location or cannot be measured leaves
// the search as it was, so the other candidates still compete.
void nearestCity(NearestCitySearch& search, const City& candidate, const std::string& geocodedText,
                 const platform::Result<std::vector<kits::Placemark>>& found,
                 const kits::LocationManager& locationManager) {
    if (!found) {
        platform::consoleLine("error: " + found.error().message());
        return;
    }
    const std::vector<kits::Placemark>& placemarks = found.value();
    if (placemarks.empty() || !placemarks.front().location) {
        return;
    }
    platform::consoleLine("address " + geocodedText);
    const auto device = locationManager.location();
    if (!device) {
        return;
    }
    const double distance = kits::geodesicDistance(*device, *placemarks.front().location);
    // A NaN taken as the first minimum would win for good, since no later distance compares as
    // less than it.
    if (std::isnan(distance)) {
        return;
    }
    if (search.firstReply || distance < search.minimumDistance) {
        search.firstReply = false;
        search.minimumDistance = distance;
        search.chosen = candidate.urlInputName;
    }
}

} // namespace

void geocodeCities(const std::vector<City>& candidates,
                   const std::shared_ptr<kits::LocationManager>& locationManager,
                   std::function<void(std::string)> completion) {
    auto search = std::make_shared<NearestCitySearch>();
    platform::DispatchGroup group;
    for (const auto& candidate : candidates) {
        // Each enter is paired with one leave in the reply, which runs for failures too; a missed
        // leave would keep the completion from ever running.
        group.enter();
        const auto text = candidate.cityDisplayName + ", " + candidate.stateDisplayName + ", USA";
        std::make_shared<kits::Geocoder>()->geocodeAddressString(
            text, [search, group, candidate, text,
                   locationManager](platform::Result<std::vector<kits::Placemark>> found) mutable {
                nearestCity(*search, candidate, text, found, *locationManager);
                group.leave();
            });
    }
    group.notify([search, completion = std::move(completion)] { completion(search->chosen); });
}

void matchCityToPlacemark(const kits::Placemark& placemark, const std::vector<City>& cities,
                          const StateNames& stateNames,
                          const std::shared_ptr<kits::LocationManager>& locationManager,
                          CityHandOver handOver) {
    std::vector<City> candidates;
    for (const auto& city : cities) {
        if (passes(city, placemark, stateNames)) {
            candidates.push_back(city);
        }
    }
    // A single full match is taken without geocoding. A single city from the looser search below
    // is not: it still goes through geocodeCities and gives nothing if it cannot be measured.
    if (candidates.size() == 1) {
        handOver(candidates.front().urlInputName);
        return;
    }
    // Drops the state condition when no city met both. If "Springfield" matches no city in the
    // placemark's state, the listed Springfields of other states become candidates.
    if (candidates.empty() && placemark.locality) {
        for (const auto& city : cities) {
            if (contains(city.cityDisplayName, *placemark.locality)) {
                candidates.push_back(city);
            }
        }
    }
    if (candidates.empty()) {
        handOver(std::nullopt);
        return;
    }
    geocodeCities(candidates, locationManager, [handOver = std::move(handOver)](std::string chosen) {
        // Empty text means that no candidate could be measured, and becomes an empty optional.
        handOver(chosen.empty() ? std::nullopt : std::optional(std::move(chosen)));
    });
}

void locateListedCity(const std::shared_ptr<kits::LocationManager>& locationManager,
                      const std::vector<City>& cities, const StateNames& stateNames, CityHandOver handOver) {
    const auto device = locationManager->location();
    if (!device) {
        handOver(std::nullopt);
        return;
    }
    std::make_shared<kits::Geocoder>()->reverseGeocodeLocation(
        *device, [locationManager, cities, stateNames,
                  handOver = std::move(handOver)](platform::Result<std::vector<kits::Placemark>> found) {
            if (!found) {
                platform::consoleLine("error: " + found.error().message());
            }
            if (!found || found->empty() || !found->front().addressDictionary) {
                handOver(std::nullopt);
                return;
            }
            matchCityToPlacemark(found->front(), cities, stateNames, locationManager, handOver);
        });
}

} // namespace harrowmere::GetCraigData
