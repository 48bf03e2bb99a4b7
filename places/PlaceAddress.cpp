#include "places/PlaceAddress.h"

#include "platform/core/Bundle.h"
#include "platform/core/ConsoleLog.h"
#include "platform/core/Numbers.h"
#include "platform/core/PercentEncoding.h"

#include <cctype>
#include <filesystem>

namespace harrowmere {
namespace {

bool isEscape(std::string_view text, std::size_t at) {
    return at + 2 < text.size() && text[at] == '%' &&
           std::isxdigit(static_cast<unsigned char>(text[at + 1])) &&
           std::isxdigit(static_cast<unsigned char>(text[at + 2]));
}

bool isInsideBundle(const std::filesystem::path& file) {
    std::error_code error;
    const auto bundle = std::filesystem::weakly_canonical(platform::Bundle::main().resourcePath(), error);
    const auto resolved = std::filesystem::weakly_canonical(file, error);
    if (error) {
        return false;
    }
    const auto [bundleEnd, fileAt] =
        std::mismatch(bundle.begin(), bundle.end(), resolved.begin(), resolved.end());
    return bundleEnd == bundle.end() && std::filesystem::is_regular_file(resolved, error);
}

} // namespace

std::optional<platform::Url> configuredAddress(std::string_view text) {
    std::string encoded;
    for (std::size_t at = 0; at < text.size();) {
        if (isEscape(text, at)) {
            encoded.append(text.substr(at, 3));
            at += 3;
            continue;
        }
        const std::size_t next = text.find('%', at + 1);
        const auto run = text.substr(at, next == std::string_view::npos ? text.npos : next - at);
        const auto piece =
            platform::addingPercentEncoding(run, platform::AllowedCharacters::urlQueryAllowed());
        if (!piece) {
            return std::nullopt;
        }
        encoded += *piece;
        at += run.size();
    }
    return platform::Url::fromString(encoded);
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
