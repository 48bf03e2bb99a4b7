#include "platform/kits/TileMemoryCache.h"

#include "platform/core/ProcessState.h"

namespace platform::kits {
namespace {

std::size_t bytesOf(const DecodedTile& tile) {
    return tile.image.premultipliedPixels().size() * sizeof(std::uint32_t);
}

} // namespace

TileMemoryCache& TileMemoryCache::shared() {
    return ProcessState::current().member<TileMemoryCache>([] { return new TileMemoryCache; });
}

const DecodedTile* TileMemoryCache::find(std::string_view url) {
    const auto found = byUrl_.find(url);
    if (found == byUrl_.end()) {
        return nullptr;
    }
    recent_.splice(recent_.begin(), recent_, found->second);
    return &found->second->tile;
}

void TileMemoryCache::store(const std::string& url, DecodedTile tile) {
    if (const auto found = byUrl_.find(url); found != byUrl_.end()) {
        usage_ -= bytesOf(found->second->tile);
        recent_.erase(found->second);
        byUrl_.erase(found);
    }
    usage_ += bytesOf(tile);
    recent_.push_front({url, std::move(tile)});
    // The key views the entry's own text, which a list node keeps in place.
    byUrl_.emplace(recent_.front().url, recent_.begin());
    evictBeyondCapacity();
}

void TileMemoryCache::setCapacityBytes(std::size_t bytes) {
    capacity_ = bytes;
    evictBeyondCapacity();
}

void TileMemoryCache::removeAll() {
    byUrl_.clear();
    recent_.clear();
    usage_ = 0;
}

void TileMemoryCache::evictBeyondCapacity() {
    // The tile just stored stays, however large, so that what is drawn now is there.
    while (usage_ > capacity_ && recent_.size() > 1) {
        const auto& oldest = recent_.back();
        usage_ -= bytesOf(oldest.tile);
        byUrl_.erase(oldest.url);
        recent_.pop_back();
    }
}

} // namespace platform::kits
