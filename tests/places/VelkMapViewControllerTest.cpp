/*
 * Tests the map screen: it reads places from a file or from the item's own list, keeps those
 * within a radius of the camera and in the chosen category, and offers sheets for the map type and
 * for a marker. Markers are refreshed a short delay after the camera comes to rest, so a test
 * opens the screen, calls settleMarkers and only then reads visibleMarkers or the map's markers.
 * Every change of camera or category needs that wait again. The JSON helpers behind the screen are
 * tested on their own at the end.
 */
#include "places/VelkMapViewController.h"

#include "places/VelkMapJSONSerialization.h"
#include "platform/core/ConsoleLog.h"
#include "platform/kits/BannerView.h"
#include "platform/kits/MapMarker.h"
#include "platform/ui/application/Application.h"
#include "platform/ui/controllers/AlertController.h"
#include "platform/ui/views/NavigationItem.h"
#include "runtime/AdSettings.h"
#include "runtime/VelkApplication.h"
#include "tests/places/PlacesFixture.h"

#include <gtest/gtest.h>

namespace harrowmere::fixtures {
namespace {

namespace kits = platform::kits;
namespace ui = platform::ui;

class MapScreenTest : public PlacesFixture {
protected:
    // The settings are spliced in as raw JSON members and may not be empty, because a comma stands
    // before them. The screen is returned once its spinner has left the view, which marks the end
    // of loading. EXPECT is used because a googletest ASSERT cannot stand in a function that
    // returns a value.
    std::shared_ptr<VelkMapViewController> open(const std::string& settings) {
        setScreens(R"([{"itemId":"map","itemType":"Quor_teskMapViewer","itemNickname":"Map",)" + settings +
                   R"(},{"itemId":"info","itemType":"OpenedPlaceScreen","itemNickname":"Info"}])");
        auto screen = show<VelkMapViewController>("map");
        EXPECT_TRUE(waitFor([&] { return screen->activityIndicator->superview() == nullptr; }));
        return screen;
    }
    // Lets the camera come to rest and the refresh that follows it run.
    void settleMarkers() {
        // The added tenth keeps the wait clear of the exact end of the delay, and drain then runs
        // whatever the refresh has queued.
        settle(kits::MapView::animationDuration + VelkMapViewController::markerDelay + 0.1);
        drain();
    }
    // A marker without a title gives an empty string, so the list keeps one entry for each marker.
    static std::vector<std::string> titles(const std::vector<std::shared_ptr<kits::MapMarker>>& markers) {
        std::vector<std::string> names;
        for (const auto& marker : markers) {
            names.push_back(marker->title.value_or(""));
        }
        return names;
    }
    // Gives the presentation time to finish first. The result is null when nothing is presented or
    // when it is not an alert.
    std::shared_ptr<ui::AlertController> presented(VelkMapViewController& screen) {
        settle();
        return std::dynamic_pointer_cast<ui::AlertController>(screen.presentedViewController());
    }
    static std::vector<std::string> actionTitles(const ui::AlertController& alert) {
        std::vector<std::string> names;
        for (const auto& action : alert.actions()) {
            names.push_back(action->title());
        }
        return names;
    }
};

TEST_F(MapScreenTest, TheRadiusFilterFollowsTheCameraAFifthOfASecondAfterItStops) {
    // Here and Twin lie 0.01 degrees from the opening camera, about 1.1 km, and Away about 112 km.
    // Away's latitude is text and is read just like a number.
    const auto screen = open(R"("searchRadius":"5","zoomScale":"11","childItems":[
        {"name":"Here","latitude":40.01,"longitude":-74},
        {"name":"Twin","latitude":40.01,"longitude":-74},
        {"name":"Away","latitude":"41.01","longitude":-74}])");
    settleMarkers();
    EXPECT_EQ(screen->mapView->camera().target, (kits::Coordinate{40, -74}));
    EXPECT_EQ(screen->mapView->camera().zoom, 11);
    EXPECT_EQ(titles(screen->visibleMarkers), (std::vector<std::string>{"Here", "Twin"}))
        << "places at one spot keep a marker each";

    // One degree north turns the distances round: Away is now 0.01 degrees from the target and the
    // twins are 0.99.
    screen->mapView->setCamera({{41, -74}, 11, 0, 0});
    // A tenth of a second is short of the fifth that must pass; with the further 0.15 it comes to
    // 0.25 and is beyond it.
    settle(0.1);
    drain();
    EXPECT_EQ(titles(screen->visibleMarkers), (std::vector<std::string>{"Here", "Twin"})) << "not yet";
    settle(0.15);
    drain();
    EXPECT_EQ(titles(screen->visibleMarkers), std::vector<std::string>{"Away"});
    EXPECT_EQ(screen->mapView->markers().size(), 1U) << "the old markers left the map";
}

TEST_F(MapScreenTest, ThePlacesWithinTheRadiusAndTheChosenCategory) {
    // Plain, 0.04 degrees away, lies at about 4.4 km or 2.8 miles, and Outside, at 0.08, at about
    // 8.9 km or 5.5 miles, so a radius of 5 falls between them in either unit.
    const auto screen = open(R"("searchRadius":"5","childItems":[
        {"name":"Cafe","category":"Food","latitude":40.01,"longitude":-74},
        {"name":"Museum","category":"Art","latitude":40.02,"longitude":-74},
        {"name":"Numbered","category":3,"latitude":40.03,"longitude":-74},
        {"name":"Plain","latitude":40.04,"longitude":-74},
        {"name":"Outside","latitude":40.08,"longitude":-74}])");
    settleMarkers();
    // The prompt comes first and the categories follow in alphabetical order, Art before Food
    // although Food is listed first. A category that is a number gets no entry.
    EXPECT_EQ(screen->categories, (std::vector<std::string>{"Select An Option", "Art", "Food"}));
    EXPECT_EQ(titles(screen->visibleMarkers),
              (std::vector<std::string>{"Cafe", "Museum", "Numbered", "Plain"}));
    screen->selectedItem("Food");
    settleMarkers();
    // A place that names no category stays under every choice, while one whose category is not
    // text drops out as soon as a category is chosen.
    EXPECT_EQ(titles(screen->visibleMarkers), (std::vector<std::string>{"Cafe", "Plain"}));
    // The prompt entry is not a category: choosing it lifts the filter.
    screen->selectedItem("Select An Option");
    settleMarkers();
    EXPECT_EQ(screen->visibleMarkers.size(), 4U);
}

// The category wheel, not under the banner (nor, in a tab, under the tab bar).
TEST_F(MapScreenTest, TheCategoryPickerLiesAboveTheBanner) {
    // Switched on before the screen opens, so that it comes up with its banner.
    AdSettings::shared().adsOn = true;
    const auto screen =
        open(R"("childItems":[{"name":"Cafe","category":"Food","latitude":40.01,"longitude":-74}])");
    settleMarkers();
    screen->rightBarButtonItemTapped();
    settle();
    ASSERT_NE(screen->picker, nullptr);
    // The two views have different parents, so both rectangles are converted to one common space
    // before their edges are compared.
    const auto banner = screen->bannerView()->convertRectTo(screen->bannerView()->bounds(), nullptr);
    EXPECT_LE(screen->picker->convertRectTo(screen->picker->bounds(), nullptr).maxY(), banner.minY());
}

TEST_F(MapScreenTest, MarkersComeFromTheFileOrTheChildItemsAndUnreadablePlacesAreLeftOut) {
    // The second place has a latitude that is no number. It has to drop out alone, leaving the
    // rest of the file in use.
    server.answer("/places.json", {.body = R"([{"name":"From file","latitude":"40.5","longitude":-74},
        {"latitude":"north","longitude":-74}])"});
    server.answer("/junk.json", {.body = "junk"});
    struct Case {
        std::string address;
        std::vector<std::string> markers;
    };
    // A file that can be read replaces the item's own places and does not add to them. One that
    // cannot be parsed, or that the server does not have, makes the screen fall back to them.
    for (const auto& [address, markers] :
         {Case{"{{server}}/places.json", {"From file"}}, Case{"{{server}}/junk.json", {"Inline"}},
          Case{"{{server}}/missing.json", {"Inline"}}}) {
        VelkApplication::setShared(std::make_shared<VelkApplication>());
        platform::ConsoleCapture console;
        const auto screen = open(R"("jsonDataURL":")" + address +
                                 R"(","childItems":[{"name":"Inline","latitude":40.1,"longitude":-74.1}])");
        settleMarkers();
        EXPECT_EQ(titles(screen->mapView->markers()), markers) << address;
        EXPECT_TRUE(screen->navigationItem()->rightBarButtonItem()->isEnabled());
        // Only places.json holds the unreadable latitude. The message quotes the value as JSON
        // text, hence the inner quotation marks.
        if (address.find("places") != std::string::npos) {
            EXPECT_TRUE(console.contains("Couldn't serialize degree: '\"north\"'"));
        }
    }
}

TEST_F(MapScreenTest, WithoutPlacesTheSpinnerStopsAndTheCategoryStaysOff) {
    // Neither source yields a place: the item has no childItems, and no answer is registered for
    // this address.
    const auto screen = open(R"("jsonDataURL":"{{server}}/missing.json")");
    EXPECT_EQ(screen->activityIndicator->superview(), nullptr);
    EXPECT_FALSE(screen->navigationItem()->rightBarButtonItem()->isEnabled());
}

TEST_F(MapScreenTest, TheMapShowsItsMarkersAtTheirProjectedPoints) {
    server.answer("/blue.png", {.body = std::string(), .contentType = "image/png"});
    const auto screen = open(R"("zoomScale":"13","childItems":[
        {"name":"A","latitude":40.005,"longitude":-74.005},{"name":"B","latitude":39.995,"longitude":-73.99}])");
    settleMarkers();
    ASSERT_EQ(screen->mapView->markers().size(), 2U);
    const auto picture = render("places-map.png");
    // The projection gives points inside the map view, so the view's own origin is added to find
    // them in the picture. A tip at 100, 200 under an origin of 0, 64 is sampled at 100, 234.
    const auto mapOrigin = screen->mapView->convertPointTo({0, 0}, nullptr);
    for (const auto& marker : screen->mapView->markers()) {
        const auto tip = screen->mapView->projection().pointForCoordinate(marker->position);
        // The pin's red head sits above its point.
        const auto head = picture.pixelColor(static_cast<int>(mapOrigin.x + tip.x),
                                             static_cast<int>(mapOrigin.y + tip.y - 30));
        // Wide limits tell red from the map around it without depending on the pin's exact shade.
        EXPECT_GT(head.red, 0.5) << marker->title.value_or("");
        EXPECT_LT(head.green, 0.3);
    }
}

TEST_F(MapScreenTest, TheMapTypeSheetMarksTheCurrentTypeAndChangesIt) {
    const auto screen = open(R"("childItems":[])");
    screen->presentUpdateTerrainAlert();
    auto sheet = presented(*screen);
    ASSERT_NE(sheet, nullptr);
    EXPECT_EQ(sheet->alertTitle(), "Update Terrain");
    EXPECT_EQ(actionTitles(*sheet),
              (std::vector<std::string>{"None", "Hybrid", "Terrain", "Normal", "Satellite", "Cancel"}));
    // The destructive style marks the type in use, Normal at this point, and the types that can be
    // chosen instead keep the default style.
    EXPECT_EQ(sheet->actions()[3]->style(), ui::AlertActionStyle::Destructive);
    EXPECT_EQ(sheet->actions()[4]->style(), ui::AlertActionStyle::Default);
    sheet->answer("Satellite");
    settle();
    EXPECT_EQ(screen->mapView->mapType(), kits::MapType::satellite);
    EXPECT_EQ(screen->terrainButton->frame().size.width, kits::MapRoundButton::side);
}

TEST_F(MapScreenTest, AMarkerOffersDirectionsAndItsScreen) {
    // Linked names a screen by text. The second place has no name, and its screenItemID is a
    // number, which does not count as a link.
    const auto screen =
        open(R"("childItems":[{"name":"Linked","latitude":40.01,"longitude":-74,"screenItemID":"info"},
        {"latitude":40.02,"longitude":-74,"screenItemID":7}])");
    settleMarkers();
    auto markers = screen->mapView->markers();
    screen->displayInfo(*markers[1]);
    auto alert = presented(*screen);
    ASSERT_NE(alert, nullptr);
    EXPECT_EQ(alert->alertTitle(), "Placeholder Name");
    EXPECT_EQ(actionTitles(*alert), (std::vector<std::string>{"Get Directions", "Cancel"}));
    alert->answer("Get Directions");
    settle();
    ASSERT_FALSE(ui::Application::shared().openRequests().empty());
    // The device is the start and the marker the destination. Whole degrees keep one decimal, so
    // 40 is written as 40.0.
    EXPECT_EQ(ui::Application::shared().openRequests().back().url.absoluteString(),
              "https://maps.google.com/?saddr=40.0,-74.0&daddr=40.02,-74.0");

    // Without access to the location there is no starting point, so directions are no longer
    // offered and only the linked screen remains.
    location().setAuthorizationStatus(kits::AuthorizationStatus::denied);
    screen->displayInfo(*markers[0]);
    alert = presented(*screen);
    ASSERT_NE(alert, nullptr);
    EXPECT_EQ(actionTitles(*alert), (std::vector<std::string>{"More Info", "Cancel"}));
    alert->answer("More Info");
    settle();
    EXPECT_EQ(navigation->viewControllers().size(), 2U);
}

TEST_F(MapScreenTest, WithoutALocationTheCameraOpensAtFiftyFifty) {
    // Turned off before opening, so the screen finds no position and falls back to its fixed
    // target.
    location().setServicesEnabled(false);
    platform::ConsoleCapture console;
    const auto screen = open(R"("zoomScale":15,"childItems":[])");
    settleMarkers();
    EXPECT_EQ(screen->mapView->camera().target, (kits::Coordinate{50, 50}));
    EXPECT_EQ(screen->mapView->camera().zoom, 12) << "a zoom that is not text counts as absent";
    // Text that is no number gives zoom 0 and not the default of 12, and a number too large for
    // its type is held at 22.
    for (const auto& [zoomText, zoom] :
         {std::pair{"15", 15.0F}, std::pair{"abc", 0.0F}, std::pair{"1e999", 22.0F}}) {
        VelkApplication::setShared(std::make_shared<VelkApplication>());
        const auto other = open(std::string(R"("zoomScale":")") + zoomText + R"(","childItems":[])");
        settleMarkers();
        EXPECT_EQ(other->mapView->camera().zoom, zoom) << zoomText;
    }
    // The message goes on with a source line number, which is left out so that edits to that
    // source do not break the check.
    EXPECT_TRUE(console.contains("VelkMapViewController Error: function: 'setLocation()' line: '"));
}

TEST(MapJSONTest, CoordinatesKeysAndParsing) {
    // The key is latitude and longitude written one after the other, each with at least one
    // decimal and with nothing between them unless the second is negative.
    EXPECT_EQ(coordinateKey({50, 50}), "50.050.0");
    EXPECT_EQ(coordinateKey({37.7749, -122.4194}), "37.7749-122.4194");
    platform::ConsoleCapture console;
    // An empty list is a valid answer with no places, unlike the two calls below, which give no
    // list at all.
    EXPECT_EQ(VelkMapJSONSerialization::getJSONArray("[]")->size(), 0U);
    EXPECT_EQ(VelkMapJSONSerialization::getJSONArray("[1,2]"), std::nullopt);
    EXPECT_EQ(VelkMapJSONSerialization::getJSONArray("{}"), std::nullopt);
    // Valid JSON of the wrong shape, a list of numbers or an object, is turned away without this
    // message.
    EXPECT_FALSE(console.contains("JSON Data was not parsed properly"));
    EXPECT_EQ(VelkMapJSONSerialization::getJSONArray("nope"), std::nullopt);
    EXPECT_TRUE(
        console.contains("VelkMapJSONSerialization Error function: 'getJSONArray(fromData:)' line: '"));
    // One coordinate is text and the other a number, showing that the two forms can be mixed in
    // one place.
    const auto marker = VelkMapJSONSerialization::makeMarker(
        platform::Json{{"name", "A"}, {"latitude", "40.7"}, {"longitude", -74}});
    ASSERT_NE(marker, nullptr);
    EXPECT_EQ(marker->title, "A");
    EXPECT_EQ(marker->position, (kits::Coordinate{40.7, -74}));
}

} // namespace
} // namespace harrowmere::fixtures
