/*
 * Drives the filtered listing screen against scripted answers for two cities and reads the titles
 * left in filteredArray. The fixture stores a city and denies location before the screen opens,
 * because opening is what starts the first search. From there control runs through the filter
 * page, the search method or applyFilters, each of which rebuilds filteredArray. Applying a page
 * may ask the server again, so the tests wait for a condition rather than reading the rows at
 * once. Tests that open the filter page first answer the location alert with OK.
 */
#include "classifieds/VelkCraigsListVC.h"

#include "classifieds/ApplyCraigsListView.h"
#include "classifieds/CraigsListTableViewCell.h"
#include "platform/core/ConsoleLog.h"
#include "platform/core/UserDefaults.h"
#include "platform/kits/BannerView.h"
#include "platform/kits/Geocoder.h"
#include "platform/ui/views/NavigationItem.h"
#include "runtime/AdSettings.h"
#include "tests/classifieds/ClassifiedsFixture.h"
#include "tests/support/ShownLabels.h"

#include <gtest/gtest.h>

namespace harrowmere::fixtures {
namespace {

namespace kits = platform::kits;
namespace ui = platform::ui;
using Screen = VelkCraigsListVC;

// Sets up posts whose prices, dates, categories and thumbnails differ, so that each sort or filter
// leaves a recognisable list, and adds helpers that work the screen through its own controls.
class FilteredListingTest : public ClassifiedsFixture {
protected:
    void SetUp() override {
        ClassifiedsFixture::SetUp();
        // By price the order is Road bike (none), Old lamp 40, Blue bike 90, Red bike 120; by
        // date, newest first, it is Road 4, Red 3, Blue 2, lamp 1. Three posts share category 68.
        // Changing one number here can make two orders alike and let a test pass without any
        // sorting.
        answerPosts("chicago", R"([[
            {"PostingTitle": "Old lamp", "Ask": 40, "CategoryID": 4, "PostedDate": 1, "ImageThumb": "x_50x50c.jpg"},
            {"PostingTitle": "Red bike", "Ask": 120, "CategoryID": 68, "PostedDate": 3},
            {"PostingTitle": "Blue bike", "Ask": 90, "CategoryID": 68, "PostedDate": 2, "ImageThumb": ""},
            {"PostingTitle": "Road bike", "CategoryID": 68, "PostedDate": 4, "ImageThumb": "y,z"}]])");
        // The sofa's category is 141, so it shows up only once a category picked earlier, such as
        // bicycles, has been set back.
        answerPosts("springfieldil",
                    R"([[{"PostingTitle": "Springfield sofa", "Ask": 200, "CategoryID": 141}]])");
        // This has to be stored before a screen is opened; the location test removes it again to
        // force a lookup.
        platform::UserDefaults::standard().set("city", "chicago");
        location().setAuthorizationStatus(kits::AuthorizationStatus::denied);
    }
    // Waits for at least one row, so it suits only openings whose search brings posts. A test that
    // expects an empty list opens the screen itself.
    std::shared_ptr<Screen> openListing() {
        auto screen = open<Screen>("Harrowmere.VelkCraigsListVC",
                                   R"(,"category":"sss","navBarBackgroundColor":"#336699")");
        EXPECT_TRUE(waitFor([&] { return !screen->filteredArray.empty(); }));
        settle();
        return screen;
    }
    // A post without a title gives "-", which keeps its place in the order and in the count.
    static std::vector<std::string> titles(const Screen& screen) {
        std::vector<std::string> names;
        for (const auto& post : screen.filteredArray) {
            names.push_back(post.postingTitle.value_or("-"));
        }
        return names;
    }
    // Takes the topmost subview as the page. The cast gives null when something else lies on top,
    // which is why callers check the result before using it.
    std::shared_ptr<ApplyCraigsListView> openFilterPage(Screen& screen) {
        const auto right = screen.navigationItem()->rightBarButtonItem();
        EXPECT_NE(right, nullptr);
        right->sendAction();
        settle();
        return std::dynamic_pointer_cast<ApplyCraigsListView>(screen.view()->subviews().back());
    }
    // Does both halves of a tap on a row: it turns the wheel and then reports the choice to the
    // page. The choices are in component 1, as component 0 holds just the caption. A text that no
    // row shows fails the test under that text.
    static void pickRow(ApplyCraigsListView& page, ui::PickerView& picker, const std::string& text) {
        for (int row = 0; row < page.numberOfRowsInComponent(picker, 1); ++row) {
            const auto label = std::dynamic_pointer_cast<ui::Label>(page.viewForRow(picker, row, 1, nullptr));
            if (label->text() == text) {
                picker.selectRow(row, 1, false);
                page.didSelectRow(picker, row, 1);
                return;
            }
        }
        ADD_FAILURE() << text;
    }
    // Applies the page and gives the rows once they are the expected ones, or after a few
    // seconds whatever they are.
    std::vector<std::string> apply(const Screen& screen, ApplyCraigsListView& page,
                                   const std::vector<std::string>& expected) {
        touches().tap(*page.applyFiltersButton);
        // The result of the wait is dropped so that the caller's comparison can print the rows
        // really found. A list that already equals the expected one ends the wait at once, so each
        // call should expect rows other than those shown before it.
        waitFor([&] { return titles(screen) == expected; });
        return titles(screen);
    }
};

TEST_F(FilteredListingTest, StartsFromTheSavedCityWithoutLocation) {
    // Capturing starts before the screen opens, since the message is written during opening.
    const platform::ConsoleCapture console;
    const auto screen = openListing();
    EXPECT_EQ(screen->city, "chicago");
    // This is the order of the site's answer: the dates run 1, 3, 2, 4, so nothing has been sorted
    // yet.
    EXPECT_EQ(titles(*screen), (std::vector<std::string>{"Old lamp", "Red bike", "Blue bike", "Road bike"}));
    EXPECT_EQ(alertTitle(), "Location Services Needed");
    EXPECT_TRUE(console.contains("display it would be a better experience with location manager on"));
    // The bar takes its colour from navBarBackgroundColor: #336699 is 51, 102 and 153 out of 255,
    // which is 0.2, 0.4 and 0.6.
    EXPECT_EQ(screen->searchCon->searchBar()->barTintColor(), (platform::graphics::Color{0.2, 0.4, 0.6, 1}));
    render("classifieds-filtered.png");
}

// With banner ads on, a finger dragging to the end brings the last post's title and price out
// from under the banner.
TEST_F(FilteredListingTest, TheLastPostCanBeScrolledAboveTheBanner) {
    // Set before opening, so that the screen is built with its banner.
    AdSettings::shared().adsOn = true;
    const auto screen = openListing();
    ASSERT_TRUE(answerAlert("OK"));
    settle();
    ASSERT_GT(screen->shownBannerHeight(), 0);
    // Each drag moves the finger up 400 points. The number of drags only has to be enough to reach
    // the end; any further ones must leave the table resting there.
    for (int drag = 0; drag < 8; ++drag) {
        touches().pan({{180, 500}, {180, 300}, {180, 100}}, 0.2);
        settle();
    }
    const auto& table = screen->tableViewForDisplayingPost;
    // Row 3 is the last of Chicago's four posts. Both rectangles are converted to the same outer
    // coordinates, as the table and the banner each have their own.
    const auto last = table->convertRectTo(table->rectForRow({0, 3}), nullptr);
    const auto banner = screen->bannerView()->convertRectTo(screen->bannerView()->bounds(), nullptr);
    // A larger value would leave part of the row under the banner, a smaller one a gap above it.
    EXPECT_NEAR(last.maxY(), banner.minY(), 1);
}

// Between the search bar and the banner, as the tab bar too lies over the screen's view.
TEST_F(FilteredListingTest, TheFilterPageLiesOverTheListInSight) {
    AdSettings::shared().adsOn = true;
    const auto screen = openListing();
    ASSERT_TRUE(answerAlert("OK"));
    const auto page = openFilterPage(*screen);
    ASSERT_NE(page, nullptr);
    const auto placed = page->convertRectTo(page->bounds(), nullptr);
    const auto bar = screen->searchCon->searchBar();
    const auto banner = screen->bannerView()->convertRectTo(screen->bannerView()->bounds(), nullptr);
    EXPECT_GT(placed.minY(), bar->convertRectTo(bar->bounds(), nullptr).maxY());
    EXPECT_LT(placed.maxY(), banner.minY());
    EXPECT_NEAR(placed.midX(), screen->view()->bounds().midX(), 0.01);
}

TEST_F(FilteredListingTest, TheLocationLookupRunsOnceAndEndsItsWaitWithOrWithoutACity) {
    // Undoes what SetUp stored; with a city saved, the screen would start from that one instead of
    // looking up the location.
    platform::UserDefaults::standard().remove("city");
    location().setAuthorizationStatus(kits::AuthorizationStatus::authorizedWhenInUse);
    const platform::ConsoleCapture console;
    const auto screen = openListing();
    EXPECT_TRUE(console.contains("change the city"));
    // Both conditions are needed: the city is known before its posts arrive, and touches come back
    // only when the wait has ended.
    ASSERT_TRUE(waitFor(
        [&] { return screen->city == "springfieldil" && screen->view()->isUserInteractionEnabled(); }));
    waitFor([&] { return titles(*screen) == std::vector<std::string>{"Springfield sofa"}; });
    EXPECT_EQ(titles(*screen), std::vector<std::string>{"Springfield sofa"});
    // With the table topmost again, whatever covered it during the lookup has been taken away.
    EXPECT_EQ(screen->view()->subviews().back(), screen->tableViewForDisplayingPost) << "no overlay left";
    EXPECT_FALSE(screen->changingCity);
    EXPECT_EQ(searchesOf("springfieldil"), 1u);

    // The second screen gets an error from the geocoder, the other way a lookup can end.
    kits::GeocodingService::shared().scriptReverseReply({0.1, platform::Error{"No network."}});
    // Opened directly because this list stays empty, and openListing would report that as a
    // failure.
    const auto other = open<Screen>("Harrowmere.VelkCraigsListVC", R"(,"category":"sss")");
    ASSERT_TRUE(waitFor(
        [&] { return other->view()->isUserInteractionEnabled() && console.contains("error: No network."); }));
    EXPECT_EQ(other->view()->subviews().back(), other->tableViewForDisplayingPost);
    EXPECT_TRUE(other->city.empty());
    // The count is still that of the first screen: with no city found there is no host to ask.
    EXPECT_EQ(searchesOf("springfieldil"), 1u) << "no second search, and none to an empty host";
}

TEST_F(FilteredListingTest, TheFilterPagesChoicesAreApplied) {
    const auto screen = openListing();
    ASSERT_TRUE(answerAlert("OK"));
    const auto page = openFilterPage(*screen);
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->frame().size.width, screen->view()->frame().size.width * 0.9);
    EXPECT_EQ(page->layer().borderWidth(), 2);
    EXPECT_FALSE(page->hasImageToggle->isOn()) << "the images-only choice starts off";
    // Component 0 has a single row, the caption beside the wheel of choices.
    EXPECT_EQ(page->numberOfRowsInComponent(*page->citiesPicker, 0), 1);
    EXPECT_EQ(
        std::dynamic_pointer_cast<ui::Label>(page->viewForRow(*page->subCategories, 0, 0, nullptr))->text(),
        "Catagory:");
    // The first choice stands for no particular category; picking it again further down lets every
    // category through.
    EXPECT_EQ(page->categoriesDataSource.front(), "Category");

    // Untouched, the page sends the city it starts at, the one listed.
    page->filterSegment->setSelectedSegmentIndex(1);
    // Segment 1 sorts by rising price, 40, 90, 120, with the post that has no Ask in front.
    const std::vector<std::string> cheapestFirst{"Road bike", "Old lamp", "Blue bike", "Red bike"};
    EXPECT_EQ(apply(*screen, *page, cheapestFirst), cheapestFirst) << "posts without a price before the rest";
    EXPECT_EQ(screen->city, "chicago");
    EXPECT_EQ(screen->filterType, "LP");

    // Three posts are bicycles. Red bike has no ImageThumb and Blue bike an empty one, and neither
    // counts as a picture here, so Road bike alone is left.
    pickRow(*page, *page->subCategories, "bicycles");
    page->filterSegment->setSelectedSegmentIndex(2);
    page->hasImageToggle->setOn(true);
    EXPECT_EQ(apply(*screen, *page, {"Road bike"}), std::vector<std::string>{"Road bike"})
        << "bicycles with a picture";

    // The category picked for the last apply still holds, so the lamp stays out while segment 0
    // sorts the bicycles by date: 4, 3, 2.
    page->hasImageToggle->setOn(false);
    page->filterSegment->setSelectedSegmentIndex(0);
    const std::vector<std::string> recentFirst{"Road bike", "Red bike", "Blue bike"};
    EXPECT_EQ(apply(*screen, *page, recentFirst), recentFirst);
    EXPECT_EQ(page->superview(), screen->view()) << "the page stays after applying";

    // City and category change together: with bicycles still picked, the sofa of category 141
    // would be filtered out.
    pickRow(*page, *page->citiesPicker, "Springfield, Illinois");
    pickRow(*page, *page->subCategories, "Category");
    EXPECT_EQ(apply(*screen, *page, {"Springfield sofa"}), std::vector<std::string>{"Springfield sofa"});
    EXPECT_EQ(screen->city, "springfieldil");

    touches().tap(*page->exitButton);
    EXPECT_EQ(page->superview(), nullptr);
    // The page closed just now had Springfield picked, and none of that may carry over.
    const auto next = openFilterPage(*screen);
    EXPECT_TRUE(next->currentCity.empty()) << "a new page starts afresh";
}

// Wheels turned and let go, without a tap on a row, show their rows as selected.
TEST_F(FilteredListingTest, ApplyingTakesTheRowsTheWheelsShow) {
    const auto screen = openListing();
    ASSERT_TRUE(answerAlert("OK"));
    const auto page = openFilterPage(*screen);
    // Reads the text of the row the wheel rests on, through the same call that gives the wheel its
    // views.
    const auto shownText = [&](ui::PickerView& picker) {
        const auto row = picker.selectedRowInComponent(1);
        return std::dynamic_pointer_cast<ui::Label>(page->viewForRow(picker, row, 1, nullptr))->text();
    };
    EXPECT_EQ(shownText(*page->citiesPicker), "Chicago, Illinois") << "the city listed";
    EXPECT_EQ(shownText(*page->subCategories), "Category");
    // Unlike pickRow, this never calls didSelectRow, so the page learns of the row only by reading
    // its wheels when the filters are applied.
    const auto turn = [&](ui::PickerView& picker, const std::string& text) {
        for (int row = 0; row < page->numberOfRowsInComponent(picker, 1); ++row) {
            picker.selectRow(row, 1, false);
            if (shownText(picker) == text) {
                return;
            }
        }
        ADD_FAILURE() << text;
    };
    turn(*page->subCategories, "bicycles");
    // The sort segment was not touched, so this order also shows that a new page starts with the
    // most recent first.
    EXPECT_EQ(apply(*screen, *page, {"Road bike", "Red bike", "Blue bike"}),
              (std::vector<std::string>{"Road bike", "Red bike", "Blue bike"}));
    turn(*page->citiesPicker, "Springfield, Illinois");
    turn(*page->subCategories, "Category");
    EXPECT_EQ(apply(*screen, *page, {"Springfield sofa"}), std::vector<std::string>{"Springfield sofa"});
    EXPECT_EQ(screen->city, "springfieldil");
}

TEST_F(FilteredListingTest, AFailedAnswerForANewCityEmptiesTheListSayingSo) {
    const auto screen = openListing();
    ASSERT_TRUE(answerAlert("OK"));
    // Replaces the sofa with a page that is no JSON, at the path the screen asks for: the city's
    // host and then the category.
    server.answer("/site/springfieldil/jsonsearch/sss",
                  {.body = "<html>Oops</html>", .contentType = "text/html"});
    const auto page = openFilterPage(*screen);
    pickRow(*page, *page->citiesPicker, "Springfield, Illinois");
    // Started after the first listing is in, so the line found below belongs to Springfield's
    // answer.
    const platform::ConsoleCapture console;
    EXPECT_EQ(apply(*screen, *page, {}), std::vector<std::string>{}) << "not the posts of Chicago";
    EXPECT_TRUE(console.contains("classifieds: the answer of 127.0.0.1 could not be read"));
    touches().tap(*page->exitButton);
    settle();
    EXPECT_TRUE(testsupport::showsLabel(*screen->view(), "Could not load posts for Springfield."));

    // A readable answer with no posts must give the no-results message, not the failure text shown
    // before it.
    answerPosts("springfieldil", "[[]]");
    screen->applyFilters("springfieldil", 1, false, "MR", "Category");
    ASSERT_TRUE(waitFor([&] { return testsupport::showsLabel(*screen->view(), noResultsMessage); }));
    // This sofa has neither price nor category, and "Category" still lets it through. Its arrival
    // must also take the message away.
    answerPosts("springfieldil", R"([[{"PostingTitle": "Springfield sofa"}]])");
    screen->applyFilters("springfieldil", 1, false, "MR", "Category");
    ASSERT_TRUE(waitFor([&] { return titles(*screen) == std::vector<std::string>{"Springfield sofa"}; }));
    EXPECT_FALSE(testsupport::showsLabel(*screen->view(), noResultsMessage));
}

TEST_F(FilteredListingTest, SearchAlwaysStartsFromTheWholeList) {
    const platform::ConsoleCapture console;
    answerPosts("chicago", R"([[{"PostingTitle": "Red bike"}, {"PostingTitle": "bikes for sale"},
                                 {"PostingTitle": "Mountain cycle"}, {"Ask": 3}]])");
    const auto screen = openListing();
    // Letter case does not matter, so "BIKE" finds both titles that contain it.
    screen->filterContentForSearchText("BIKE", "");
    EXPECT_EQ(titles(*screen), (std::vector<std::string>{"Red bike", "bikes for sale"}));
    screen->filterContentForSearchText("BIKES", "");
    EXPECT_EQ(titles(*screen), std::vector<std::string>{"bikes for sale"});
    // Going from "BIKES" back to "BIK" must find two posts again; a search within the rows already
    // narrowed would stay at one.
    screen->filterContentForSearchText("BIK", "");
    EXPECT_EQ(titles(*screen).size(), 2u);
    // The fourth post has no title to compare, so a search leaves it out and writes this line.
    EXPECT_TRUE(console.contains("Need to have a title for all child items"));
    screen->filterContentForSearchText("", "");
    // An empty text brings back all four, the untitled one included.
    EXPECT_EQ(titles(*screen).size(), 4u);

    screen->didSelectRowAt(*screen->tableViewForDisplayingPost, {0, 0});
    settle();
    EXPECT_FALSE(openedPage()) << "a post without an address opens nothing";
}

} // namespace
} // namespace harrowmere::fixtures
