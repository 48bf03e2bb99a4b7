#include "platform/graphics/ImageCodec.h"
#include "platform/kits/MapCamera.h"
#include "platform/kits/MapMarker.h"
#include "tests/app/program/ProgramProcess.h"

#include <cmath>
#include <gtest/gtest.h>

namespace harrowmere::program {
namespace {

namespace kits = platform::kits;
using platform::graphics::Color;
using platform::graphics::Image;
using platform::graphics::Point;

// The demo's places map on a phone: below the navigation bar, as wide as the screen and down
// to the tab bar, at scale 2.
constexpr Point mapOrigin{0, 64};
constexpr platform::graphics::Size mapSize{375, 603};
const kits::Coordinate device{50.3800, -4.1500};
const kits::Coordinate fishMarket{50.3681, -4.1329};

Color pixelAt(const Image& picture, Point point) {
    return picture.pixelColor(static_cast<int>(std::lround(point.x * 2)),
                              static_cast<int>(std::lround(point.y * 2)));
}

// Where the body of a pin whose tip is at the marker's point is red.
Point pinBody(const kits::CameraPosition& camera, const kits::Coordinate& place) {
    const auto tip = kits::MapProjection(camera, mapSize).pointForCoordinate(place);
    const auto size = kits::MapMarker().drawnSize();
    return {mapOrigin.x + tip.x + size.width / 3, mapOrigin.y + tip.y - size.height + size.width / 2};
}

bool isPinRed(const Color& color) {
    return color.red > 0.75 && color.green < 0.3 && color.blue < 0.3;
}

// One of the colours the demo's tiles are drawn in (resources/demo/make_tiles.py).
bool isDemoTileColour(const Color& color) {
    for (const auto& [red, green, blue] : {std::tuple{170, 211, 223},
                                           {230, 222, 190},
                                           {242, 239, 233},
                                           {200, 225, 180},
                                           {255, 255, 255},
                                           {205, 200, 190},
                                           {248, 210, 130}}) {
        if (std::abs(color.red * 255 - red) < 3 && std::abs(color.green * 255 - green) < 3 &&
            std::abs(color.blue * 255 - blue) < 3) {
            return true;
        }
    }
    return false;
}

class MapEndToEndTest : public fixtures::WorkFolderTest {};

TEST_F(MapEndToEndTest, ThePlacesMapShowsTilesUnderItsMarkersZoomsByPinchAndFindsTheDevice) {
    const auto outcome =
        fixtures::runHarrowmere({"--demo", "--headless", "--location", "50.38,-4.15", "--script", "-"}, work,
                                "wait-for Welcome\n"
                                "tab Menus\n"
                                "wait-for Favourites\n"
                                "swipe up\n"
                                "tap Places\n"
                                "tap Harbour map\n"
                                "snapshot map-opened.png\n"
                                "pinch 2 187.5 365.5\n"
                                "snapshot map-pinched.png\n"
                                "swipe left\n"
                                "snapshot map-panned.png\n"
                                "tap My Location\n"
                                "snapshot map-located.png\n");
    ASSERT_EQ(outcome.exitCode, 0) << outcome.standardError;
    // The demo's tiles cover its harbour only: elsewhere a tile is missing, and drawn as ground.
    EXPECT_EQ(outcome.standardError.find("refused"), std::string::npos) << outcome.standardError;
    EXPECT_EQ(outcome.standardError.find("not a picture"), std::string::npos) << outcome.standardError;
    const auto opened = platform::graphics::readImageFile(work / "map-opened.png");
    const auto pinched = platform::graphics::readImageFile(work / "map-pinched.png");
    const auto panned = platform::graphics::readImageFile(work / "map-panned.png");
    const auto located = platform::graphics::readImageFile(work / "map-located.png");
    ASSERT_TRUE(opened && pinched && panned && located);

    // The screen's zoom, 11, on the device: the demo's tiles, and a pin on them.
    const kits::CameraPosition first{device, 11, 0, 0};
    for (const Point ground : {Point{30, 120}, Point{340, 120}, Point{30, 400}, Point{200, 250}}) {
        EXPECT_TRUE(isDemoTileColour(pixelAt(*opened, ground))) << ground.x << "," << ground.y;
    }
    EXPECT_TRUE(isPinRed(pixelAt(*opened, pinBody(first, fishMarket))));

    // Pinched apart to twice the span about the map's centre: one zoom in, the pin on its place.
    const kits::CameraPosition zoomed{device, 12, 0, 0};
    EXPECT_TRUE(isPinRed(pixelAt(*pinched, pinBody(zoomed, fishMarket))));
    EXPECT_FALSE(isPinRed(pixelAt(*pinched, pinBody(first, fishMarket))));

    // Dragged away, then back to the device, which is drawn as the blue dot at the centre.
    const Point centre{mapOrigin.x + mapSize.width / 2, mapOrigin.y + mapSize.height / 2};
    const auto away = pixelAt(*panned, centre);
    EXPECT_FALSE(away.blue > away.red + 0.4);
    const auto dot = pixelAt(*located, centre);
    EXPECT_GT(dot.blue, dot.red + 0.4);
    EXPECT_TRUE(isPinRed(pixelAt(*located, pinBody(zoomed, fishMarket))));
}

} // namespace
} // namespace harrowmere::program
