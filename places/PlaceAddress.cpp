/*
 * Turns configured text into addresses, decides where a places file may be read from and builds
 * the link for directions. The reading check goes by scheme first, so http and https pass without
 * touching the file system; another address must name a regular file under the bundle's resource
 * directory.
 */
#include "places/PlaceAddress.h"

#include "platform/core/Bundle.h"
#include "platform/core/ConsoleLog.h"
#include "platform/core/Numbers.h"
#include "platform/core/PercentEncoding.h"

#include <filesystem>

namespace harrowmere {
namespace {

// Both paths are made canonical before they are compared, so ".." parts and symbolic links are
// resolved first, and a link in the bundle that leads out of it is judged by its target.
bool isInsideBundle(const std::filesystem::path& file) {
    std::error_code error;
    const auto bundle = std::filesystem::weakly_canonical(platform::Bundle::main().resourcePath(), error);
    const auto resolved = std::filesystem::weakly_canonical(file, error);
    if (error) {
        return false;
    }
    // The comparison goes by path component, not by character: the bundle path must be used up
    // completely, so "/app/res" contains "/app/res/a.json" but not "/app/res2/a.json".
    const auto [bundleEnd, fileAt] =
        std::mismatch(bundle.begin(), bundle.end(), resolved.begin(), resolved.end());
    return bundleEnd == bundle.end() && std::filesystem::is_regular_file(resolved, error);
}

} // namespace

std::optional<platform::Url> configuredAddress(std::string_view text) {
    const auto encoded =
        platform::addingPercentEncodingKeepingEscapes(text, platform::AllowedCharacters::urlQueryAllowed());
    return encoded ? platform::Url::fromString(*encoded) : std::nullopt;
}

bool isReadablePlacesAddress(const platform::Url& address, std::string_view reader) {
    const auto scheme = address.scheme();
    if (scheme && (*scheme == "http" || *scheme == "https")) {
        return true;
    }
    if (const auto file = address.filePath(); file && isInsideBundle(*file)) {
        return true;
    }
    platform::consoleLine(std::string(reader) +
                          ": places are read over http(s) or from the bundle, not from " +
                          address.absoluteString());
    return false;
}

std::string directionsAddress(const platform::kits::Coordinate& from, const platform::kits::Coordinate& to) {
    return platform::Settings::shared().value(directionsServiceSetting) +
           "/?saddr=" + platform::numberText(from.latitude) + "," + platform::numberText(from.longitude) +
           "&daddr=" + platform::numberText(to.latitude) + "," + platform::numberText(to.longitude);
}

} // namespace harrowmere
