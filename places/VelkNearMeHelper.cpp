/*
 * Finds the places near the device and gives them out page by page, nearest first. A place counts
 * only when its coordinates are written plainly and lie on the globe, and when the device has a
 * position to measure from. The paging walks the full list window by window, keeps what fits the
 * radius and category, and sorts what it has gathered by distances measured afresh from the
 * location manager. The reading and parsing steps that supply the list report failure with an
 * empty optional.
 */
#include "places/VelkNearMeHelper.h"

#include "places/PlaceAddress.h"
#include "places/PlacesConsole.h"
#include "platform/core/Ascii.h"
#include "platform/core/JsonParser.h"
#include "platform/core/Numbers.h"
#include "platform/kits/GeodesicDistance.h"
#include "platform/net/WholeResource.h"

#include <algorithm>
#include <cctype>
#include <cmath>

namespace harrowmere {
namespace {

constexpr std::string_view helperName = "VelkNearMeHelper";

} // namespace

// The character check comes before parsing so that words such as nan, hexadecimal notation and a
// decimal comma are refused: 51.5 passes it and 51,5 does not.
std::optional<double> posixNumber(std::string_view text) {
    const bool plain = std::ranges::all_of(text, [](char c) {
        return platform::isAsciiDigit(c) || c == '.' || c == '-' || c == '+' || c == 'e' || c == 'E';
    });
    return plain ? platform::decimalNumber(text) : std::nullopt;
}

namespace {

// Both texts that hold one number each, or both JSON numbers.
std::optional<platform::kits::Location> writtenCoordinates(const Place& place) {
    const auto latitudeText = platform::jsonText(place, "latitude");
    // The latitude decides which form is expected: once it is text, a longitude written as a JSON
    // number is refused.
    if (latitudeText) {
        const auto longitudeText = platform::jsonText(place, "longitude");
        const auto latitude = posixNumber(*latitudeText);
        const auto longitude = longitudeText ? posixNumber(*longitudeText) : std::nullopt;
        if (!latitude || !longitude) {
            return std::nullopt;
        }
        return platform::kits::Location{*latitude, *longitude, 0};
    }
    const auto latitude = platform::jsonNumber(place, "latitude");
    const auto longitude = platform::jsonNumber(place, "longitude");
    if (!latitude || !longitude) {
        return std::nullopt;
    }
    return platform::kits::Location{*latitude, *longitude, 0};
}

} // namespace

std::optional<platform::kits::Location> nearMeCoordinates(const Place& place) {
    auto coordinates = writtenCoordinates(place);
    // A point off the globe has no distance and no way there.
    if (coordinates && !platform::kits::isValidCoordinate(*coordinates)) {
        return std::nullopt;
    }
    return coordinates;
}

std::optional<double> milesToPlace(const Place& place, const platform::kits::LocationManager& manager) {
    const auto coordinates = nearMeCoordinates(place);
    const auto device = manager.location();
    if (!coordinates || !device) {
        return std::nullopt;
    }
    const double metres = platform::kits::geodesicDistance(*device, *coordinates);
    // A device fix off the globe measures nothing either.
    if (std::isnan(metres)) {
        return std::nullopt;
    }
    return metres / metresPerMile;
}

std::optional<std::string> VelkNearMeHelper::getJSONTextData(const platform::Url& jsonDataTextURL) {
    if (isReadablePlacesAddress(jsonDataTextURL, helperName)) {
        if (auto data = platform::net::readWholeResource(jsonDataTextURL); data) {
            return std::move(data).value();
        }
    }
    placesErrorLine("VelkNearMeHelper Error: function: '", "getJSONTextData(jsonDataTextURL:)",
                    "'. We had trouble parsing the text data at the URL");
    return std::nullopt;
}

std::optional<PlaceList> VelkNearMeHelper::getPlacesArray(const std::string& data) {
    const auto root = platform::parseJson(data);
    if (!root || !platform::isArrayOfObjects(*root)) {
        return std::nullopt;
    }
    return root->get<PlaceList>();
}

NearMePage VelkNearMeHelper::getPlacesNearMe(const PlaceList& allPlaces, NearMePage page,
                                             std::optional<double> searchRadius,
                                             const std::optional<std::string>& category,
                                             const platform::kits::LocationManager* locationManager,
                                             int targetCount) {
    if (locationManager == nullptr) {
        page.didEndReached = true;
        return page;
    }
    const std::size_t countBefore = page.places.size();
    // With a windowWidth of 10, 25 places and bounds 0 and 10, the windows start at 0, 10 and 20;
    // index 25 then ends the scan, after places 20 to 24 were looked at.
    while (true) {
        bool ranOut = false;
        for (int index = page.lowerBound; index < page.upperBound; ++index) {
            if (index < 0 || static_cast<std::size_t>(index) >= allPlaces.size()) {
                ranOut = true;
                break;
            }
            const Place& place = allPlaces[static_cast<std::size_t>(index)];
            const auto miles = milesToPlace(place, *locationManager);
            // Without a radius or a device position no place qualifies and the scan runs to the
            // end of the list. A distance equal to the radius still counts.
            if (!miles || !searchRadius || *miles > *searchRadius) {
                continue;
            }
            // Here a place without a category fails any category filter.
            if (category && platform::jsonText(place, "category") != category) {
                continue;
            }
            page.places.push_back(place);
        }
        if (ranOut) {
            page.didEndReached = true;
            break;
        }
        page.lowerBound += windowWidth;
        page.upperBound += windowWidth;
        // The count includes places from earlier pages and must exceed targetCount: a target of 10
        // ends the scan at 11 or more, tested only after a whole window.
        if (static_cast<int>(page.places.size()) > targetCount) {
            page.didEndReached = false;
            break;
        }
    }
    // The whole page is sorted again, as a new place can be nearer than the earlier ones; with
    // nothing added the order stands.
    if (page.places.size() > countBefore) {
        std::ranges::sort(page.places, [locationManager](const Place& first, const Place& second) {
            return isCloser(first, second, *locationManager);
        });
    }
    return page;
}

bool VelkNearMeHelper::isCloser(const Place& first, const Place& second,
                                const platform::kits::LocationManager& manager) {
    // Places without a distance go last, so that the order stays strict.
    const auto firstMiles = milesToPlace(first, manager);
    const auto secondMiles = milesToPlace(second, manager);
    // 1.2 miles against none gives true, none against 1.2 gives false, and none against none gives
    // false both ways, so the sort treats two such places as equal.
    if (!firstMiles) {
        return false;
    }
    return !secondMiles || *firstMiles < *secondMiles;
}

} // namespace harrowmere
