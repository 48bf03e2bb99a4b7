#pragma once

#include "platform/core/Result.h"

#include <string>
#include <string_view>

namespace platform::kits {

// One raster tile of the Web Mercator world: at zoom z the world is 2^z tiles across and down,
// x from the west, y from the north.
struct TileAddress {
    int zoom = 0;
    int x = 0;
    int y = 0;

    bool operator==(const TileAddress&) const = default;
};

// The address of a tile service, as map services write it: "{z}", "{x}" and "{y}" stand for
// the tile, an optional "{s}" for one of the subdomains a, b and c. Tiles are 256 pixels a side,
// unless the template names a 512-pixel service ("@2x" in the address, or a path segment
// "512"), whose tiles are used as they come.
class TileTemplate {
public:
    // An Error says what is wrong: no "{z}", "{x}" or "{y}", or not an http(s) address.
    static Result<TileTemplate> parse(std::string_view text);

    std::string urlFor(const TileAddress& tile) const;
    // The service's host, which console lines name instead of a tile's address.
    const std::string& host() const { return host_; }
    int tilePixels() const { return tilePixels_; }

private:
    TileTemplate(std::string text, std::string host, int tilePixels)
        : text_(std::move(text)), host_(std::move(host)), tilePixels_(tilePixels) {}

    std::string text_;
    std::string host_;
    int tilePixels_;
};

} // namespace platform::kits
