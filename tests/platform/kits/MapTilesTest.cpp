/*
 * Runs a map view against a local tile server and checks the picture it draws, the requests it
 * makes and the messages it logs. The server gives each tile its own colour, so the colour of a
 * pixel tells which tile was drawn there. Tests set the address template before they create the
 * map, point the camera, and usually wait until no tile is loading. Decoded tiles are kept in a
 * shared memory cache apart from the stored answers, so a test can clear the first to imitate a
 * new run. Two tests without a map cover address templates and the checks made on tile data.
 */
#include "platform/core/ConsoleLog.h"
#include "platform/core/Settings.h"
#include "platform/kits/MapTileLayer.h"
#include "platform/kits/MapView.h"
#include "platform/kits/TileMemoryCache.h"
#include "platform/kits/TileServices.h"
#include "platform/net/UserAgent.h"
#include "platform/ui/application/Screen.h"
#include "platform/ui/application/Window.h"
#include "tests/platform/kits/NumberedTileService.h"
#include "tests/support/FreshHomeTest.h"
#include "tests/support/WindowPicture.h"

#include <chrono>
#include <cmath>
#include <gtest/gtest.h>
#include <thread>

namespace platform::kits {
namespace {

using graphics::Color;
using graphics::Point;
using testsupport::NumberedTileService;
using testsupport::ScriptedAnswer;

// The colour the map shows where it has no tile to draw. It has to match the view's own ground
// colour.
constexpr Color ground{0.93, 0.91, 0.86, 1};

bool looksLike(const Color& seen, const Color& expected) {
    // Drawing may round a channel by a step or two: a difference of 2 out of 255 passes and 3
    // fails. Alpha is not compared.
    constexpr double tolerance = 2.5 / 255;
    return std::abs(seen.red - expected.red) < tolerance &&
           std::abs(seen.green - expected.green) < tolerance &&
           std::abs(seen.blue - expected.blue) < tolerance;
}

// The PNG signature and a header that claims a picture of the size, then bytes that are no
// picture data: only a reader that goes by the header refuses it for its size.
std::string pngHeaderClaiming(std::uint32_t width, std::uint32_t height) {
    std::string bytes = "\x89PNG\r\n\x1a\n";
    // The length is given because the literal begins with zero bytes, and without it the string
    // would be empty at this point. The header data is 13 bytes long: two sides of 4 bytes and the
    // 5 bytes added after the loop.
    bytes += std::string("\0\0\0\x0d", 4) + "IHDR";
    for (const std::uint32_t side : {width, height}) {
        // PNG stores numbers with the highest byte first, so 10000, which is 0x2710, becomes 00 00
        // 27 10.
        for (int shift = 24; shift >= 0; shift -= 8) {
            bytes += static_cast<char>((side >> shift) & 0xFF);
        }
    }
    bytes += std::string("\x08\x06\0\0\0", 5) + "CRC!" + std::string(64, 'x');
    return bytes;
}

class MapTilesTest : public testsupport::FreshHomeTest {
protected:
    void SetUp() override {
        FreshHomeTest::SetUp();
        auto& settings = Settings::shared();
        // The scale decides which tile zoom the map asks for, and the template decides where, so
        // both are set before a test creates its map.
        settings.override(ui::screenScaleSetting, "2");
        settings.override(TileServices::normalSetting, tiles.tileTemplate());
        settings.override(TileServices::attributionSetting, "© Numbered tiles");
        window->makeKeyAndVisible();
    }
    void TearDown() override {
        map.reset();
        // The cache is shared by the process, so decoded tiles left in it could be drawn in the
        // next test without a request.
        TileMemoryCache::shared().removeAll();
        FreshHomeTest::TearDown();
    }

    void showMap() {
        // The map covers the whole window, so a point in the map is the same point in the window's
        // picture.
        map = std::make_shared<MapView>(graphics::Rect{0, 0, 300, 300});
        window->addSubview(map);
    }
    // Where the camera looks, once every tile it asks for has come or failed.
    void look(const CameraPosition& camera) {
        map->setCamera(camera);
        // Layout makes the map work out which tiles the new camera needs, so it has to come before
        // the wait.
        map->layoutIfNeeded();
        // A failed assertion here leaves this helper but not the test that called it.
        ASSERT_TRUE(waitFor([this] { return !map->isLoadingTiles(); }));
    }
    Color at(const graphics::Image& picture, Point point) const {
        // Points are used directly as pixel positions, which fits pictures with one pixel to the
        // point even though the screen scale is 2.
        return picture.pixelColor(static_cast<int>(point.x), static_cast<int>(point.y));
    }

    // Declared before the map and therefore destroyed after it, so the server is there for as long
    // as the map may ask it.
    NumberedTileService tiles;
    std::shared_ptr<ui::Window> window = std::make_shared<ui::Window>(graphics::Rect{0, 0, 300, 300});
    std::shared_ptr<MapView> map;
};

TEST(TileTemplateTest, ReadsTheServicesAddressAndPutsTilesIn) {
    struct Case {
        std::string text;
        bool valid;
        std::string url; // of tile 3/5/2
        int tilePixels;
    };
    // A template needs an http or https address and all of zoom, x and y. A tile is taken as 256
    // pixels a side unless the address has a 512 path part or an "@2x" mark, which give 512.
    for (const auto& [text, valid, url, pixels] : {
             Case{"https://tile.example.org/{z}/{x}/{y}.png", true, "https://tile.example.org/3/5/2.png",
                  256},
             Case{"https://{s}.tile.example.org/{z}/{x}/{y}.png", true,
                  "https://b.tile.example.org/3/5/2.png", 256},
             Case{"https://maps.example/512/{z}/{x}/{y}", true, "https://maps.example/512/3/5/2", 512},
             Case{"https://maps.example/{z}/{x}/{y}@2x.png?key=k", true,
                  "https://maps.example/3/5/2@2x.png?key=k", 512},
             Case{"https://tile.example.org/{x}/{y}.png", false, "", 0},
             Case{"https://tile.example.org/{z}/{y}.png", false, "", 0},
             Case{"ftp://tile.example.org/{z}/{x}/{y}.png", false, "", 0},
             Case{"tiles/{z}/{x}/{y}.png", false, "", 0},
         }) {
        const auto parsed = TileTemplate::parse(text);
        // This ends the test on a mismatch, because the parsed value is used below whenever the
        // case is meant to be valid.
        ASSERT_EQ(parsed.ok(), valid) << text;
        if (valid) {
            EXPECT_EQ(parsed->urlFor({3, 5, 2}), url);
            EXPECT_EQ(parsed->tilePixels(), pixels) << text;
        }
    }
    // The subdomains take turns, so that neighbouring tiles spread over them.
    const auto spread = TileTemplate::parse("https://{s}.t.example/{z}/{x}/{y}.png");
    // The letter follows from the tile's place, which keeps a tile's address the same each time.
    // Both results fit x plus y modulo 3 over a, b and c: 5 and 2 give b, 1 and 1 give c. The host
    // is reported with the first letter, whichever tile is meant.
    EXPECT_EQ(spread->urlFor({3, 1, 1}), "https://c.t.example/3/1/1.png");
    EXPECT_EQ(spread->host(), "a.t.example");
}

TEST(TileDecodingTest, RefusesWhatIsNoTileBeforeDecodingIt) {
    const auto notAPicture = decodeTile("<html>Too many requests</html>");
    ASSERT_FALSE(notAPicture.ok());
    EXPECT_NE(notAPicture.error().message().find("not a picture"), std::string::npos)
        << notAPicture.error().message();
    // The bytes after the header would not decode either, so a message with the size in it shows
    // that the header was judged first.
    const auto huge = decodeTile(pngHeaderClaiming(10000, 10000));
    ASSERT_FALSE(huge.ok());
    EXPECT_NE(huge.error().message().find("10000×10000"), std::string::npos) << huge.error().message();
    // The same kind of data with an ordinary size passes the size check and fails later, in the
    // decoder.
    const auto broken = decodeTile(pngHeaderClaiming(256, 256));
    ASSERT_FALSE(broken.ok());
    EXPECT_NE(broken.error().message().find("does not decode"), std::string::npos)
        << broken.error().message();
}

TEST_F(MapTilesTest, TilesLieWhereTheCameraShowsThemAtTwoZoomsAndAfterAPan) {
    // The server has the zooms 2 and 4 because the camera zooms 1 and 3 each ask one level deeper.
    tiles.serveZoom(2);
    tiles.serveZoom(4);
    showMap();
    // At scale 2 the map asks one zoom deeper: at zoom 1 the tiles of zoom 2, 128 points a side,
    // meet at the view's centre.
    look({{0, 0}, 1, 0, 0});
    auto picture = testsupport::pictureOf(*window, "map-tiles-zoom1.png");
    // The centre is at 150, and the sampled points 86 and 214 lie 64 points from it, which is the
    // middle of a 128 point tile.
    EXPECT_TRUE(looksLike(at(picture, {86, 86}), NumberedTileService::tileColor(2, 1, 1)));
    EXPECT_TRUE(looksLike(at(picture, {214, 86}), NumberedTileService::tileColor(2, 2, 1)));
    EXPECT_TRUE(looksLike(at(picture, {86, 214}), NumberedTileService::tileColor(2, 1, 2)));
    EXPECT_TRUE(looksLike(at(picture, {214, 214}), NumberedTileService::tileColor(2, 2, 2)));

    // Requests made so far are counted, so that the loop below looks just at those of the second
    // zoom.
    const auto before = tiles.server.requestCount();
    look({{0, 0}, 3, 0, 0});
    picture = testsupport::pictureOf(*window, "map-tiles-zoom3.png");
    // Zoom 4 has 16 tiles across, so tiles 7 and 8 meet at the centre.
    EXPECT_TRUE(looksLike(at(picture, {86, 86}), NumberedTileService::tileColor(4, 7, 7)));
    EXPECT_TRUE(looksLike(at(picture, {214, 214}), NumberedTileService::tileColor(4, 8, 8)));
    // The view shows tiles 6 to 9 across and down; one ring around them is asked for, no more.
    const auto requests = tiles.server.requests();
    bool ringAsked = false;
    for (auto request = requests.begin() + static_cast<std::ptrdiff_t>(before); request != requests.end();
         ++request) {
        int zoom = 0, x = 0, y = 0;
        ASSERT_EQ(std::sscanf(request->path.c_str(), "/tiles/%d/%d/%d.png", &zoom, &x, &y), 3)
            << request->path;
        EXPECT_EQ(zoom, 4);
        // From the centre, 150 points to each side reach past one tile of 128 into a second. That
        // shows 6 to 9, and the ring widens it to 5 to 10.
        EXPECT_TRUE(x >= 5 && x <= 10 && y >= 5 && y <= 10) << request->path;
        // The limits above would also hold if the ring were not asked for at all, so its arrival
        // is noted separately.
        ringAsked = ringAsked || x == 5 || x == 10;
        EXPECT_EQ(request->header("User-Agent"), std::string(net::programUserAgent));
    }
    EXPECT_TRUE(ringAsked);

    // One tile's width east: each tile has moved one place to the left.
    look({{0, 360.0 / 16}, 3, 0, 0});
    // With 16 tiles around the globe, 360 / 16 = 22.5 degrees is one tile. The point that showed
    // tile 7/7 now shows 8/7.
    picture = testsupport::pictureOf(*window, "map-tiles-panned.png");
    EXPECT_TRUE(looksLike(at(picture, {86, 86}), NumberedTileService::tileColor(4, 8, 7)));
    EXPECT_TRUE(looksLike(at(picture, {214, 214}), NumberedTileService::tileColor(4, 9, 8)));
    // The tiles' credit, in the bottom right corner.
    ASSERT_EQ(map->attributionLabel()->superview(), map);
    EXPECT_EQ(map->attributionLabel()->text(), "© Numbered tiles");
    EXPECT_NEAR(map->attributionLabel()->frame().maxX(), 300, 1);
    EXPECT_NEAR(map->attributionLabel()->frame().maxY(), 300, 1);
}

TEST_F(MapTilesTest, ACachedTileIsDrawnWithoutARequestTheNextTime) {
    tiles.serveZoom(2);
    showMap();
    look({{0, 0}, 1, 0, 0});
    const auto asked = tiles.server.requestCount();
    // If nothing had been asked for, the equal counts at the end would prove nothing.
    ASSERT_GT(asked, 0U);
    // As a later run finds it: nothing decoded in memory, the answers in the home's URL cache.
    map->removeFromSuperview();
    // The window holds the map as well, so the view has to leave it before letting go of this
    // pointer can destroy it.
    map.reset();
    TileMemoryCache::shared().removeAll();
    showMap();
    look({{0, 0}, 1, 0, 0});
    EXPECT_EQ(tiles.server.requestCount(), asked);
    EXPECT_TRUE(looksLike(at(testsupport::pictureOf(*window, "map-tiles-cached.png"), {86, 86}),
                          NumberedTileService::tileColor(2, 1, 1)));
}

TEST_F(MapTilesTest, AStaleTileIsDrawnAtOnceThenAskedAgainAndRedrawnWhenItChanged) {
    const std::string path = NumberedTileService::path(2, 1, 1);
    // Makes a tile of a single colour, so a sampled pixel tells which of the two answers was
    // drawn.
    const auto pngOf = [](const Color& color) {
        auto canvas = graphics::Canvas::create({256, 256}, 1, true);
        canvas->fillRect({0, 0, 256, 256}, color);
        const auto png = graphics::encodePng(std::move(*canvas).takeImage());
        return std::string(png->begin(), png->end());
    };
    const Color first{0.2, 0.4, 0.6, 1};
    const Color second{0.6, 0.2, 0.4, 1};
    // An age of 0 makes the stored answer stale at once, and the tag lets the next request ask
    // whether it has changed.
    tiles.server.answer(
        path, {200, {{"Cache-Control", "max-age=0"}, {"ETag", "\"one\""}}, pngOf(first), "image/png"});
    showMap();
    look({{0, 0}, 1, 0, 0});
    map->removeFromSuperview();
    map.reset();
    TileMemoryCache::shared().removeAll();

    ScriptedAnswer changed{
        200, {{"Cache-Control", "max-age=0"}, {"ETag", "\"two\""}}, pngOf(second), "image/png"};
    // The delay leaves a stretch of time in which the stale tile must already be visible and the
    // new one can't be.
    changed.delaySeconds = 0.5;
    tiles.server.answer(path, changed);
    showMap();
    // The camera is set by hand because look would wait for loading to end, and the stale picture
    // would be missed.
    map->setCamera({{0, 0}, 1, 0, 0});
    map->layoutIfNeeded();
    ASSERT_TRUE(waitFor([&] {
        return looksLike(at(testsupport::pictureOf(*window, "map-tiles-stale.png"), {86, 86}), first);
    })) << "the stale tile is drawn while the service is asked";
    ASSERT_TRUE(waitFor([this] { return !map->isLoadingTiles(); }));
    EXPECT_TRUE(looksLike(at(testsupport::pictureOf(*window, "map-tiles-changed.png"), {86, 86}), second));
    const auto requests = tiles.server.requests();
    // The path was asked for in both runs, so the search goes from the back to find the second
    // request.
    const auto last = std::find_if(requests.rbegin(), requests.rend(),
                                   [&](const auto& request) { return request.path == path; });
    ASSERT_NE(last, requests.rend());
    // The tag of the stored answer is sent back. It no longer matches, so the server gives the new
    // tile in full.
    EXPECT_EQ(last->header("If-None-Match"), "\"one\"");
}

TEST_F(MapTilesTest, TilesThatFailAreDrawnAsGroundAndSaySoWithoutTheirAddress) {
    tiles.serveZoom(2);
    // The three failing tiles differ in kind: an error status, a good status with a web page in
    // it, and a picture header with a refused size. The fourth tile is fine and must still be
    // drawn.
    tiles.server.answer(NumberedTileService::path(2, 1, 1), {500, {}, "server trouble"});
    tiles.server.answer(NumberedTileService::path(2, 2, 1),
                        {200, {}, "<html>no picture</html>", "text/html"});
    tiles.server.answer(NumberedTileService::path(2, 1, 2),
                        {200, {}, pngHeaderClaiming(10000, 10000), "image/png"});
    // Capturing begins before the map exists, so messages from its first requests are caught.
    ConsoleCapture console;
    showMap();
    look({{0, 0}, 1, 0, 0});
    const auto picture = testsupport::pictureOf(*window, "map-tiles-failed.png");
    EXPECT_TRUE(looksLike(at(picture, {86, 86}), ground));
    EXPECT_TRUE(looksLike(at(picture, {214, 86}), ground));
    EXPECT_TRUE(looksLike(at(picture, {86, 214}), ground));
    EXPECT_TRUE(looksLike(at(picture, {214, 214}), NumberedTileService::tileColor(2, 2, 2)));
    EXPECT_TRUE(console.contains("tiles from 127.0.0.1: the service answered 500"));
    EXPECT_TRUE(console.contains("tiles from 127.0.0.1: a tile is not a picture"));
    EXPECT_TRUE(console.contains("10000×10000 pixels is refused"));
    // Messages may name the host, but no line may hold the path of a tile.
    for (const auto& line : console.lines()) {
        EXPECT_EQ(line.find("/tiles/"), std::string::npos) << line;
    }
}

TEST_F(MapTilesTest, ATemplateWithoutItsZoomDrawsTheGroundAndAsksNothing) {
    // This replaces the template from the fixture and has to come before the map is created.
    Settings::shared().override(TileServices::normalSetting, tiles.server.url("/tiles/{x}/{y}.png"));
    ConsoleCapture console;
    showMap();
    look({{0, 0}, 1, 0, 0});
    EXPECT_TRUE(looksLike(at(testsupport::pictureOf(*window, "map-tiles-no-zoom.png"), {86, 86}), ground));
    // The address is refused before anything is sent, so look also returns without waiting for a
    // tile.
    EXPECT_EQ(tiles.server.requestCount(), 0U);
    EXPECT_TRUE(console.contains("MapView: no map tiles: the tile service's address has no {z}"));
    EXPECT_EQ(map->attributionLabel()->superview(), nullptr) << "no tiles, no credit";
}

TEST_F(MapTilesTest, AStallingServiceGetsFourRequestsAtATimeAndTheMapStillDraws) {
    // All 16 tiles of zoom 2 are held for 30 seconds, far longer than the test runs, so no request
    // finishes and frees its place.
    for (int x = 0; x < 4; ++x) {
        for (int y = 0; y < 4; ++y) {
            ScriptedAnswer stalled{200, {}, "", "image/png"};
            stalled.delaySeconds = 30;
            tiles.server.answer(NumberedTileService::path(2, x, y), stalled);
        }
    }
    showMap();
    map->setCamera({{0, 0}, 1, 0, 0});
    map->layoutIfNeeded();
    ASSERT_TRUE(waitFor([this] { return tiles.server.requestCount() >= MapTileLayer::maximumRequests; }));
    // Reaching the limit doesn't show that the map stops there. The real pause and the pass of the
    // loop give a further request the chance to appear before the count is checked for equality.
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    RunLoop::main().runPending();
    EXPECT_EQ(tiles.server.requestCount(), MapTileLayer::maximumRequests);
    EXPECT_TRUE(map->isLoadingTiles());
    EXPECT_TRUE(looksLike(at(testsupport::pictureOf(*window, "map-tiles-stalled.png"), {86, 86}), ground));
}

TEST_F(MapTilesTest, TilesOfTheZoomBeforeAreDrawnScaledWhileTheNewOnesCome) {
    tiles.serveZoom(2);
    showMap();
    look({{0, 0}, 1, 0, 0});
    // The 64 tiles of zoom 3 stall, so whatever is drawn after the zoom must come from the tiles
    // already loaded.
    for (int x = 0; x < 8; ++x) {
        for (int y = 0; y < 8; ++y) {
            ScriptedAnswer stalled{200, {}, "", "image/png"};
            stalled.delaySeconds = 30;
            tiles.server.answer(NumberedTileService::path(3, x, y), stalled);
        }
    }
    // The same map is kept, since its loaded tiles are what should fill the gap. Each of them now
    // covers 256 points a side instead of 128. Nothing is waited for, as the new tiles won't come
    // in time.
    map->setCamera({{0, 0}, 2, 0, 0});
    map->layoutIfNeeded();
    // Zoom 2 shows the tiles of zoom 3, 128 points a side: the point 40 up and left of the centre
    // lies in tile 3/3/3, inside tile 2/1/1 of the zoom before.
    EXPECT_TRUE(looksLike(at(testsupport::pictureOf(*window, "map-tiles-scaled.png"), {110, 110}),
                          NumberedTileService::tileColor(2, 1, 1)));
}

} // namespace
} // namespace platform::kits
