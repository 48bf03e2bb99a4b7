/*
 * Tests the near-me list: it loads places from the item or from a file, keeps those within the
 * radius with the nearest first, shows them a page at a time, and searches them. Permission and
 * position are set on the fixture's location service, as they decide whether a load starts and
 * what an empty list says. The end of a load is seen through displayingLoadImage, so the tests
 * wait for it to go false before they read filteredArray, the rows now shown. Tests that loop over
 * cases replace the shared application in each round so that nothing carries over.
 */
#include "places/VelkNearMeLocation.h"

#include "foundation/VelkPickerView.h"
#include "places/MilesAwayCell.h"
#include "platform/core/JsonAccess.h"
#include "platform/kits/BannerView.h"
#include "platform/ui/application/Application.h"
#include "platform/ui/views/NavigationItem.h"
#include "runtime/AdSettings.h"
#include "runtime/VelkApplication.h"
#include "tests/places/PlacesFixture.h"
#include "tests/support/ShownLabels.h"

#include <gtest/gtest.h>

namespace harrowmere::fixtures {
namespace {

namespace ui = platform::ui;
using platform::kits::AuthorizationStatus;

// Places due north of the device, `step` degrees of latitude apart, named by their index.
std::string placesNorth(int count, double step, int firstIndex = 0) {
    std::string json = "[";
    // Index 0 lies one step out and not at the device itself, so distance grows with the index and
    // the nearest-first order is also the order of the names. With a step of 0.0001, Place 199
    // lies at 40.02, about 1.4 miles away. The coordinates are written with six decimals, so a
    // finer step would be lost.
    for (int index = 0; index < count; ++index) {
        json += (index ? "," : "") + std::string(R"({"name":"Place )") + std::to_string(firstIndex + index) +
                R"(","category":"Cafe","latitude":)" + std::to_string(40 + (index + 1) * step) +
                R"(,"longitude":-74})";
    }
    return json + "]";
}

class NearMeTest : public PlacesFixture {
protected:
    // The settings become raw JSON members after a comma, so they may not be empty. The screen is
    // returned without waiting for its load, because some cases are not meant to start one; the
    // others call loaded next.
    std::shared_ptr<VelkNearMeLocation> open(const std::string& settings) {
        setScreens(R"([{"itemId":"near","itemType":"VelkNearMeLocation","itemNickname":"Near Me",)" +
                   settings + R"(},{"itemId":"info","itemType":"OpenedPlaceScreen","itemNickname":"Info"}])");
        return show<VelkNearMeLocation>("near");
    }
    // This is also true at once when no load is under way, so it shows the end of a load only
    // where one has been started.
    bool loaded(const VelkNearMeLocation& screen) {
        return waitFor([&] { return !screen.displayingLoadImage; });
    }
    // A place without a name gives an empty string, so there is one entry for each row shown.
    std::vector<std::string> rowNames(const VelkNearMeLocation& screen) const {
        std::vector<std::string> names;
        for (const auto& place : screen.filteredArray) {
            names.push_back(platform::jsonText(place, "name").value_or(""));
        }
        return names;
    }
    // Only a row on screen has a cell, so the row is scrolled into view as a finger would.
    MilesAwayCell& row(VelkNearMeLocation& screen, int index) {
        screen.locationTableView->scrollToRow({0, index}, platform::ui::TableViewScrollPosition::Bottom,
                                              false);
        // The layout pass makes the table build cells for the new scroll position; without it the
        // row may not have one yet. The reference returned does not keep the cell alive, the table
        // does.
        screen.locationTableView->layoutIfNeeded();
        const auto cell = screen.locationTableView->cellForRowAt({0, index});
        EXPECT_NE(cell, nullptr) << "row " << index;
        return static_cast<MilesAwayCell&>(*cell);
    }
};

TEST_F(NearMeTest, RowsShowTheNearestPlacesWithTheirMiles) {
    server.answer("/icon.png", {.body = "", .contentType = "image/png"});
    // 1609.344 m is one mile; the second place lies about 1234.57 miles away, the third
    // beyond the radius.
    const auto screen = open(R"("searchRadius":"1300","childItems":[
        {"name":"Far","category":"Museum","latitude":"57.8","longitude":"-74.0"},
        {"name":"Near","category":"Cafe","latitude":40.0144722,"longitude":-74,"markerImageURL":"{{server}}/icon.png"},
        {"name":"Beyond","latitude":70,"longitude":-74}])");
    ASSERT_TRUE(loaded(*screen));
    // Far is listed first but comes second, as rows are sorted by distance. Beyond lies 30 degrees
    // away, over 2000 miles, against a radius of 1300.
    EXPECT_EQ(rowNames(*screen), (std::vector<std::string>{"Near", "Far"}));
    auto& near = row(*screen, 0);
    // 0.0144722 degrees of latitude are about 1609 m, one mile, shown with two decimals.
    EXPECT_EQ(near.milesAmtLabel->text(), "1.00");
    EXPECT_EQ(near.categoryLabel->text(), "Cafe");
    EXPECT_EQ(near.iconWidth, near.bounds().size.height / 2);
    EXPECT_EQ(row(*screen, 1).iconWidth, 0) << "no icon address: the icon takes no room";
    EXPECT_TRUE(row(*screen, 1).milesAmtLabel->adjustsFontSizeToFitWidth());
    EXPECT_TRUE(screen->rightButton->isEnabled());
    // Categories keep the order of the item's list, not that of the distances, and there is no
    // prompt entry here.
    EXPECT_EQ(screen->categories, (std::vector<std::string>{"Museum", "Cafe"}));
    render("near-me.png");
}

// With banner ads on, a finger dragging to the end brings the last row out from under the banner.
TEST_F(NearMeTest, TheLastRowCanBeScrolledAboveTheBanner) {
    // Set before the screen opens, so that it makes room for the banner from the start.
    AdSettings::shared().adsOn = true;
    const auto screen = open(R"("searchRadius":"100","childItems":)" + placesNorth(12, 0.0001));
    ASSERT_TRUE(loaded(*screen));
    ASSERT_GT(screen->shownBannerHeight(), 0);
    // Six long drags are meant to be more than twelve rows need, so the list ends at its lowest
    // position, and each settle lets the movement come to rest.
    for (int drag = 0; drag < 6; ++drag) {
        touches().pan({{180, 500}, {180, 300}, {180, 100}}, 0.2);
        settle();
    }
    const auto& table = screen->locationTableView;
    const auto last = table->convertRectTo(table->rectForRow({0, 11}), nullptr);
    const auto banner = screen->bannerView()->convertRectTo(screen->bannerView()->bounds(), nullptr);
    // Near in both directions: the row may be neither hidden under the banner nor left hanging
    // well above it.
    EXPECT_NEAR(last.maxY(), banner.minY(), 1);
}

TEST_F(NearMeTest, ReachingTheLastRowLoadsTheNextPageUntilTheEnd) {
    server.answer("/places.json", {.body = placesNorth(200, 0.0001), .contentType = "text/plain"});
    const auto screen = open(R"("searchRadius":"100","jsonDataURL":"{{server}}/places.json")");
    ASSERT_TRUE(loaded(*screen));
    // A page holds 100 places, so half of the 200 are shown after the first load.
    EXPECT_EQ(screen->filteredArray.size(), 100U);
    // The count is expected to be 200 twice: the first pass brings the second page, and the next
    // finds nothing more and marks the end.
    for (const std::size_t expected : {200U, 200U}) {
        auto& cell = row(*screen, static_cast<int>(screen->filteredArray.size()) - 1);
        // Displaying the last row is the signal that asks for the next page; it is sent directly
        // here with that row's index.
        screen->willDisplayCell(*screen->locationTableView, cell,
                                {0, static_cast<int>(screen->filteredArray.size()) - 1});
        ASSERT_TRUE(loaded(*screen));
        EXPECT_EQ(screen->filteredArray.size(), expected);
    }
    EXPECT_TRUE(screen->didEndReached);
    // Both pages come from the one download, so reaching the end of the list sends no further
    // request.
    EXPECT_EQ(server.requestCount(), 1U) << "the places file is read once per screen";
    auto& last = row(*screen, 199);
    screen->willDisplayCell(*screen->locationTableView, last, {0, 199});
    // Checked without waiting, as a load would set the flag as soon as it began.
    EXPECT_FALSE(screen->displayingLoadImage) << "after the end nothing more loads";
}

TEST_F(NearMeTest, ThePermissionFlowForEachAuthorisation) {
    struct Case {
        AuthorizationStatus status;
        bool servicesOn;
        bool alert;
        bool asks;
        bool loads;
    };
    // A status not yet decided brings both the screen's alert and the system's question. Once
    // access is denied or restricted only the alert remains, and with location services off it
    // appears even though the app itself has permission.
    for (const auto& [status, servicesOn, alert, asks, loads] : {
             Case{AuthorizationStatus::notDetermined, true, true, true, false},
             Case{AuthorizationStatus::denied, true, true, false, false},
             Case{AuthorizationStatus::restricted, true, true, false, false},
             Case{AuthorizationStatus::authorizedAlways, true, false, false, true},
             Case{AuthorizationStatus::authorizedWhenInUse, true, false, false, true},
             Case{AuthorizationStatus::authorizedWhenInUse, false, true, false, false},
         }) {
        VelkApplication::setShared(std::make_shared<VelkApplication>());
        // Reset comes before the setters, whose values it would otherwise clear.
        location().reset();
        // With no answer prepared the system's question stays open, which is what lets the test
        // see that it was asked.
        location().setPermissionAnswer(std::nullopt);
        location().setAuthorizationStatus(status);
        location().setServicesEnabled(servicesOn);
        location().setFix(device);
        const auto screen =
            open(R"("searchRadius":"5","childItems":[{"name":"A","latitude":40.01,"longitude":-74}])");
        if (loads) {
            ASSERT_TRUE(loaded(*screen));
        }
        settle();
        EXPECT_EQ(alertTitle(), alert ? "Location Services Needed" : "") << static_cast<int>(status);
        EXPECT_EQ(location().isPermissionQuestionOpen(), asks);
        EXPECT_EQ(screen->filteredArray.size(), loads ? 1U : 0U);
        answerAlert("OK");
    }
}

TEST_F(NearMeTest, GrantingAccessLoadsWithoutReopening) {
    location().setAuthorizationStatus(AuthorizationStatus::notDetermined);
    // Holds the question open until the test answers it below, so the grant arrives while the
    // screen is already showing.
    location().setPermissionAnswer(std::nullopt);
    const auto screen =
        open(R"("searchRadius":"5","childItems":[{"name":"A","latitude":40.01,"longitude":-74}])");
    settle();
    answerAlert("OK");
    location().answerPermissionQuestion(true);
    // The list fills on the same screen: the change of permission alone has to start the load.
    ASSERT_TRUE(waitFor([&] { return screen->filteredArray.size() == 1; }));
}

TEST_F(NearMeTest, AFixThatArrivesAfterAnEmptyLoadReloadsTheList) {
    // Permission is given but there is no position, so the load runs and ends without rows.
    location().setFix(std::nullopt);
    const auto screen =
        open(R"("searchRadius":"5","childItems":[{"name":"A","latitude":40.01,"longitude":-74}])");
    ASSERT_TRUE(loaded(*screen));
    EXPECT_TRUE(screen->filteredArray.empty());
    // The empty load counts as having reached the end, so the reload brought by the fix has to
    // start over in spite of this flag.
    EXPECT_TRUE(screen->didEndReached);
    location().setFix(device);
    ASSERT_TRUE(waitFor([&] { return screen->filteredArray.size() == 1; }));
}

TEST_F(NearMeTest, AFailedLoadStopsTheIndicatorAndOffersRetry) {
    // No answer is registered for this address yet, so the download fails.
    const auto screen = open(R"("searchRadius":"5","jsonDataURL":"{{server}}/missing.json")");
    ASSERT_TRUE(waitFor([&] { return alertTitle() == "Error"; }));
    EXPECT_FALSE(screen->displayingLoadImage);
    EXPECT_EQ(alertButtons(), (std::vector<std::string>{"Retry", "Cancel"}));
    // Registered only now, so the retry succeeds where the first try failed. The farthest of the
    // three lies 0.03 degrees away, about 2 miles, well inside the radius.
    server.answer("/missing.json", {.body = placesNorth(3, 0.01)});
    answerAlert("Retry");
    ASSERT_TRUE(waitFor([&] { return screen->filteredArray.size() == 3; }));
}

TEST_F(NearMeTest, BadPlacesGiveAnEmptyListOrAnAlertNeverASpinnerForever) {
    // In turn: text in place of a list, a list of numbers, a near place but no radius, a file
    // address instead of a web one, and an answer that is an object and not a list. Each load must
    // come to an end and leave no rows.
    for (const std::string settings : {
             R"("searchRadius":"5","childItems":"none")",
             R"("searchRadius":"5","childItems":[1,2])",
             R"("childItems":[{"name":"A","latitude":40.01,"longitude":-74}])",
             R"("searchRadius":"5","jsonDataURL":"file:///etc/passwd")",
             R"("searchRadius":"5","jsonDataURL":"{{server}}/junk")",
         }) {
        server.answer("/junk", {.body = "{\"not\":\"a list\"}"});
        VelkApplication::setShared(std::make_shared<VelkApplication>());
        const auto screen = open(settings);
        ASSERT_TRUE(loaded(*screen)) << settings;
        EXPECT_TRUE(screen->filteredArray.empty());
        // Closes an alert that the settings may have raised before the next round begins.
        answerAlert("Cancel");
    }
}

TEST_F(NearMeTest, AnEmptyListSaysWhy) {
    // Five degrees of latitude are about 345 miles, far outside the radius of 5, so the list stays
    // empty even with a good position.
    const std::string beyondTheRadius =
        R"("searchRadius":"5","childItems":[{"name":"Far","category":"Cafe","latitude":45,"longitude":-74}])";
    struct Case {
        std::optional<platform::kits::Location> fix;
        AuthorizationStatus status;
        std::string message;
    };
    // The position is judged before the places: without a fix, or with access denied although a
    // fix exists, the message speaks of the location. Only when both are there does it say that
    // nothing is near.
    for (const auto& [fix, status, message] : {
             Case{std::nullopt, AuthorizationStatus::authorizedWhenInUse, "Your location is not available."},
             Case{device, AuthorizationStatus::denied, "Your location is not available."},
             Case{device, AuthorizationStatus::authorizedWhenInUse, "Nothing nearby."},
         }) {
        VelkApplication::setShared(std::make_shared<VelkApplication>());
        location().setFix(fix);
        location().setAuthorizationStatus(status);
        location().setPermissionAnswer(std::nullopt);
        const auto screen = open(beyondTheRadius);
        ASSERT_TRUE(loaded(*screen));
        // The denied case also raises the permission alert, which is closed before the message
        // underneath is looked for.
        answerAlert("OK");
        settle();
        EXPECT_TRUE(testsupport::showsLabel(*screen->view(), message)) << message;
    }
    // A search that finds nothing says nothing; the list says why again once the text clears.
    const auto screen = open(beyondTheRadius);
    ASSERT_TRUE(loaded(*screen));
    // The search is made active and its bar filled besides calling the filter, so the screen is in
    // the state that a real search leaves behind.
    screen->searchCon->setActive(true);
    screen->searchCon->searchBar()->setText("zzz");
    screen->filterContentForSearchText("zzz", "All");
    EXPECT_FALSE(testsupport::showsLabel(*screen->view(), "Nothing nearby."));
    screen->searchCon->searchBar()->setText("");
    screen->filterContentForSearchText("", "All");
    EXPECT_TRUE(testsupport::showsLabel(*screen->view(), "Nothing nearby."));
    // A place in range takes the message away.
    VelkApplication::setShared(std::make_shared<VelkApplication>());
    const auto listed =
        open(R"("searchRadius":"5","childItems":[{"name":"Near","latitude":40.01,"longitude":-74}])");
    ASSERT_TRUE(loaded(*listed));
    EXPECT_EQ(rowNames(*listed), std::vector<std::string>{"Near"});
    EXPECT_FALSE(testsupport::showsLabel(*listed->view(), "Nothing nearby."));
}

// The category wheel, not under the banner (nor, in a tab, under the tab bar).
TEST_F(NearMeTest, TheCategoryPickerLiesAboveTheBanner) {
    AdSettings::shared().adsOn = true;
    const auto screen = open(
        R"("searchRadius":"5","childItems":[{"name":"A","category":"Cafe","latitude":40.01,"longitude":-74}])");
    ASSERT_TRUE(loaded(*screen));
    // Sends the button's action directly, without a tap at a position on the bar.
    screen->rightButton->sendAction();
    settle();
    // The picker is added last, so it is the topmost subview; the cast gives null if something
    // else lies there.
    const auto picker = std::dynamic_pointer_cast<VelkPickerView>(screen->view()->subviews().back());
    ASSERT_NE(picker, nullptr);
    const auto banner = screen->bannerView()->convertRectTo(screen->bannerView()->bounds(), nullptr);
    EXPECT_LE(picker->convertRectTo(picker->bounds(), nullptr).maxY(), banner.minY());
}

TEST_F(NearMeTest, SearchCoversEveryPlaceAndClearingBringsThePagesBack) {
    // Joe's Diner lies 4.5 degrees away, about 311 miles, so it is missing from the pages and can
    // only be found by searching.
    const auto screen = open(R"("searchRadius":"5","childItems":[
        {"name":"Cafe Rio","category":"Food","latitude":40.01,"longitude":-74},
        {"name":"Joe's Diner","category":"CAFETERIA","latitude":44.5,"longitude":-74},
        {"name":"Cafe","latitude":40.02,"longitude":-74},
        {"category":"Cafe","latitude":40.03,"longitude":-74}])");
    ASSERT_TRUE(loaded(*screen));
    const auto paged = rowNames(*screen);
    // A place without a name is listed all the same, here as an empty string.
    EXPECT_EQ(paged, (std::vector<std::string>{"Cafe Rio", "Cafe", ""}));
    screen->filterContentForSearchText("caf", "All");
    // A hit may be in the name or in the category, whatever the case: "caf" is found in Cafe Rio
    // and in CAFETERIA. Places that lack either field are left out, so the plain Cafe and the
    // unnamed one do not appear.
    EXPECT_EQ(rowNames(*screen), (std::vector<std::string>{"Cafe Rio", "Joe's Diner"}));
    screen->filterContentForSearchText("", "All");
    EXPECT_EQ(rowNames(*screen), paged);
}

// Search lists every place, those whose coordinates lie off the globe too: they show no
// distance, as a place without coordinates does.
TEST_F(NearMeTest, APlaceOffTheGlobeShowsNoDistance) {
    // Pole is past 90 degrees of latitude, Pier beyond past 180 of longitude and Pier huge far
    // past both. None of them can be within the radius, so only Pier is listed before the search.
    const auto screen = open(R"("searchRadius":"5","childItems":[
        {"name":"Pier","category":"Food","latitude":40.01,"longitude":-74},
        {"name":"Pole","category":"Food","latitude":"95","longitude":"-74"},
        {"name":"Pier beyond","category":"Food","latitude":"40","longitude":"181"},
        {"name":"Pier huge","category":"Food","latitude":1e308,"longitude":1e308},
        {"name":"Pier nowhere","category":"Food"}])");
    ASSERT_TRUE(loaded(*screen));
    EXPECT_EQ(rowNames(*screen), std::vector<std::string>{"Pier"});
    screen->filterContentForSearchText("p", "All");
    ASSERT_EQ(rowNames(*screen).size(), 5U);
    // 0.01 degrees are about 1112 m, which divided by 1609.344 gives 0.69 miles.
    EXPECT_EQ(row(*screen, 0).milesAmtLabel->text(), "0.69");
    for (int index = 1; index < 5; ++index) {
        EXPECT_EQ(row(*screen, index).milesAmtLabel->text(), "")
            << rowNames(*screen)[static_cast<std::size_t>(index)];
    }
}

TEST_F(NearMeTest, APageThatArrivesDuringASearchLeavesTheResultsShown) {
    server.answer("/places.json", {.body = placesNorth(200, 0.0001)});
    const auto screen = open(R"("searchRadius":"100","jsonDataURL":"{{server}}/places.json")");
    ASSERT_TRUE(loaded(*screen));
    // Starts the second page by hand, so that the search below begins while the page is still on
    // its way.
    screen->loadLocations();
    screen->searchCon->setActive(true);
    screen->searchCon->searchBar()->setText("Place 199");
    screen->filterContentForSearchText("Place 199", "All");
    // During a search filteredTempArray holds the paged rows and filteredArray the hits, so the
    // arriving page must make only the first one grow.
    ASSERT_TRUE(waitFor([&] { return screen->filteredTempArray.size() == 200; }));
    // Place 199 belongs to the second page and is the only name with that text; the search goes
    // over all places and not just the pages shown.
    EXPECT_EQ(rowNames(*screen), std::vector<std::string>{"Place 199"});
    screen->filterContentForSearchText("", "All");
    EXPECT_EQ(screen->filteredArray.size(), 200U)
        << "the page that came meanwhile is there once the text clears";
}

TEST_F(NearMeTest, ARowOpensDirectionsItsScreenOrOffersBoth) {
    // Puts the device about 2500 miles from the places, which the radius of 5000 still takes in.
    location().setFix(platform::kits::Location{37.33233141, -122.0312186, 0});
    // Directions are offered when loadDrivingDirections is text, whatever it says: "false" and an
    // empty string both count, while a boolean true or a missing key does not.
    const auto screen = open(R"("searchRadius":"5000","childItems":[
        {"name":"Both","latitude":40,"longitude":-74,"screenItemID":"info","loadDrivingDirections":"false"},
        {"name":"Info","latitude":39.9,"longitude":-74,"screenItemID":"info"},
        {"name":"Directions","latitude":"39.8","longitude":"-74","loadDrivingDirections":""},
        {"name":"Neither","latitude":39.7,"longitude":-74,"loadDrivingDirections":true}])");
    ASSERT_TRUE(loaded(*screen));
    // The order is asserted because the selections below go by row index.
    ASSERT_EQ(rowNames(*screen), (std::vector<std::string>{"Both", "Info", "Directions", "Neither"}));
    const auto select = [&](int index) {
        screen->didSelectRowAt(*screen->locationTableView, {0, index});
        settle();
    };
    select(0);
    EXPECT_EQ(alertTitle(), "Directions Or More Information");
    EXPECT_EQ(alertButtons(),
              (std::vector<std::string>{"Load Directions", "Load More Information", "Cancel"}));
    answerAlert("Load Directions");
    // Exactly one request to open an address: it is the choice in the alert, not the row itself,
    // that opens the directions.
    ASSERT_EQ(ui::Application::shared().openRequests().size(), 1U);
    // The device's coordinates keep all their digits, and whole degrees get one decimal, so 40
    // becomes 40.0.
    EXPECT_EQ(ui::Application::shared().openRequests().back().url.absoluteString(),
              "https://maps.google.com/?saddr=37.33233141,-122.0312186&daddr=40.0,-74.0");

    // With directions as the only offer the row asks for confirmation and does not open them
    // straight away.
    select(2);
    EXPECT_EQ(alertTitle(), "Load Directions?");
    answerAlert("Cancel");
    // A row with neither offer does nothing: no alert appears and the list is still the only
    // screen.
    select(3);
    EXPECT_EQ(alertTitle(), "");
    EXPECT_EQ(navigation->viewControllers().size(), 1U);
    // With a linked screen as the only offer the row opens it without asking. It comes last
    // because the new screen then covers the list.
    select(1);
    EXPECT_EQ(navigation->viewControllers().size(), 2U);
}

} // namespace
} // namespace harrowmere::fixtures
