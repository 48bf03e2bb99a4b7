/*
 * Drives the browsing screen, where one picker serves city, category, filter and sort in turn. A
 * header button fills dataSource and opens the picker; a tap on the dimmed list closes it and
 * applies the row its wheel shows. A newly chosen city is stored and asked of the server, while
 * the other choices only rework the posts already fetched into filteredArray. The screen refuses
 * touches while a request runs, and the tests use this to tell when it has finished.
 */
#include "classifieds/VelkCraigsListViewController.h"

#include "classifieds/CraigMap.h"
#include "classifieds/CraigsListTableViewCell.h"
#include "foundation/AssetImage.h"
#include "platform/core/ConsoleLog.h"
#include "platform/core/UserDefaults.h"
#include "platform/kits/Geocoder.h"
#include "tests/classifieds/ClassifiedsFixture.h"

#include <gtest/gtest.h>

namespace harrowmere::fixtures {
namespace {

namespace ui = platform::ui;
namespace kits = platform::kits;
using Screen = VelkCraigsListViewController;

// Serves two pictures and the posts of two cities, and wraps the steps of opening the screen,
// picking from it and closing its picker. Springfield's four posts differ in what they lack: a
// price, a title, a picture or an address.
class BrowserTest : public ClassifiedsFixture {
protected:
    void SetUp() override {
        ClassifiedsFixture::SetUp();
        // The red post's thumb is this address cut before "_600" with ",1" added, so it ends in
        // "red,1". The screen has to turn that back into the address of red_600x450.jpg for the
        // row to show red.
        const auto red = servePicture("red_600x450.jpg", {0.8, 0.1, 0.1, 1});
        // The blue post uses the other form, a small size in the name: "600x450.png" is cut off
        // and "50x50c.png" put in its place.
        const auto blue = servePicture("blue_600x450.png", {0.1, 0.2, 0.8, 1});
        answerPosts("springfieldil", R"([[
            {"PostingTitle": "Red bike", "Ask": 120, "CategoryID": 68, "PostedDate": 30,
             "ImageThumb": ")" + red.substr(0, red.find("_600")) +
                                         R"(,1", "PostingURL": "//posts.example/red"},
            {"PostingTitle": "bikes for sale", "Ask": 480, "CategoryID": 68, "PostedDate": 10,
             "ImageThumb": ")" + blue.substr(0, blue.find("600x450")) +
                                         R"(50x50c.png", "PostingURL": "https://posts.example/bikes"},
            {"PostingTitle": "Mountain cycle", "CategoryID": 124, "PostedDate": 20},
            {"Ask": 35, "CategoryID": 4, "ImageThumb": "", "PostedDate": 40}]])");
        // The lamp is no bicycle and has no ImageThumb, so a category or picture filter left on
        // from Springfield would hide it.
        answerPosts("chicago", R"([[{"PostingTitle": "Chicago lamp", "Ask": 15, "CategoryID": 4}]])");
    }

    // With the location question already answered and the city stored, unless told otherwise.
    std::shared_ptr<Screen> openBrowser(bool asked = true, const std::string& storedCity = "springfieldil") {
        auto& defaults = platform::UserDefaults::standard();
        // Both values are read while the screen opens, so they must be stored first. Leaving out
        // the key makes the location question appear, and an empty city leaves none stored.
        if (asked) {
            defaults.set(Screen::askLocationKey, true);
        }
        if (!storedCity.empty()) {
            defaults.set(Screen::cityKey, storedCity);
        }
        location().setAuthorizationStatus(kits::AuthorizationStatus::denied);
        auto screen = open<Screen>("Quor_craigslist", R"(,"category":"sss")");
        waitForRequests(screen);
        return screen;
    }
    // Touches are off for as long as the screen waits for an answer, so their return marks the end
    // of the request. When no request is running, the wait ends at once.
    void waitForRequests(const std::shared_ptr<Screen>& screen) {
        EXPECT_TRUE(waitFor([&] { return screen->view()->isUserInteractionEnabled(); }));
        settle();
    }
    static std::vector<std::string> titles(const Screen& screen) {
        std::vector<std::string> names;
        for (const auto& post : screen.filteredArray) {
            names.push_back(post.postingTitle.value_or("-"));
        }
        return names;
    }
    // Opens a picker with its header button, picks the row showing that text and closes the
    // picker with a tap on the dimmed list.
    void pick(const std::shared_ptr<Screen>& screen, const std::shared_ptr<ui::Button>& button,
              const std::string& row) {
        touches().tap(*button);
        settle();
        // A failed assertion here leaves only this helper, and the test that called it goes on.
        ASSERT_NE(screen->contentView()->picker, nullptr);
        choose(screen, row);
        closePicker(screen);
    }
    // Looks the text up in dataSource, which holds the rows of the picker open at the moment; its
    // position there is the row number. It needs an open picker, and it both turns the wheel and
    // reports the row, as a tap would.
    void choose(const std::shared_ptr<Screen>& screen, const std::string& row) {
        const auto& picker = screen->contentView()->picker;
        const auto found = std::ranges::find(screen->dataSource, row);
        ASSERT_NE(found, screen->dataSource.end()) << row;
        const int index = static_cast<int>(found - screen->dataSource.begin());
        picker->selectRow(index, 0, false);
        screen->didSelectRow(*picker, index, 0);
    }
    void closePicker(const std::shared_ptr<Screen>& screen) {
        // The point has to lie on the dimmed list and outside the picker, or the picker would stay
        // open.
        touches().tap(platform::graphics::Point{20, 160});
        waitForRequests(screen);
        EXPECT_EQ(screen->contentView()->picker, nullptr);
        // The dimming layer must go with the picker, as it would otherwise go on covering the
        // list.
        EXPECT_EQ(screen->alphaLayer->superview(), nullptr);
    }
    // Scrolls to the row and lays the table out first, so that its cell has been built by the time
    // it is asked for. Cells are reused, so one fetched earlier may show another post after this.
    std::shared_ptr<CraigsListTableViewCell> row(const Screen& screen, int index) {
        const auto& table = const_cast<Screen&>(screen).contentView()->tableViewOfPostings;
        table->scrollToRow({0, index}, ui::TableViewScrollPosition::Top, false);
        table->layoutIfNeeded();
        return std::dynamic_pointer_cast<CraigsListTableViewCell>(table->cellForRowAt({0, index}));
    }
};

TEST_F(BrowserTest, TheLocationQuestionOnceAndDeclinedWithoutACityOpensTheCityPicker) {
    const auto screen = openBrowser(false, "");
    EXPECT_EQ(alertTitle(), "Use Current Location");
    EXPECT_EQ(alertActions(), (std::vector<std::string>{"Use Location", "Don't Use Location"}));
    // The key is set when the question is shown and not when it is answered, so leaving it open
    // does not bring it up again.
    EXPECT_EQ(platform::UserDefaults::standard().boolean(Screen::askLocationKey), true) << "while still open";
    ASSERT_TRUE(answerAlert("Don't Use Location"));
    ASSERT_NE(screen->contentView()->picker, nullptr);
    EXPECT_EQ(screen->dataSourceType, DataSourceFilterType::city);
    EXPECT_EQ(screen->dataSource.front(), "Anchorage, Alaska") << "cities in state order";
    // Without a city there is nothing to ask for yet.
    EXPECT_EQ(server.requestCount(), 0u);

    // Closing it untouched takes the city its wheel shows as selected.
    closePicker(screen);
    // The name "Anchorage, Alaska" becomes the host "anchorage". No answer is scripted for it, so
    // the load fails, yet the city is stored all the same.
    EXPECT_EQ(searchesOf("anchorage"), 1u);
    EXPECT_EQ(platform::UserDefaults::standard().string(Screen::cityKey), "anchorage");
    EXPECT_EQ(screen->emptyLabel->text(), "Could not load posts for Anchorage.");
    EXPECT_FALSE(screen->emptyLabel->isHidden());

    touches().tap(*screen->contentView()->changeCityButton);
    settle();
    choose(screen, "Springfield, Illinois");
    closePicker(screen);
    EXPECT_EQ(platform::UserDefaults::standard().string(Screen::cityKey), "springfieldil");
    EXPECT_EQ(titles(*screen).size(), 4u);
    // Once posts arrive the label is taken out of its view, not just hidden.
    EXPECT_EQ(screen->emptyLabel->superview(), nullptr);
}

TEST_F(BrowserTest, UsingTheLocationFindsTheCityAndFailuresEndInThePicker) {
    // Starts from an unanswered permission with a position set. openBrowser would not do here, as
    // it denies location and marks the question as asked.
    location().reset();
    location().setFix(springfield);
    const auto screen = open<Screen>("Quor_craigslist", R"(,"category":"sss")");
    ASSERT_TRUE(answerAlert("Use Location"));
    EXPECT_EQ(location().permissionQuestionCount(), 1);
    waitForRequests(screen);
    EXPECT_EQ(screen->city, "springfieldil");
    EXPECT_EQ(searchesOf("springfieldil"), 1u);
    EXPECT_EQ(titles(*screen).size(), 4u);
    // Only a city taken from the picker is written to the defaults.
    EXPECT_FALSE(platform::UserDefaults::standard().string(Screen::cityKey))
        << "a located city is not stored";
    EXPECT_EQ(screen->view()->subviews().back(), screen->contentView()) << "no overlay left";

    // Each case names one way for the lookup to find no city and sets it up; all of them must end
    // in the city picker with touches back on.
    struct Case {
        std::string name;
        std::function<void()> arrange;
    };
    const std::vector<Case> failures{
        {"geocoding fails",
         [] {
             kits::GeocodingService::shared().scriptReverseReply({0.1, platform::Error{"No network."}});
         }},
        {"no listed city",
         [] {
             // The geocoder now answers with Shelbyville alone, which the screen does not have
             // among its cities.
             kits::GeocodingService::shared().setGazetteer(
                 kits::Gazetteer({{"Shelbyville", "IL", "United States", {}, {39.4, -88.8, 0}}}));
         }},
        {"no device location", [] { location().setFix(std::nullopt); }}};
    for (const auto& [name, arrange] : failures) {
        // Clears the reply or gazetteer of the case before, and so has to come ahead of arrange.
        // The device position is not put back, which is why the case that removes it stands last.
        kits::GeocodingService::shared().reset();
        arrange();
        const platform::ConsoleCapture console;
        screen->changeCityToCurrentLocation();
        // The picker opens only after the lookup has failed, so its appearance marks the end of
        // the attempt.
        waitFor([&] { return screen->contentView()->picker != nullptr; });
        EXPECT_TRUE(screen->view()->isUserInteractionEnabled()) << name;
        EXPECT_EQ(screen->dataSourceType, DataSourceFilterType::city) << name;
        closePicker(screen);
        EXPECT_EQ(titles(*screen).size(), 4u) << "the posts shown stay: " << name;
        if (name == "geocoding fails") {
            EXPECT_TRUE(console.contains("error: No network."));
        }
    }
}

TEST_F(BrowserTest, RowsShowPicturePriceAndTitle) {
    const auto screen = openBrowser();
    EXPECT_EQ(titles(*screen),
              (std::vector<std::string>{"Red bike", "bikes for sale", "Mountain cycle", "-"}))
        << "the site's order";
    const auto first = row(*screen, 0);
    // The picture comes after the row is built, and its width of 40 pixels tells it from what the
    // row showed before.
    ASSERT_TRUE(waitFor(
        [&] { return first->postImageView->image() && first->postImageView->image()->pixelWidth() == 40; }));
    const auto picture = render("classifieds-browser.png");
    const auto redRow = first->convertRectTo(first->bounds(), nullptr);
    // Samples the middle of the row, 40 points below its top. The picture is 0.8 red and 0.1 blue,
    // and the bounds of 0.7 and 0.3 leave room for small losses from encoding and scaling.
    const auto colour =
        picture.pixelColor(static_cast<int>(redRow.midX()), static_cast<int>(redRow.minY() + 40));
    EXPECT_GT(colour.red, 0.7);
    EXPECT_LT(colour.blue, 0.3);
    EXPECT_EQ(first->postTitleLabel->text(), "Red bike");
    EXPECT_EQ(first->askingPriceLabel->text(), "$120");
    EXPECT_FALSE(first->askingPriceLabel->isHidden());
    EXPECT_EQ(first->postImageView->contentMode(), ui::ContentMode::scaleAspectFill);
    const auto cycle = row(*screen, 2);
    EXPECT_TRUE(cycle->askingPriceLabel->isHidden());
    EXPECT_EQ(cycle->postImageView->image()->pixelWidth(), assetImage("No_image")->pixelWidth())
        << "No_image";
    EXPECT_EQ(row(*screen, 3)->postTitleLabel->text(), "No Post Title");
    // The untitled post has a price of 35. A cell that hid the label for the row before must show
    // it again here, so filling a row has to set the label both ways.
    EXPECT_FALSE(row(*screen, 3)->askingPriceLabel->isHidden()) << "a reused row shows its price again";
}

TEST_F(BrowserTest, PickingCategoryFilterSortAndCity) {
    const auto screen = openBrowser();
    const auto& header = screen->contentView();
    // Both bikes are in category 68, while the other two posts are in 124 and 4.
    pick(screen, header->editCategoryButton, "bicycles");
    EXPECT_EQ(titles(*screen), (std::vector<std::string>{"Red bike", "bikes for sale"}));
    EXPECT_EQ(header->editCategoryButton->currentTitle(), "bicycles");
    // Rising price, 120 then 480, is also the site's own order, so it takes the next pick to show
    // that sorting moves the rows.
    pick(screen, header->sortResultsButton, "Low Price");
    EXPECT_EQ(titles(*screen), (std::vector<std::string>{"Red bike", "bikes for sale"}));
    pick(screen, header->sortResultsButton, "High Price");
    EXPECT_EQ(titles(*screen), (std::vector<std::string>{"bikes for sale", "Red bike"}));
    // Lifting the category keeps the sort: no price first, then 480, 120 and 35.
    pick(screen, header->editCategoryButton, "Category");
    EXPECT_EQ(titles(*screen),
              (std::vector<std::string>{"Mountain cycle", "bikes for sale", "Red bike", "-"}))
        << "posts without a price first";
    // Only Mountain cycle lacks the ImageThumb field altogether, so it alone drops out. The
    // filtered listing screen differs here and leaves out posts with an empty thumb.
    pick(screen, header->filterResultsButton, "Has Image");
    EXPECT_EQ(titles(*screen), (std::vector<std::string>{"bikes for sale", "Red bike", "-"}))
        << "an empty ImageThumb still counts";
    EXPECT_EQ(header->filterResultsButton->currentTitle(), "Has Image");
    // The dates left are 40, 30 and 10, newest first.
    pick(screen, header->sortResultsButton, "Most Recent");
    EXPECT_EQ(titles(*screen), (std::vector<std::string>{"-", "Red bike", "bikes for sale"}));
    EXPECT_EQ(searchesOf("springfieldil"), 1u) << "no picker so far asked the site again";
    // Taken off before the city changes, because Chicago's only post has no ImageThumb and would
    // be hidden.
    pick(screen, header->filterResultsButton, "No Filter");

    pick(screen, header->changeCityButton, "Chicago, Illinois");
    EXPECT_EQ(searchesOf("chicago"), 1u);
    EXPECT_EQ(platform::UserDefaults::standard().string(Screen::cityKey), "chicago");
    EXPECT_EQ(titles(*screen), std::vector<std::string>{"Chicago lamp"});
    // The lamp is in category 4, so the filter itself empties the list, and the label appears
    // without any failed request.
    pick(screen, header->editCategoryButton, "bicycles");
    EXPECT_TRUE(screen->filteredArray.empty());
    EXPECT_FALSE(screen->emptyLabel->isHidden());
    EXPECT_EQ(header->tableViewOfPostings->separatorStyle(), ui::TableViewCellSeparatorStyle::None);
    touches().tap(*header->changeCityButton);
    settle();
    // The picker opens with its wheel on the city in use, so closing it untouched picks that same
    // city again.
    EXPECT_EQ(screen->contentView()->picker->selectedRowInComponent(0), screen->citySelectedRow);
    EXPECT_EQ(screen->dataSource.at(static_cast<std::size_t>(screen->citySelectedRow)), "Chicago, Illinois");
    closePicker(screen);
    EXPECT_EQ(searchesOf("chicago"), 1u) << "the stored city is not asked again";
}

// A wheel turned and let go, without a tap on a row, shows its row as selected.
TEST_F(BrowserTest, ClosingAPickerTakesTheRowItsWheelShows) {
    const auto screen = openBrowser();
    const auto& header = screen->contentView();
    // Turns the wheel without calling didSelectRow, so the row can reach the screen only when
    // closing reads the wheel.
    const auto turn = [&](const std::string& row) {
        const auto found = std::ranges::find(screen->dataSource, row);
        ASSERT_NE(found, screen->dataSource.end()) << row;
        header->picker->selectRow(static_cast<int>(found - screen->dataSource.begin()), 0, false);
    };
    touches().tap(*header->changeCityButton);
    settle();
    EXPECT_EQ(screen->dataSource.at(static_cast<std::size_t>(header->picker->selectedRowInComponent(0))),
              "Springfield, Illinois")
        << "the city listed";
    turn("Chicago, Illinois");
    closePicker(screen);
    EXPECT_EQ(searchesOf("chicago"), 1u);
    EXPECT_EQ(platform::UserDefaults::standard().string(Screen::cityKey), "chicago");
    EXPECT_EQ(titles(*screen), std::vector<std::string>{"Chicago lamp"});

    // The sort picker must follow the same rule as the city picker.
    touches().tap(*header->sortResultsButton);
    settle();
    turn("High Price");
    closePicker(screen);
    EXPECT_EQ(header->sortResultsButton->currentTitle(), "High Price");
}

TEST_F(BrowserTest, SearchNarrowsAndDeletingALetterWidensAgain) {
    const auto screen = openBrowser();
    const auto& bar = screen->contentView()->searchBar;
    touches().tap(*bar);
    // Typed through the keyboard path and not set as text, so the bar reports every letter to the
    // screen as it comes.
    ASSERT_TRUE(ui::TouchInjector::type("BIKE"));
    EXPECT_EQ(titles(*screen), (std::vector<std::string>{"Red bike", "bikes for sale"}));
    ASSERT_TRUE(ui::TouchInjector::type("S"));
    EXPECT_EQ(titles(*screen), std::vector<std::string>{"bikes for sale"});
    // Back from "BIKES" to "BIKE": the post dropped by the S has to return, so each change must
    // search all the posts again.
    bar->textField()->deleteBackward();
    EXPECT_EQ(titles(*screen), (std::vector<std::string>{"Red bike", "bikes for sale"}));
    // Four more deletions empty the field, which ends the search and brings back all four posts.
    for (int letter = 0; letter < 4; ++letter) {
        bar->textField()->deleteBackward();
    }
    EXPECT_FALSE(screen->searching);
    EXPECT_EQ(titles(*screen).size(), 4u);
}

TEST_F(BrowserTest, ARowOpensItsPostAndAPostWithoutAddressNothing) {
    const auto screen = openBrowser();
    const auto& table = screen->contentView()->tableViewOfPostings;
    // The first post's address is stored as "//posts.example/red" and is opened with "http:" in
    // front; the second has its own scheme and is kept as it is. The third post has none.
    const std::vector<std::pair<int, std::optional<std::string>>> cases{
        {0, "http://posts.example/red"}, {1, "https://posts.example/bikes"}, {2, std::nullopt}};
    for (const auto& [index, address] : cases) {
        screen->didSelectRowAt(*table, {0, index});
        settle();
        EXPECT_EQ(openedPage(), address) << index;
        // Goes back to the list, so that the page opened for one case is not taken for the result
        // of the next.
        if (address) {
            navigation->popViewController(false);
            settle();
        }
    }
}

TEST_F(BrowserTest, AnAnswerWithoutPostsKeepsTheCitysPostsAndAFailedOneEmptiesTheListSayingSo) {
    const auto screen = openBrowser();
    const auto& header = screen->contentView();
    EXPECT_EQ(header->changeCityButton->currentTitle(), "Springfield") << "the city shown";
    // Both shapes are valid answers without posts: an outer list with nothing in it, and one
    // holding an empty list of posts. For the city already shown they leave the old rows alone.
    for (const std::string body : {"[]", "[[]]"}) {
        answerPosts("springfieldil", body);
        screen->changeCityRegular();
        waitForRequests(screen);
        EXPECT_EQ(titles(*screen).size(), 4u) << body;
    }
    const std::string onePost = R"([[{"PostingTitle": "Green bike"}]])";
    // In turn: no JSON, a web page, an object where a list belongs, numbers in place of posts, and
    // a post not wrapped in the inner list. Each must count as a failure and not as an empty
    // answer.
    for (const std::string body :
         {"not json", "<html>Server busy</html>", "{}", "[[1, 2]]", "[{\"PostingTitle\": 1}]"}) {
        // A good answer goes first in every round, so an empty list afterwards can only come from
        // the body under test.
        answerPosts("springfieldil", onePost);
        screen->changeCityRegular();
        waitForRequests(screen);
        ASSERT_EQ(titles(*screen), std::vector<std::string>{"Green bike"});
        answerPosts("springfieldil", body);
        // A new capture for each body keeps the line of an earlier round from satisfying the
        // check.
        const platform::ConsoleCapture console;
        screen->changeCityRegular();
        waitForRequests(screen);
        EXPECT_TRUE(screen->filteredArray.empty()) << body;
        EXPECT_TRUE(screen->arrayOfItems.empty()) << body;
        EXPECT_EQ(screen->emptyLabel->text(), "Could not load posts for Springfield.") << body;
        EXPECT_FALSE(screen->emptyLabel->isHidden()) << body;
        EXPECT_TRUE(console.contains("classifieds: the answer of 127.0.0.1 could not be read")) << body;
    }

    // A city chosen anew shows its own failure, not the posts of the city before.
    answerPosts("springfieldil", onePost);
    screen->changeCityRegular();
    waitForRequests(screen);
    // Fails by status this time, and the console names the status instead of an unreadable answer.
    server.answer("/site/chicago/jsonsearch/sss", {.status = 503, .body = "<html>Unavailable</html>"});
    const platform::ConsoleCapture console;
    pick(screen, header->changeCityButton, "Chicago, Illinois");
    EXPECT_TRUE(screen->filteredArray.empty());
    EXPECT_EQ(screen->emptyLabel->text(), "Could not load posts for Chicago.");
    // The header already names the new city although its posts did not load.
    EXPECT_EQ(header->changeCityButton->currentTitle(), "Chicago");
    EXPECT_TRUE(console.contains("classifieds: 127.0.0.1 answered 503"));
    // Nor the posts of the city before when the new one's site has none.
    pick(screen, header->changeCityButton, "Springfield, Illinois");
    ASSERT_EQ(titles(*screen), std::vector<std::string>{"Green bike"});
    // The same "[[]]" that kept the rows when Springfield was asked again must clear them here,
    // since they belong to another city.
    answerPosts("chicago", "[[]]");
    pick(screen, header->changeCityButton, "Chicago, Illinois");
    EXPECT_TRUE(screen->filteredArray.empty());
    EXPECT_EQ(screen->emptyLabel->text(), noResultsMessage);

    // A long answer in which every post has text as its price and a list as its latitude. Wrong
    // types in these fields must not cost a post its place, so all 20000 are listed.
    std::string many = "[[";
    for (int index = 0; index < 20000; ++index) {
        // The first post gets no comma before it, which keeps the text valid JSON.
        many += std::string(index == 0 ? "" : ",") +
                R"({"PostingTitle": "post", "Ask": "cheap", "Latitude": []})";
    }
    answerPosts("chicago", many + "]]");
    screen->changeCityRegular();
    waitForRequests(screen);
    EXPECT_EQ(titles(*screen).size(), 20000u);
}

TEST_F(BrowserTest, TheMapButtonShowsTheListedPosts) {
    const auto screen = openBrowser();
    // The category is narrowed first, so that the map's count tells the two listed posts from the
    // four fetched.
    pick(screen, screen->contentView()->editCategoryButton, "bicycles");
    touches().tap(*screen->contentView()->displayMapButton);
    settle();
    const auto map = std::dynamic_pointer_cast<CraigMap>(navigation->topViewController());
    ASSERT_NE(map, nullptr);
    // None of these posts carries coordinates, and both are handed over all the same.
    EXPECT_EQ(map->craigsLocations.size(), 2u);
}

} // namespace
} // namespace harrowmere::fixtures
