/*
 * Checks how place lists are read, filtered by radius and category, sorted by distance and handed
 * out in pages, and how configured and directions addresses are written. The location tests share
 * one device position, set globally before each test, and one manager that supplies it to the
 * helper. Paging works as a chain: the page that one call returns goes into the next with its
 * places, bounds and end flag. The address tests need neither the fixture nor a location.
 */
#include "places/PlaceAddress.h"
#include "places/VelkNearMeHelper.h"
#include "platform/core/Bundle.h"
#include "platform/core/ConsoleLog.h"
#include "platform/kits/GeodesicDistance.h"
#include "tests/support/LoopbackServer.h"
#include "tests/support/system/SystemFixture.h"

#include <cmath>
#include <fstream>
#include <gtest/gtest.h>
#include <set>

namespace harrowmere::fixtures {
namespace {

using platform::Json;
using platform::kits::AuthorizationStatus;
using platform::kits::Location;
using platform::kits::LocationServices;

// Places made at longitude -74 with a higher latitude lie due north of this point, so their order
// by latitude is also their order by distance.
constexpr Location device{40, -74, 0};

Place placeAt(double latitude, double longitude, std::string name = "") {
    return Json{{"name", std::move(name)}, {"latitude", latitude}, {"longitude", longitude}};
}

class PlaceDataTest : public fixtures::SystemFixture {
protected:
    void SetUp() override {
        SystemFixture::SetUp();
        LocationServices::shared().setAuthorizationStatus(AuthorizationStatus::authorizedWhenInUse);
        LocationServices::shared().setFix(device);
    }
    NearMePage page(const PlaceList& places, NearMePage from, std::optional<double> radius = 1000) {
        // Worked out in a statement of its own because the page is moved away in the call below.
        // An empty page gives a target of 50, one of 100 places gives 150 and one of 200 gives
        // 250.
        const int target = static_cast<int>(from.places.size()) + 50;
        return VelkNearMeHelper::getPlacesNearMe(places, std::move(from), radius, std::nullopt, manager.get(),
                                                 target);
    }
    bool sortedNearestFirst(const PlaceList& places) const {
        // is_sorted objects only when a place is closer than the one before it, so places at equal
        // distances may stand in either order.
        return std::ranges::is_sorted(places, [this](const Place& a, const Place& b) {
            return VelkNearMeHelper::isCloser(a, b, *manager);
        });
    }

    std::shared_ptr<platform::kits::LocationManager> manager =
        std::make_shared<platform::kits::LocationManager>();
};

TEST_F(PlaceDataTest, TwoHundredPlacesComeInPagesOfAHundredThenTwoHundredThenTheEnd) {
    PlaceList places;
    // Shuffled distances, so that the sort has work to do.
    for (int index = 0; index < 200; ++index) {
        // 37 and 200 have no common factor, so the indexes yield every value from 0 to 199 once,
        // in the order 0, 37, 74, 111, 148, 185, 22 and so on. All distances differ, and the
        // farthest is only about 0.02 degrees away, well within the default radius.
        places.push_back(placeAt(40 + ((index * 37) % 200) * 0.0001, -74, std::to_string(index)));
    }
    struct Step {
        std::size_t count;
        bool ended;
        int lower, upper;
    };
    NearMePage state;
    // A call that adds a page of 100 sets the lower bound to the new count and the upper bound 50
    // beyond it. The third call has nothing to add, so count and bounds stay as they were and only
    // the end flag changes: the end is reported one call after the last place was handed out.
    for (const auto& [count, ended, lower, upper] :
         {Step{100, false, 100, 150}, Step{200, false, 200, 250}, Step{200, true, 200, 250}}) {
        state = page(places, std::move(state));
        EXPECT_EQ(state.places.size(), count);
        EXPECT_EQ(state.didEndReached, ended);
        EXPECT_EQ(state.lowerBound, lower);
        EXPECT_EQ(state.upperBound, upper);
        EXPECT_TRUE(sortedNearestFirst(state.places));
    }
    // A set drops repeated names, so 200 names from a list of 200 places also mean that none is
    // missing.
    std::set<std::string> names;
    for (const auto& place : state.places) {
        names.insert(place["name"].get<std::string>());
    }
    EXPECT_EQ(names.size(), 200U) << "no place is listed twice";
}

TEST_F(PlaceDataTest, ThePlacesWithinTheRadiusAndOfTheCategory) {
    const auto miles = [](const Place& place) {
        return platform::kits::geodesicDistance(device, *nearMeCoordinates(place)) / metresPerMile;
    };
    const Place edge = placeAt(40.07, -74, "edge");
    // Measured from the edge place itself, so that place lies exactly on the limit, with no
    // rounding between the two. The cafe is nearer and the far place is well outside.
    const double radius = miles(edge);
    Place cafe = placeAt(40.01, -74, "cafe");
    cafe["category"] = "Cafe";
    const PlaceList places{edge, placeAt(40.2, -74, "far"), cafe};
    struct Case {
        double radius;
        std::optional<std::string> category;
        std::vector<std::string> names;
    };
    // The limit is inclusive: the edge place counts at its own distance and drops out at the next
    // smaller double. Categories are compared with case, so "cafe" finds nothing, and a place
    // without a category is left out as soon as one is asked for.
    for (const auto& [caseRadius, category, names] : {
             Case{radius, std::nullopt, {"cafe", "edge"}},
             Case{std::nextafter(radius, 0.0), std::nullopt, {"cafe"}},
             Case{radius, std::string("Cafe"), {"cafe"}},
             Case{radius, std::string("cafe"), {}},
         }) {
        const auto found =
            VelkNearMeHelper::getPlacesNearMe(places, {}, caseRadius, category, manager.get(), 50);
        std::vector<std::string> seen;
        for (const auto& place : found.places) {
            seen.push_back(place["name"].get<std::string>());
        }
        // The order is compared too: the cafe comes first in the result although the edge place
        // leads the input.
        EXPECT_EQ(seen, names) << caseRadius;
        EXPECT_TRUE(found.didEndReached);
    }
}

TEST_F(PlaceDataTest, CoordinatesAreBothTextsOrBothNumbers) {
    struct Case {
        Json latitude, longitude;
        bool listed;
    };
    // A text must be a plain decimal number from end to end, so a leading space, a decimal comma
    // and "nan" are refused. So is "0x28", which would be a valid 40 if hexadecimal were read. 95
    // is a number but lies beyond the latitude limit of 90, and Json() is null.
    for (const auto& [latitude, longitude, listed] : {
             Case{"40.01", "-74.0", true},
             Case{40.01, -74, true},
             Case{"40.01", -74, false},
             Case{40.01, "-74", false},
             Case{" 40.01", "-74", false},
             Case{"40,01", "-74", false},
             Case{"nan", "-74", false},
             Case{"0x28", "-74", false},
             Case{"95", "-74", false},
             Case{Json(), -74, false},
         }) {
        const PlaceList places{Json{{"latitude", latitude}, {"longitude", longitude}}};
        // The accepted point is less than a mile away and the radius is 100, so when a place is
        // missing the cause is its coordinates and not its distance.
        const auto found =
            VelkNearMeHelper::getPlacesNearMe(places, {}, 100, std::nullopt, manager.get(), 50);
        EXPECT_EQ(found.places.size(), listed ? 1U : 0U) << latitude << " " << longitude;
    }
}

TEST_F(PlaceDataTest, WithoutARadiusALocationOrAManagerNothingQualifies) {
    const PlaceList places{placeAt(40.01, -74)};
    // A missing radius lets nothing through; it does not mean an unlimited one.
    EXPECT_TRUE(page(places, {}, std::nullopt).places.empty());
    // Without a manager the list counts as ended, so a caller has no reason to ask for more, and
    // the upper bound is the target that was passed in.
    const auto noManager = VelkNearMeHelper::getPlacesNearMe(places, {}, 100, std::nullopt, nullptr, 50);
    EXPECT_TRUE(noManager.didEndReached);
    EXPECT_EQ(noManager.upperBound, 50);
    // Comes last because the fix is shared by the whole process and would stay away for the checks
    // above.
    LocationServices::shared().setFix(std::nullopt);
    const auto noFix = page(places, {});
    EXPECT_TRUE(noFix.places.empty());
    EXPECT_TRUE(noFix.didEndReached);
}

TEST_F(PlaceDataTest, OnlyArraysOfObjectsArePlaceLists) {
    struct Case {
        std::string data;
        std::optional<std::size_t> count;
    };
    // The optional separates an empty list, which has a count of 0, from data that is no list at
    // all. One wrong element rejects everything, as in "[{}, 3]", while an empty object is kept.
    // The 100000 open brackets must come back as a failure and not exhaust the stack.
    for (const auto& [data, count] :
         {Case{"[]", 0}, Case{R"([{"name":"a"},{}])", 2}, Case{"{}", std::nullopt},
          Case{"[1,2]", std::nullopt}, Case{"[{}, 3]", std::nullopt}, Case{"not json", std::nullopt},
          Case{std::string(100000, '['), std::nullopt}}) {
        const auto list = VelkNearMeHelper::getPlacesArray(data);
        EXPECT_EQ(list ? std::optional(list->size()) : std::nullopt, count) << data.substr(0, 20);
    }
}

TEST_F(PlaceDataTest, PlacesFilesAreReadOverHttpOrFromTheBundleOnly) {
    testsupport::LoopbackServer server;
    // The body is returned although the content type says HTML, so the helper does not insist on a
    // JSON type.
    server.answer("/places.json", {.body = "[]", .contentType = "text/html"});
    platform::ConsoleCapture console;
    EXPECT_EQ(VelkNearMeHelper::getJSONTextData(*platform::Url::fromString(server.url("/places.json"))),
              "[]");
    EXPECT_EQ(VelkNearMeHelper::getJSONTextData(*platform::Url::fromString(server.url("/missing.json"))),
              std::nullopt);
    // The expected text is cut off just before the line number and taken up again after it, so
    // that edits to the helper do not break the test.
    EXPECT_TRUE(
        console.contains("VelkNearMeHelper Error: function: 'getJSONTextData(jsonDataTextURL:)' line: '"));
    EXPECT_TRUE(console.contains("'. We had trouble parsing the text data at the URL"));

    const auto outside = home() / "secret.json";
    // The temporary stream closes at the end of the statement, so the file is complete before it
    // is read. Its content is a valid list, which leaves its place outside the bundle as the
    // reason for the refusal.
    std::ofstream(outside) << "[]";
    EXPECT_EQ(VelkNearMeHelper::getJSONTextData(platform::Url::fileUrl(outside)), std::nullopt);
    EXPECT_TRUE(console.contains("places are read over http(s) or from the bundle"));
}

TEST(PlaceAddressTest, ConfiguredAddressesKeepTheirEscapesAndEncodeTheRest) {
    struct Case {
        std::string text;
        std::optional<std::string> address;
    };
    // A percent sign is kept only when two hexadecimal digits follow it: "%20" stays, while "%.j",
    // "%zz" and a final "%2" get their sign written as "%25". Other bytes are encoded one at a
    // time, so the two bytes of an accented e become "%C3%A9". A lone 0xFF is not valid UTF-8 and
    // gives no address.
    for (const auto& [text, address] : {
             Case{"http://h/a b.json", "http://h/a%20b.json"},
             Case{"http://h/a%20b.json", "http://h/a%20b.json"},
             Case{"http://h/100%.json", "http://h/100%25.json"},
             Case{"http://h/%zz%2", "http://h/%25zz%252"},
             Case{"http://h/caf\xc3\xa9", "http://h/caf%C3%A9"},
             Case{"http://h/\xff", std::nullopt},
         }) {
        const auto url = configuredAddress(text);
        EXPECT_EQ(url ? std::optional(url->absoluteString()) : std::nullopt, address) << text;
    }
}

TEST(PlaceAddressTest, DirectionsGoFromTheDeviceToThePlace) {
    // The device is the start and the place the destination. Whole degrees are written with a
    // decimal, 40 as "40.0", and longer fractions keep all their digits.
    EXPECT_EQ(directionsAddress({37.33233141, -122.0312186}, {40, -74}),
              "https://maps.google.com/?saddr=37.33233141,-122.0312186&daddr=40.0,-74.0");
}

} // namespace
} // namespace harrowmere::fixtures
