/*
 * Tests the map of posts from its markers to the page that a marker opens. showMap parses an
 * answer, hands the posts to the map and pushes it over a plain root screen; tapMarker then
 * touches a pin where it is drawn, and the fixture's alert helpers answer the sheet that comes up.
 * The device location matters twice: it centres the camera, and it decides whether a marker offers
 * its post.
 */
#include "classifieds/CraigMap.h"

#include "classifieds/PostingSearch.h"
#include "platform/core/ConsoleLog.h"
#include "platform/kits/MapMarker.h"
#include "platform/ui/controllers/AlertController.h"
#include "tests/classifieds/ClassifiedsFixture.h"

#include <gtest/gtest.h>

namespace harrowmere::fixtures {
namespace {

namespace kits = platform::kits;
namespace ui = platform::ui;

class CraigMapTest : public ClassifiedsFixture {
protected:
    std::shared_ptr<CraigMap> showMap(const std::string& answer) {
        // Made while a listing is the current screen, as the listing's map button makes it.
        showStack(std::make_shared<VelkViewController>());
        auto map = std::make_shared<CraigMap>();
        // The posts are set before the push, so they are in place when the map appears. The answer
        // has to be readable, since value() is taken unchecked.
        map->craigsLocations = GetCraigData::parsePostings(answer).value();
        navigation->pushViewController(map, false);
        // Waits past the camera's animation; until it ends, projected points still move and taps
        // would miss.
        settle(kits::MapView::animationDuration + 0.5);
        return map;
    }
    void tapMarker(const CraigMap& map, std::size_t index) {
        const auto& marker = *map.mapView->markers().at(index);
        // The coordinate projects to the pin's tip. Half the drawn height further up is the middle
        // of the pin, and converting to nullptr gives the window's coordinates, which touches use.
        auto tip = map.mapView->projection().pointForCoordinate(marker.position);
        tip.y -= marker.drawnSize().height / 2;
        touches().tap(map.mapView->convertPointTo(tip, nullptr));
        settle();
    }
};

// The third post has no coordinates and gets no marker, so marker 2 is the fourth post, "No page".
const std::string posts = R"([[
    {"PostingTitle": "Red bike", "Latitude": 39.802, "Longitude": -89.643, "PostingURL": "//posts.example/red"},
    {"Latitude": 39.797, "Longitude": -89.638, "PostingURL": "https://posts.example/plain"},
    {"PostingTitle": "Nowhere", "PostingURL": "//posts.example/nowhere"},
    {"PostingTitle": "No page", "Latitude": 39.799, "Longitude": -89.645}]])";

TEST_F(CraigMapTest, AMarkerPerPlacedPostAtItsProjectedPoint) {
    const auto map = showMap(posts);
    ASSERT_EQ(map->mapView->markers().size(), 3u) << "a post without coordinates has none";
    EXPECT_EQ(map->mapView->camera().target, (kits::Coordinate{springfield.latitude, springfield.longitude}));
    EXPECT_EQ(map->mapView->camera().zoom, CraigMap::zoom);
    EXPECT_EQ(map->mapView->markers()[0]->title, "Red bike");
    EXPECT_FALSE(map->mapView->markers()[1]->title);
    const auto picture = render("classifieds-map.png");
    for (const auto& marker : map->mapView->markers()) {
        const auto tip = map->mapView->convertPointTo(
            map->mapView->projection().pointForCoordinate(marker->position), nullptr);
        // Six points above the tip lies inside the pin. The point is used directly as a pixel
        // position, so the picture must have one pixel per point.
        const auto colour = picture.pixelColor(static_cast<int>(tip.x), static_cast<int>(tip.y) - 6);
        EXPECT_GT(colour.red, 0.7) << "the pin's red";
        EXPECT_LT(colour.green, 0.35);
    }
    const auto button = map->terrainButton->frame();
    EXPECT_EQ(button.origin.x, 5);
    EXPECT_EQ(button.maxY(), map->mapView->frame().size.height - 5);
    // A radius of half the width makes the button round.
    EXPECT_EQ(map->terrainButton->layer().cornerRadius(), button.size.width / 2);

    const auto empty = showMap("[[]]");
    EXPECT_TRUE(empty->mapView->markers().empty());
}

TEST_F(CraigMapTest, TheMapTypeSheetMarksTheCurrentTypeAndChangesIt) {
    const auto map = showMap(posts);
    // Set before the sheet opens, because the sheet marks the type that is current at that time.
    map->mapView->setMapType(kits::MapType::satellite);
    touches().tap(*map->terrainButton);
    settle();
    EXPECT_EQ(alertTitle(), "Update Terrain");
    EXPECT_EQ(alertActions(),
              (std::vector<std::string>{"None", "Hybrid", "Terrain", "Normal", "Satellite", "Cancel"}));
    const auto sheet = std::dynamic_pointer_cast<ui::AlertController>(map->presentedViewController());
    ASSERT_NE(sheet, nullptr);
    // The current type, Satellite at index 4, is marked by the destructive style; Terrain at index
    // 2 shows that others keep the default.
    EXPECT_EQ(sheet->actions()[4]->style(), ui::AlertActionStyle::Destructive);
    EXPECT_EQ(sheet->actions()[2]->style(), ui::AlertActionStyle::Default);
    ASSERT_TRUE(answerAlert("Terrain"));
    EXPECT_EQ(map->mapView->mapType(), kits::MapType::terrain);
}

TEST_F(CraigMapTest, AMarkerTapOffersItsPost) {
    const auto map = showMap(posts);
    struct Case {
        std::size_t marker;
        std::string title;
        std::optional<std::string> opened;
    };
    // An address starting with "//" gets "http:" in front, a complete one stays as it is, and a
    // missing title reads "Name Unknown". Without an address the action is still offered but opens
    // no page.
    const std::vector<Case> cases{{0, "Red bike", "http://posts.example/red"},
                                  {1, "Name Unknown", "https://posts.example/plain"},
                                  {2, "No page", std::nullopt}};
    for (const auto& [marker, title, opened] : cases) {
        tapMarker(*map, marker);
        EXPECT_EQ(alertTitle(), title);
        EXPECT_EQ(alertActions(), (std::vector<std::string>{"View Post Details", "Cancel"}));
        ASSERT_TRUE(answerAlert("View Post Details"));
        EXPECT_EQ(openedPage(), opened) << title;
        // Pop only if a page was pushed; otherwise the map itself would leave the stack and the
        // next tap would have no target.
        if (opened) {
            navigation->popViewController(false);
            settle();
        }
    }

    // The map is already open, so the permission must be looked at on each tap, not once at the
    // start.
    location().setAuthorizationStatus(kits::AuthorizationStatus::denied);
    tapMarker(*map, 0);
    EXPECT_EQ(alertActions(), std::vector<std::string>{"Cancel"}) << "without a location";
    ASSERT_TRUE(answerAlert("Cancel"));
}

TEST_F(CraigMapTest, WithoutALocationTheCameraStaysAndSaysWhy) {
    // The fix is cleared and the console captured before the map is shown, since the message is
    // written while it opens.
    location().setFix(std::nullopt);
    const platform::ConsoleCapture console;
    const auto map = showMap(posts);
    EXPECT_TRUE(console.contains(
        "VelkMapViewController Error: function: 'setLocation()' line: '102'. Location not found."));
    // Still 0, not CraigMap::zoom, so the camera was not moved.
    EXPECT_EQ(map->mapView->camera().zoom, 0);
}

} // namespace
} // namespace harrowmere::fixtures
