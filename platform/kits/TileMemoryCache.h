#pragma once

#include "platform/graphics/Image.h"

#include <cstddef>
#include <list>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

namespace platform::kits {

// A decoded tile and a digest of the bytes it came from, so that an answer that brings the same
// bytes again is not decoded again.
struct DecodedTile {
    graphics::Image image;
    std::size_t bodyDigest = 0;
};

// Decoded tiles of every map, by address, up to a bound on their pixels' bytes: the least
// recently drawn go first. Main thread only.
class TileMemoryCache {
public:
    static constexpr std::size_t defaultCapacityBytes = 64 * 1024 * 1024;

    static TileMemoryCache& shared();

    // Marks the tile as just used.
    const DecodedTile* find(std::string_view url);
    void store(const std::string& url, DecodedTile tile);
    std::size_t usageBytes() const { return usage_; }
    void setCapacityBytes(std::size_t bytes);
    void removeAll();

private:
    TileMemoryCache() = default;
    void evictBeyondCapacity();

    struct Entry {
        std::string url;
        DecodedTile tile;
    };
    std::list<Entry> recent_;
    std::unordered_map<std::string_view, std::list<Entry>::iterator> byUrl_;
    std::size_t usage_ = 0;
    std::size_t capacity_ = defaultCapacityBytes;
};

} // namespace platform::kits
