// The map's frame: a phone screen of map at scale 2, every tile it shows already decoded in
// memory (a map looked at before), redrawn as it stands and while it pans one screen's width.
// Goal: a frame under 8 ms.

#include "platform/core/Settings.h"
#include "platform/graphics/Image.h"
#include "platform/kits/MapMarker.h"
#include "platform/kits/MapView.h"
#include "platform/kits/TileMemoryCache.h"
#include "platform/kits/TileServices.h"
#include "platform/ui/application/Screen.h"
#include "platform/ui/rendering/Renderer.h"

#include <benchmark/benchmark.h>
#include <cmath>
#include <cstdint>
#include <memory>
#include <vector>

namespace {

namespace kits = platform::kits;
namespace ui = platform::ui;

constexpr double screenScale = 2;
constexpr platform::graphics::Size phone{375, 667};
constexpr float cameraZoom = 12;
const kits::Coordinate harbour{50.3755, -4.1427};
constexpr const char* tileTemplate = "https://tiles.example/{z}/{x}/{y}.png";

// A tile with detail in every pixel, so that nothing is cheaper to draw than a real one.
platform::graphics::Image tileImage(int seed) {
    std::vector<std::uint32_t> pixels(256 * 256);
    for (int y = 0; y < 256; ++y) {
        for (int x = 0; x < 256; ++x) {
            pixels[static_cast<std::size_t>(y * 256 + x)] = platform::graphics::premultipliedPixel(
                static_cast<std::uint8_t>(x + seed), static_cast<std::uint8_t>(y * 3 + seed),
                static_cast<std::uint8_t>((x ^ y) + seed * 7), 255);
        }
    }
    return *platform::graphics::Image::fromPremultipliedPixels(256, 256, std::move(pixels));
}

// Every tile of the zoom the map asks for at scale 2, over two screens' widths and a ring.
void fillMemoryWithTiles() {
    const auto service = kits::TileTemplate::parse(tileTemplate);
    const int zoom = static_cast<int>(cameraZoom) + 1;
    const double across = std::exp2(zoom);
    const auto world = kits::MapProjection::worldPosition(harbour);
    const int centreX = static_cast<int>(world.x * across);
    const int centreY = static_cast<int>(world.y * across);
    auto& memory = kits::TileMemoryCache::shared();
    for (int x = centreX - 4; x <= centreX + 8; ++x) {
        for (int y = centreY - 5; y <= centreY + 5; ++y) {
            memory.store(service->urlFor({zoom, x, y}), {tileImage(x * 31 + y), 0});
        }
    }
}

struct MapScreen {
    std::shared_ptr<kits::MapView> map;
    std::vector<std::shared_ptr<kits::MapMarker>> markers;
};

MapScreen makeMapScreen() {
    auto& settings = platform::Settings::shared();
    settings.override(ui::screenScaleSetting, "2");
    settings.override(kits::TileServices::normalSetting, tileTemplate);
    settings.override(kits::TileServices::attributionSetting, "© Map tiles");
    fillMemoryWithTiles();
    MapScreen screen{std::make_shared<kits::MapView>(platform::graphics::Rect{{0, 0}, phone}), {}};
    screen.map->setMyLocationButtonEnabled(true);
    screen.map->setCamera({harbour, cameraZoom, 0, 0});
    // A dozen places about the harbour, as a places map shows them.
    for (int place = 0; place < 12; ++place) {
        auto marker = std::make_shared<kits::MapMarker>();
        marker->position = {harbour.latitude + 0.002 * (place % 4 - 2),
                            harbour.longitude + 0.003 * (place / 4 - 1)};
        marker->setMap(screen.map);
        screen.markers.push_back(std::move(marker));
    }
    screen.map->layoutIfNeeded();
    return screen;
}

// A frame that shows the plain ground where tiles should be measures the wrong thing.
bool showsTiles(const kits::MapView& map) {
    const auto frame = ui::Renderer::render(map, screenScale);
    const platform::graphics::Color ground{0.93, 0.91, 0.86, 1};
    const auto seen = frame->pixelColor(100, 100);
    return std::abs(seen.red - ground.red) + std::abs(seen.green - ground.green) +
               std::abs(seen.blue - ground.blue) >
           0.05;
}

void BM_MapRedrawOfCachedTiles(benchmark::State& state) {
    const auto screen = makeMapScreen();
    if (!showsTiles(*screen.map)) {
        state.SkipWithError("the map draws no tiles");
        return;
    }
    ui::RenderTarget target;
    for (auto _ : state) {
        auto frame = target.render(*screen.map, screenScale);
        benchmark::DoNotOptimize(frame);
    }
}
BENCHMARK(BM_MapRedrawOfCachedTiles)->Unit(benchmark::kMillisecond);

// One frame of a pan that crosses the screen's width in 60 frames (a second at 60 a second):
// the camera moves, the map is laid out and drawn.
void BM_MapPanOneScreenWidth(benchmark::State& state) {
    const auto screen = makeMapScreen();
    if (!showsTiles(*screen.map)) {
        state.SkipWithError("the map draws no tiles");
        return;
    }
    ui::RenderTarget target;
    constexpr int frames = 60;
    int step = 0;
    for (auto _ : state) {
        const kits::MapProjection from({harbour, cameraZoom, 0, 0}, phone);
        const double x = phone.width / 2 + phone.width * (step % frames) / frames;
        screen.map->setCamera({from.coordinateForPoint({x, phone.height / 2}), cameraZoom, 0, 0});
        screen.map->layoutIfNeeded();
        auto frame = target.render(*screen.map, screenScale);
        benchmark::DoNotOptimize(frame);
        ++step;
    }
}
BENCHMARK(BM_MapPanOneScreenWidth)->Unit(benchmark::kMillisecond);

} // namespace
