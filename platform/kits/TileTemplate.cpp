#include "platform/kits/TileTemplate.h"

#include "platform/core/Ascii.h"
#include "platform/core/Url.h"

#include <array>

namespace platform::kits {
namespace {

constexpr std::array<std::string_view, 3> subdomains{"a", "b", "c"};

void replaceAll(std::string& text, std::string_view placeholder, std::string_view value) {
    for (auto at = text.find(placeholder); at != std::string::npos;
         at = text.find(placeholder, at + value.size())) {
        text.replace(at, placeholder.size(), value);
    }
}

bool namesLargeTiles(std::string_view text) {
    return text.find("@2x") != std::string_view::npos || text.find("/512/") != std::string_view::npos;
}

} // namespace

Result<TileTemplate> TileTemplate::parse(std::string_view text) {
    for (const std::string_view placeholder : {"{z}", "{x}", "{y}"}) {
        if (text.find(placeholder) == std::string_view::npos) {
            return Error{"the tile service's address has no " + std::string(placeholder)};
        }
    }
    // Read with a tile put in, since the braces themselves are not URL characters.
    std::string sample(text);
    replaceAll(sample, "{z}", "0");
    replaceAll(sample, "{x}", "0");
    replaceAll(sample, "{y}", "0");
    replaceAll(sample, "{s}", subdomains.front());
    const auto url = Url::fromString(sample);
    const auto scheme = url ? url->scheme() : std::nullopt;
    const auto host = url ? url->host() : std::nullopt;
    if (!scheme || !host ||
        (!equalsIgnoringAsciiCase(*scheme, "http") && !equalsIgnoringAsciiCase(*scheme, "https"))) {
        return Error{"the tile service's address is not an http or https address"};
    }
    return TileTemplate(std::string(text), *host, namesLargeTiles(text) ? 512 : 256);
}

std::string TileTemplate::urlFor(const TileAddress& tile) const {
    std::string url = text_;
    replaceAll(url, "{z}", std::to_string(tile.zoom));
    replaceAll(url, "{x}", std::to_string(tile.x));
    replaceAll(url, "{y}", std::to_string(tile.y));
    replaceAll(url, "{s}", subdomains[static_cast<std::size_t>(tile.x + tile.y) % subdomains.size()]);
    return url;
}

} // namespace platform::kits
