#pragma once

#include "classifieds/ListingLists.h"
#include "platform/kits/Geocoder.h"
#include "platform/kits/LocationManager.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace harrowmere::GetCraigData {

// Hears once which city's label the location gave; nothing when no listed city could be chosen.
using CityHandOver = std::function<void(std::optional<std::string> urlInputName)>;

// The listed city of the device's place: the one city whose name holds the placemark's
// locality and whose state is the placemark's area; among several, the nearest to the
// device; with none, the nearest of those whose name holds the locality. Hands its label over
// at once or once geocoding is done, and nothing over when none is found.
void matchCityToPlacemark(const platform::kits::Placemark& placemark, const std::vector<City>& cities,
                          const StateNames& stateNames,
                          const std::shared_ptr<platform::kits::LocationManager>& locationManager,
                          CityHandOver handOver);

// The listed city where the device is: its location reverse-geocoded, then matched as above.
// Hands nothing over when there is no location, the geocoder fails (printed as "error: " and
// its description) or its place has no address.
void locateListedCity(const std::shared_ptr<platform::kits::LocationManager>& locationManager,
                      const std::vector<City>& cities, const StateNames& stateNames, CityHandOver handOver);

// Geocodes every candidate at once and calls the completion once, on the main queue, with
// the label of the one nearest to the location manager's current location: of equal
// distances the earlier reply wins; empty text when none could be measured.
void geocodeCities(const std::vector<City>& candidates,
                   const std::shared_ptr<platform::kits::LocationManager>& locationManager,
                   std::function<void(std::string)> completion);

} // namespace harrowmere::GetCraigData
