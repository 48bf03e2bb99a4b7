#include "platform/kits/MapTileLayer.h"

#include "platform/core/BackgroundQueue.h"
#include "platform/core/ConsoleLog.h"
#include "platform/core/RunLoop.h"
#include "platform/graphics/ImageCodec.h"
#include "platform/kits/TileServices.h"
#include "platform/net/UrlCache.h"
#include "platform/net/UserAgent.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <span>

namespace platform::kits {
namespace {

using graphics::Point;
using graphics::Rect;
using graphics::Size;

// Beyond this many tiles a side the view is treated as showing no more of the world: a huge
// view at zoom 0 would otherwise ask for the same few tiles a thousand times over.
constexpr int maximumTilesAcross = 64;
// How many zooms up a tile that has not come yet may be drawn from.
constexpr int fallbackZooms = 4;

std::size_t digestOf(const std::string& body) {
    return std::hash<std::string>{}(body);
}

int floorDivide(int value, int divisor) {
    return value >= 0 ? value / divisor : -((-value + divisor - 1) / divisor);
}

// Where the world point lies in the camera's frame: points from the view's centre before the
// bearing turns it.
Point unturned(Point world, Point centre, double scale) {
    return {(world.x - centre.x) * scale, (world.y - centre.y) * scale};
}

double radians(double degrees) {
    return degrees * std::numbers::pi / 180;
}

} // namespace

Result<DecodedTile> decodeTile(const std::string& body) {
    const std::span bytes(reinterpret_cast<const std::uint8_t*>(body.data()), body.size());
    const auto size = graphics::readImageDimensions(bytes);
    if (!size) {
        return Error{"a tile is not a picture (" + size.error().message() + ")"};
    }
    if (size->width > MapTileLayer::maximumTilePixels || size->height > MapTileLayer::maximumTilePixels) {
        return Error{"a tile of " + std::to_string(size->width) + "×" + std::to_string(size->height) +
                     " pixels is refused: tiles are at most " +
                     std::to_string(MapTileLayer::maximumTilePixels) + " pixels a side"};
    }
    auto image = graphics::decodeImage(bytes);
    if (!image) {
        return Error{"a tile does not decode (" + image.error().message() + ")"};
    }
    return DecodedTile{std::move(*image), digestOf(body)};
}

MapTileLayer::MapTileLayer(std::function<void()> tileArrived) : tileArrived_(std::move(tileArrived)) {}

MapTileLayer::~MapTileLayer() {
    for (const auto& [url, handle] : handles_) {
        handle.cancel();
    }
}

void MapTileLayer::setMapType(MapType type) {
    const auto service = TileServices::templateFor(type);
    if (service && !*service) {
        consoleLine("MapView: no map tiles: " + service->error().message());
    }
    service_.reset();
    if (service && *service) {
        service_ = service->value();
    }
    queue_.clear();
    failed_.clear();
}

int MapTileLayer::tileZoom(float cameraZoom) const {
    // As many tile pixels as screen pixels: at scale 2 a 256-pixel tile covers 128 points.
    const double density = screenScale_ * MapProjection::worldSide / service_->tilePixels();
    const double zoom = std::round(static_cast<double>(cameraZoom) + std::log2(density));
    return static_cast<int>(std::clamp(zoom, 0.0, static_cast<double>(maximumTileZoom)));
}

std::string MapTileLayer::urlFor(TileAddress drawn) const {
    const int across = 1 << drawn.zoom;
    drawn.x = ((drawn.x % across) + across) % across;
    return service_->urlFor(drawn);
}

std::vector<MapTileLayer::VisibleTile> MapTileLayer::tilesAround(const CameraPosition& camera, Size viewSize,
                                                                 int zoom, int ring) const {
    const double scale = MapProjection::worldSide * std::exp2(static_cast<double>(camera.zoom));
    const Point centre = MapProjection::worldPosition(camera.target);
    const double turn = radians(camera.bearing);
    const int across = 1 << zoom;
    double left = INFINITY, right = -INFINITY, top = INFINITY, bottom = -INFINITY;
    for (const Point corner : {Point{0, 0}, Point{viewSize.width, 0}, Point{0, viewSize.height},
                               Point{viewSize.width, viewSize.height}}) {
        const double px = corner.x - viewSize.width / 2;
        const double py = corner.y - viewSize.height / 2;
        const double x = centre.x + (px * std::cos(turn) - py * std::sin(turn)) / scale;
        const double y = centre.y + (px * std::sin(turn) + py * std::cos(turn)) / scale;
        left = std::min(left, x);
        right = std::max(right, x);
        top = std::min(top, y);
        bottom = std::max(bottom, y);
    }
    const auto first = [across](double world) { return static_cast<int>(std::floor(world * across)); };
    const int x0 = first(left) - ring;
    const int x1 = std::min(first(right) + ring, x0 + maximumTilesAcross);
    const int y0 = std::max(0, first(top) - ring);
    const int y1 = std::min({across - 1, first(bottom) + ring, y0 + maximumTilesAcross});
    std::vector<VisibleTile> tiles;
    for (int y = y0; y <= y1; ++y) {
        for (int x = x0; x <= x1; ++x) {
            tiles.push_back({{zoom, x, y}, urlFor({zoom, x, y})});
        }
    }
    // Nearest the centre first: those are asked for first.
    const Point middle{centre.x * across, centre.y * across};
    std::ranges::sort(tiles, {}, [middle](const VisibleTile& tile) {
        return std::hypot(tile.address.x + 0.5 - middle.x, tile.address.y + 0.5 - middle.y);
    });
    return tiles;
}

void MapTileLayer::update(const CameraPosition& camera, Size viewSize, double screenScale) {
    if (!service_ || viewSize.width <= 0 || viewSize.height <= 0) {
        return;
    }
    screenScale_ = screenScale > 0 ? screenScale : 1;
    queue_.clear();
    auto& memory = TileMemoryCache::shared();
    for (const auto& tile : tilesAround(camera, viewSize, tileZoom(camera.zoom), 1)) {
        if (!inProgress_.contains(tile.url) && !failed_.contains(tile.url) &&
            memory.find(tile.url) == nullptr && std::ranges::find(queue_, tile.url) == queue_.end()) {
            queue_.push_back(tile.url);
        }
    }
    pump();
}

void MapTileLayer::pump() {
    while (inProgress_.size() < maximumRequests && !queue_.empty()) {
        const std::string url = std::move(queue_.front());
        queue_.pop_front();
        start(url);
    }
}

void MapTileLayer::start(const std::string& url) {
    inProgress_.insert(url);
    // What the URL cache holds is drawn at once, whatever its age; the request that follows
    // answers from the cache while it is fresh and asks the service whether it changed after.
    BackgroundQueue::global().async([weak = weak_from_this(), url] {
        std::optional<Result<DecodedTile>> cached;
        if (auto stored = net::UrlCache::shared().cachedResponse(url);
            stored && stored->response.statusCode == 200) {
            cached = decodeTile(stored->body);
        }
        RunLoop::main().post([weak, url, cached = std::move(cached)]() mutable {
            if (const auto layer = weak.lock()) {
                layer->readFromCache(url, std::move(cached));
            }
        });
    });
}

void MapTileLayer::readFromCache(const std::string& url, std::optional<Result<DecodedTile>> cached) {
    if (cached && *cached) {
        TileMemoryCache::shared().store(url, std::move(cached->value()));
        tileArrived_();
    }
    auto request = net::HttpRequest::get(url);
    request.headers.set("User-Agent", std::string(net::programUserAgent));
    request.timeoutSeconds = requestTimeoutSeconds;
    request.deadlineSeconds = requestDeadlineSeconds;
    handles_[url] = net::HttpClient::shared().requestData(
        std::move(request), [weak = weak_from_this(), url](net::HttpResult<std::string> result) {
            if (const auto layer = weak.lock()) {
                layer->answered(url, std::move(result));
            }
        });
}

void MapTileLayer::answered(const std::string& url, net::HttpResult<std::string> result) {
    handles_.erase(url);
    const auto* held = TileMemoryCache::shared().find(url);
    if (!result) {
        held != nullptr ? finish(url)
                        : fail(url, "a tile could not be fetched (" + result.error().message() + ")");
        return;
    }
    if (!result.response() || !result.response()->hasSuccessStatus()) {
        const int status = result.response() ? result.response()->statusCode : 0;
        held != nullptr ? finish(url) : fail(url, "the service answered " + std::to_string(status));
        return;
    }
    if (held != nullptr && held->bodyDigest == digestOf(result.value())) {
        finish(url);
        return;
    }
    BackgroundQueue::global().async([weak = weak_from_this(), url, body = std::move(result.value())] {
        auto tile = decodeTile(body);
        RunLoop::main().post([weak, url, tile = std::move(tile)]() mutable {
            if (const auto layer = weak.lock()) {
                layer->decoded(url, std::move(tile));
            }
        });
    });
}

void MapTileLayer::decoded(const std::string& url, Result<DecodedTile> tile) {
    if (!tile) {
        fail(url, tile.error().message());
        return;
    }
    TileMemoryCache::shared().store(url, std::move(tile.value()));
    tileArrived_();
    finish(url);
}

void MapTileLayer::fail(const std::string& url, const std::string& reason) {
    failed_.insert(url);
    // The host only: a tile's address tells where the map looks.
    if (reported_.insert(reason).second && service_) {
        consoleLine("MapView: tiles from " + service_->host() + ": " + reason);
    }
    finish(url);
}

void MapTileLayer::finish(const std::string& url) {
    inProgress_.erase(url);
    pump();
}

void MapTileLayer::draw(graphics::Canvas& canvas, const CameraPosition& camera, Size viewSize) const {
    if (!service_) {
        return;
    }
    const double scale = MapProjection::worldSide * std::exp2(static_cast<double>(camera.zoom));
    const Point centre = MapProjection::worldPosition(camera.target);
    const bool upright = std::remainder(camera.bearing, 360.0) == 0;
    const double pixels = canvas.scale();
    // Upright tiles meet on whole pixels, so that each is put down pixel for pixel and no seam
    // shows between neighbours.
    const auto snap = [upright, pixels](double value) {
        return upright ? std::round(value * pixels) / pixels : value;
    };
    const auto rectOf = [&](TileAddress tile) {
        const double side = 1.0 / (1 << tile.zoom);
        const Point from = unturned({tile.x * side, tile.y * side}, centre, scale);
        const Point to = unturned({(tile.x + 1) * side, (tile.y + 1) * side}, centre, scale);
        const double left = snap(from.x + viewSize.width / 2) - viewSize.width / 2;
        const double top = snap(from.y + viewSize.height / 2) - viewSize.height / 2;
        return Rect{left, top, snap(to.x + viewSize.width / 2) - viewSize.width / 2 - left,
                    snap(to.y + viewSize.height / 2) - viewSize.height / 2 - top};
    };
    auto& memory = TileMemoryCache::shared();
    canvas.save();
    canvas.translate(viewSize.width / 2, viewSize.height / 2);
    canvas.rotate(-radians(camera.bearing));
    for (const auto& tile : tilesAround(camera, viewSize, tileZoom(camera.zoom), 0)) {
        const Rect place = rectOf(tile.address);
        if (const auto* found = memory.find(tile.url)) {
            canvas.drawImage(found->image, place);
            continue;
        }
        if (failed_.contains(tile.url)) {
            continue;
        }
        // Not there yet: a tile of a zoom above, scaled, or those of the zoom below.
        bool drawn = false;
        TileAddress above = tile.address;
        for (int up = 1; up <= fallbackZooms && above.zoom > 0 && !drawn; ++up) {
            above = {above.zoom - 1, floorDivide(above.x, 2), above.y / 2};
            if (const auto* found = memory.find(urlFor(above))) {
                canvas.save();
                canvas.clip(place);
                canvas.drawImage(found->image, rectOf(above));
                canvas.restore();
                drawn = true;
            }
        }
        if (drawn || tile.address.zoom >= maximumTileZoom) {
            continue;
        }
        for (int part = 0; part < 4; ++part) {
            const TileAddress below{tile.address.zoom + 1, tile.address.x * 2 + part % 2,
                                    tile.address.y * 2 + part / 2};
            if (const auto* found = memory.find(urlFor(below))) {
                canvas.drawImage(found->image, rectOf(below));
            }
        }
    }
    canvas.restore();
}

} // namespace platform::kits
