#pragma once

#include "platform/core/JsonAccess.h"
#include "platform/core/Url.h"
#include "platform/kits/LocationManager.h"

#include <optional>
#include <string>
#include <vector>

namespace harrowmere {

// One place of a places file or of a screen's "childItems": a JSON object kept as it came.
using Place = platform::Json;
using PlaceList = std::vector<Place>;

inline constexpr double metresPerMile = 1609.344;

// A number written in POSIX notation and nothing else: digits, a point, a sign, an exponent.
std::optional<double> posixNumber(std::string_view text);

// A place's coordinates as the near-me list reads them: both texts that hold one number each
// (POSIX notation, nothing else in the text), or both JSON numbers, within the ranges of
// latitude and longitude; nothing otherwise.
std::optional<platform::kits::Location> nearMeCoordinates(const Place& place);

// Miles from the manager's last known location to the place; nothing without either.
std::optional<double> milesToPlace(const Place& place, const platform::kits::LocationManager& manager);

// What one page call gives back; the caller keeps it and hands it in again.
struct NearMePage {
    PlaceList places;
    bool didEndReached = false;
    int lowerBound = 0;
    int upperBound = 50;
};

// The near-me list's reading of places: read, parse, page within a radius, nearest first.
// Keeps no state; callable from any thread.
class VelkNearMeHelper {
public:
    static constexpr int windowWidth = 50;

    // The whole resource; nothing, with a console line, when it cannot be read.
    static std::optional<std::string> getJSONTextData(const platform::Url& jsonDataTextURL);
    // A list only when the root is an array of objects.
    static std::optional<PlaceList> getPlacesArray(const std::string& data);
    // Scans windows of 50 places from `page`'s window, appending the places within the radius
    // (and of the category when one is given) until the list holds more than `targetCount` or
    // the places run out, then sorts the list nearest first.
    static NearMePage getPlacesNearMe(const PlaceList& allPlaces, NearMePage page,
                                      std::optional<double> searchRadius,
                                      const std::optional<std::string>& category,
                                      const platform::kits::LocationManager* locationManager,
                                      int targetCount);
    // Strictly nearer to the device.
    static bool isCloser(const Place& first, const Place& second,
                         const platform::kits::LocationManager& manager);
};

} // namespace harrowmere
