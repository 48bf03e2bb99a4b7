/*
 * Turns JSON text into a list of places and those places into map markers. The text is parsed and
 * checked for shape first; each place then has its two degrees read, and only a place with both
 * becomes a marker. The marker is handed back at once, while its icon is fetched, decoded on a
 * background queue and set later from the main thread. Unreadable input yields an empty optional,
 * a null marker or a shorter list.
 */
#include "places/VelkMapJSONSerialization.h"

#include "places/PlaceAddress.h"
#include "places/PlacesConsole.h"
#include "platform/core/BackgroundQueue.h"
#include "platform/core/ConsoleLog.h"
#include "platform/core/JsonParser.h"
#include "platform/core/LocaleNumber.h"
#include "platform/core/Numbers.h"
#include "platform/core/RunLoop.h"
#include "platform/graphics/ImageCodec.h"
#include "platform/net/HttpClient.h"

#include <cmath>
#include <span>

namespace harrowmere {
namespace {

// Fetches and decodes an image; the completion gets it, or nothing, on the main thread.
void downloadImage(const platform::Url& address,
                   std::function<void(std::optional<platform::graphics::Image>)> done) {
    platform::net::HttpClient::shared().requestData(
        platform::net::HttpRequest::get(address),
        [done = std::move(done)](platform::net::HttpResult<std::string> result) {
            if (!result) {
                done(std::nullopt);
                return;
            }
            // Decoding is kept off the main thread. The bytes move into the closure because the
            // span given to decodeImage only points at them and needs them alive until it returns.
            platform::BackgroundQueue::global().async([done, data = std::move(result.value())] {
                auto image = platform::graphics::decodeImage(
                    std::span(reinterpret_cast<const std::uint8_t*>(data.data()), data.size()));
                std::optional<platform::graphics::Image> decoded;
                if (image) {
                    decoded = std::move(image).value();
                }
                // A failed decode is posted as well, as an empty optional, so the caller hears of
                // either outcome.
                platform::RunLoop::main().post([done, decoded = std::move(decoded)] { done(decoded); });
            });
        });
}

} // namespace

std::optional<PlaceList> VelkMapJSONSerialization::getJSONArray(const std::string& data) {
    const auto root = platform::parseJson(data);
    if (!root) {
        placesErrorLine("VelkMapJSONSerialization Error function: '", "getJSONArray(fromData:)",
                        "'. JSON Data was not parsed properly");
        return std::nullopt;
    }
    if (!platform::isArrayOfObjects(*root)) {
        return std::nullopt;
    }
    return root->get<PlaceList>();
}

std::optional<double> VelkMapJSONSerialization::serializeDegreeValue(const platform::Json* value) {
    if (value != nullptr) {
        if (const auto number = platform::jsonNumber(*value)) {
            return number;
        }
        if (const auto text = platform::jsonText(*value)) {
            // Text may parse to an infinity or NaN, which could not place a marker, so only finite
            // results pass; the rest falls through to the console line below.
            if (const auto number = platform::localeNumber(*text); number && std::isfinite(*number)) {
                return number;
            }
        }
    }
    platform::logErrorAtLine("VelkMapJSONSerialization", "serializeDegreeValue(forDictionayValue:)", __LINE__,
                             " Couldn't serialize degree: '" + (value ? value->dump() : std::string("nil")) +
                                 "'");
    return std::nullopt;
}

// Both degrees are read before either is tested, so a place lacking both prints two console lines.
std::optional<platform::kits::Coordinate> mapCoordinates(const Place& place) {
    const auto latitude =
        VelkMapJSONSerialization::serializeDegreeValue(platform::jsonMember(place, "latitude"));
    const auto longitude =
        VelkMapJSONSerialization::serializeDegreeValue(platform::jsonMember(place, "longitude"));
    if (!latitude || !longitude) {
        return std::nullopt;
    }
    return platform::kits::Coordinate{*latitude, *longitude};
}

std::string coordinateKey(const platform::kits::Coordinate& coordinate) {
    return platform::numberText(coordinate.latitude) + platform::numberText(coordinate.longitude);
}

std::shared_ptr<platform::kits::MapMarker> VelkMapJSONSerialization::makeMarker(const Place& place) {
    const auto position = mapCoordinates(place);
    if (!position) {
        // Put at 0, 0 it would mark a spot in the ocean that the author never meant.
        return nullptr;
    }
    auto marker = std::make_shared<platform::kits::MapMarker>();
    marker->title = platform::jsonText(place, "name").value_or("Placeholder Name");
    if (const auto* screenItemID = platform::jsonMember(place, "screenItemID")) {
        // Stored as a platform::Json, the exact type displayInfo casts the user data back to; a
        // plain string stored here would make its More Info button vanish.
        marker->userData = *screenItemID;
    }
    marker->position = *position;
    const auto iconText = platform::jsonText(place, "markerImageURL");
    if (const auto icon = iconText ? configuredAddress(*iconText) : std::nullopt) {
        // The download holds the marker weakly, so one dropped meanwhile stays dropped and the
        // late image is discarded.
        downloadImage(*icon, [weak = std::weak_ptr(marker)](std::optional<platform::graphics::Image> image) {
            if (const auto shown = weak.lock()) {
                shown->icon = std::move(image);
            }
        });
    }
    return marker;
}

// Places without readable coordinates are left out, so the result can be shorter than the input
// and its indexes need not match.
std::vector<std::shared_ptr<platform::kits::MapMarker>>
VelkMapJSONSerialization::makeMarkers(const PlaceList& places) {
    std::vector<std::shared_ptr<platform::kits::MapMarker>> markers;
    for (const auto& place : places) {
        if (auto marker = makeMarker(place)) {
            markers.push_back(std::move(marker));
        }
    }
    return markers;
}

} // namespace harrowmere
