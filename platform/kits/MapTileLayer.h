#pragma once

#include "platform/core/Result.h"
#include "platform/graphics/Canvas.h"
#include "platform/kits/MapCamera.h"
#include "platform/kits/TileMemoryCache.h"
#include "platform/kits/TileTemplate.h"
#include "platform/net/HttpClient.h"

#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>

namespace platform::kits {

// A tile's bytes checked and decoded: a picture over maximumTilePixels a side is refused from
// its header, before decoding. Safe on any thread.
Result<DecodedTile> decodeTile(const std::string& body);

// The raster tiles of one map: which tiles its camera shows, fetching them through the shared
// HTTP client and URL cache into the shared memory cache, and drawing them. A tile that is not
// there yet is drawn from a tile of a nearby zoom that is; one that is missing or failed is not
// drawn at all, so the ground below it shows. Main thread only. Made with std::make_shared.
class MapTileLayer : public std::enable_shared_from_this<MapTileLayer> {
public:
    static constexpr std::size_t maximumRequests = 4;
    static constexpr int maximumTilePixels = 1024;
    static constexpr int maximumTileZoom = 22;
    static constexpr double requestTimeoutSeconds = 15;
    // However slowly the service trickles a tile, it is given up after this.
    static constexpr double requestDeadlineSeconds = 30;

    // `tileArrived` runs whenever a tile comes that changes what the map shows.
    explicit MapTileLayer(std::function<void()> tileArrived);
    ~MapTileLayer();
    MapTileLayer(const MapTileLayer&) = delete;
    MapTileLayer& operator=(const MapTileLayer&) = delete;

    // The map's type decides the service; a change forgets what failed with the last one.
    void setMapType(MapType type);
    bool hasService() const { return service_.has_value(); }
    // What the map shows now: asks for its tiles and those one ring around, nearest first, at
    // most maximumRequests at a time; tiles no longer wanted are not asked for.
    void update(const CameraPosition& camera, graphics::Size viewSize, double screenScale);
    void draw(graphics::Canvas& canvas, const CameraPosition& camera, graphics::Size viewSize) const;

    // Tiles being read, asked for or decoded.
    std::size_t requestsUnderWay() const { return inProgress_.size(); }

private:
    struct VisibleTile {
        TileAddress address; // x as drawn, which may lie beyond the world's edge
        std::string url;
    };

    int tileZoom(float cameraZoom) const;
    std::vector<VisibleTile> tilesAround(const CameraPosition& camera, graphics::Size viewSize, int zoom,
                                         int ring) const;
    std::string urlFor(TileAddress drawn) const;
    void pump();
    void start(const std::string& url);
    void readFromCache(const std::string& url, std::optional<Result<DecodedTile>> cached);
    void answered(const std::string& url, net::HttpResult<std::string> result);
    void decoded(const std::string& url, Result<DecodedTile> tile);
    void fail(const std::string& url, const std::string& reason);
    void finish(const std::string& url);

    std::function<void()> tileArrived_;
    std::optional<TileTemplate> service_;
    double screenScale_ = 1;
    std::deque<std::string> queue_;
    std::set<std::string> inProgress_;
    std::map<std::string, net::RequestHandle> handles_;
    std::set<std::string> failed_;
    std::set<std::string> reported_;
};

} // namespace platform::kits
