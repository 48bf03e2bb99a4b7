/*
 * Checks the classifieds data code without its screens: reading answers, building addresses,
 * searching, choosing a city, sorting and filtering. Searches go to a loopback server whose
 * address the fixture puts into the site setting, and city choices use scripted geocoding replies
 * and the device location set in SetUp. The calls under test answer through completions, so the
 * helpers run the main run loop until the completion has stored its answer, then return it as a
 * plain value.
 */
#include "classifieds/CityChoice.h"
#include "classifieds/PostOrdering.h"
#include "classifieds/PostingSearch.h"
#include "platform/core/ConsoleLog.h"
#include "platform/core/RunLoop.h"
#include "tests/support/LoopbackServer.h"
#include "tests/support/system/SystemFixture.h"

#include <gtest/gtest.h>

namespace harrowmere::fixtures {
namespace {

namespace kits = platform::kits;
using platform::Json;

class ClassifiedsDataTest : public fixtures::SystemFixture {
protected:
    void SetUp() override {
        SystemFixture::SetUp();
        kits::LocationServices::shared().setAuthorizationStatus(
            kits::AuthorizationStatus::authorizedWhenInUse);
        // Choosing the nearest city needs both the permission and this fix; a test that clears the
        // fix gets no nearest city.
        kits::LocationServices::shared().setFix(kits::Location{39.0, -90.0, 0});
        // "{city}" is a path segment here, so one server plays the site of every city and a test
        // scripts each under its own path.
        platform::Settings::shared().override(classifiedsSiteSetting, server.url("/site/{city}"));
    }

    // Waits up to 5 seconds for the completion. An empty outer optional means that it never ran,
    // so callers check that before they look at the Result, which may itself hold an error.
    std::optional<platform::Result<std::vector<Post>>> search(const std::string& category,
                                                              const std::string& city) {
        std::optional<platform::Result<std::vector<Post>>> answer;
        GetCraigData::searchPostings(category, city, [&answer](platform::Result<std::vector<Post>> found) {
            answer = std::move(found);
        });
        platform::RunLoop::main().runUntil([&answer] { return answer.has_value(); }, 5);
        return answer;
    }

    // Each candidate's geocoding reply after that many seconds, or its failure.
    void scriptReply(const City& city, double delay, platform::Result<void> outcome = {}) {
        // The reply is filed under the full text that gets geocoded, such as "Springfield,
        // Missouri, USA". Cities that share a display name and state therefore share it, whatever
        // their host labels.
        kits::GeocodingService::shared().scriptForwardReply(
            city.cityDisplayName + ", " + city.stateDisplayName + ", USA", {delay, std::move(outcome)});
    }

    // Two optionals tell two outcomes apart: the outer one is empty until the completion runs, the
    // inner one is empty when no city was chosen.
    std::optional<std::string> handedOver(const kits::Placemark& placemark) {
        std::optional<std::optional<std::string>> chosen;
        GetCraigData::matchCityToPlacemark(
            placemark, cities, states, manager,
            [&chosen](std::optional<std::string> city) { chosen = std::move(city); });
        // At most 50 steps of 0.1 s, so 5 s on the fixture's clock, well past the longest scripted
        // delay. Small steps let replies with different delays arrive one after the other.
        for (int step = 0; step < 50 && !chosen; ++step) {
            clock().advance(0.1);
            platform::RunLoop::main().runPending();
        }
        EXPECT_TRUE(chosen.has_value()) << "the choice is always handed over";
        return chosen.value_or(std::nullopt);
    }

    testsupport::LoopbackServer server;
    std::shared_ptr<kits::LocationManager> manager = std::make_shared<kits::LocationManager>();
    const City springfieldIL{"Springfield", "Illinois", "springfieldil"};
    // The bare label "springfield" belongs to Missouri, not Illinois; read the expected values
    // below with that in mind.
    const City springfieldMO{"Springfield", "Missouri", "springfield"};
    const City springfieldMA{"Springfield", "Massachusetts", "westernmass"};
    const City boston{"Boston", "Massachusetts", "boston"};
    const std::vector<City> cities{springfieldIL, springfieldMO, springfieldMA, boston};
    const StateNames states{{"IL", "Illinois"}, {"MO", "Missouri"}, {"MA", "Massachusetts"}};
};

TEST_F(ClassifiedsDataTest, AnswerParsingKeepsWellTypedFieldsAndTheSiteOrder) {
    // The posts are the first array inside the outer one; the second array is there to show that
    // its contents are left out.
    const auto parsed = GetCraigData::parsePostings(R"([[
        {"ImageThumb": "https://images.example/abc,def", "Ask": 1500, "CategoryID": 68,
         "PostedDate": 1700000000, "PostingTitle": "Red bike", "PostingURL": "//x/y",
         "Longitude": -89.6, "Latitude": 39.8},
        {"ImageThumb": null, "Ask": "1500", "CategoryID": 6.5, "PostingTitle": 7, "Latitude": "39"},
        {}
    ], [{"PostingTitle": "ignored"}]])");
    ASSERT_TRUE(parsed);
    const auto& posts = *parsed;
    ASSERT_EQ(posts.size(), 3u);
    const auto& full = posts[0];
    EXPECT_EQ(full.imageThumbnailURL, "https://images.example/abc_600x450.jpg");
    EXPECT_EQ(full.askingPrice, 1500);
    EXPECT_EQ(full.categoryId, 68);
    EXPECT_EQ(full.postedDate, 1700000000);
    EXPECT_EQ(full.postingTitle, "Red bike");
    EXPECT_EQ(full.postingURL, "//x/y");
    EXPECT_EQ(full.longitude, -89.6);
    EXPECT_EQ(full.latitude, 39.8);
    EXPECT_FALSE(full.noURL);
    // A value of the wrong type leaves its field empty and keeps the post: "1500" is no number,
    // 6.5 no whole category, 7 no title. The null picture gives an empty address.
    const auto& mistyped = posts[1];
    EXPECT_EQ(mistyped.imageThumbnailURL, "");
    EXPECT_FALSE(mistyped.noURL) << "a present key of any value";
    EXPECT_FALSE(mistyped.askingPrice || mistyped.categoryId || mistyped.postingTitle || mistyped.latitude);
    // noURL does not tell whether PostingURL is there: the second post lacks that key too, yet its
    // flag stays false. What sets these two apart is that this one has no keys at all.
    EXPECT_TRUE(posts[2].noURL);
    EXPECT_EQ(posts[2].imageThumbnailURL, "");

    // The site's answers without posts, and bodies that are no answer of the site at all.
    for (const auto& body : {"[]", "[[]]"}) {
        const auto none = GetCraigData::parsePostings(body);
        ASSERT_TRUE(none) << body;
        EXPECT_TRUE(none->empty()) << body;
    }
    // One bad part refuses the whole answer: "[[{}, 3]]" fails for its second entry, "[7, [{}]]"
    // because the first element is no array. The last body is well-formed JSON, but nested 300
    // deep.
    for (const auto& body :
         std::vector<std::string>{"", "not json", "<html>Error</html>", "{}", "[{}]", "[[{}, 3]]",
                                  "[7, [{}]]", "\"text\"", std::string(300, '[') + std::string(300, ']')}) {
        EXPECT_FALSE(GetCraigData::parsePostings(body)) << body.substr(0, 20);
    }
}

TEST_F(ClassifiedsDataTest, ThumbnailAddressesBecomeTheLargePicture) {
    // Two rewrites: a comma and what follows it become the large picture's ending, and "50x50c"
    // becomes "600x450" wherever it occurs, hence the case with two of them. An address with
    // neither stays as it is.
    const std::vector<std::pair<std::string, std::string>> cases{{"abc,def", "abc_600x450.jpg"},
                                                                 {"x_50x50c.jpg", "x_600x450.jpg"},
                                                                 {"a50x50cb50x50c", "a600x450b600x450"},
                                                                 {"plain.jpg", "plain.jpg"},
                                                                 {",", "_600x450.jpg"},
                                                                 {"", ""}};
    for (const auto& [thumbnail, address] : cases) {
        EXPECT_EQ(thumbnailAddress(thumbnail), address) << thumbnail;
    }
}

TEST_F(ClassifiedsDataTest, BundleListsAndCityLabels) {
    const std::vector<std::pair<std::string, std::string>> labels{
        {"https://springfield.craigslist.org", "springfield"},
        {"http://abc.craigslist.org", "http://abc"},
        {"https://https://abc", "abc"},
        {"abc", "abc"}};
    for (const auto& [url, label] : labels) {
        EXPECT_EQ(urlInputName(url), label) << url;
    }
    const auto cities = GetCraigData::loadCities();
    ASSERT_FALSE(cities.empty());
    const auto states = GetCraigData::loadStateAbbreviations();
    // A city from the bundle must work in two places: its label becomes part of a host name, and
    // its state is looked up by the full name that a placemark's abbreviation stands for.
    for (const auto& city : cities) {
        EXPECT_TRUE(isHostLabel(city.urlInputName)) << city.urlInputName;
        EXPECT_TRUE(std::ranges::any_of(states, [&city](const auto& entry) {
            return entry.second == city.stateDisplayName;
        })) << city.stateDisplayName;
    }
    const auto categories = GetCraigData::loadSubCategories();
    ASSERT_FALSE(categories.empty());
    // A parent without subcategories still gives one entry, "Category", so a list that is merely
    // not empty would prove nothing here.
    EXPECT_GT(subCategoryNames(categories, "sss").size(), 2u);
    EXPECT_EQ(subCategoryNames(categories, "none"), std::vector<std::string>{"Category"});
}

TEST_F(ClassifiedsDataTest, SearchAsksTheCitysSiteAndReadsJsonWhateverItsType) {
    // The body is JSON sent as "text/html", so a reader that went by the content type would refuse
    // it.
    server.answer("/site/springfield/jsonsearch/sss",
                  {.body = R"([[{"PostingTitle": "Red bike"}, {"PostingTitle": "Blue bike"}]])",
                   .contentType = "text/html"});
    const auto answer = search("sss", "springfield");
    ASSERT_TRUE(answer && answer->ok());
    const auto& posts = answer->value();
    ASSERT_EQ(posts.size(), 2u);
    EXPECT_EQ(posts.at(1).postingTitle, "Blue bike");
    // Exactly one request, so neither a retry nor a second page is asked for. The query is
    // recorded apart from the path.
    ASSERT_EQ(server.requestCount(), 1u);
    EXPECT_EQ(server.requests().front().query, "map=0&sort=date");
}

TEST_F(ClassifiedsDataTest, AFailedSearchSaysWhyNamingTheSitesHost) {
    // The body would parse, so only the status can make this search fail.
    server.answer("/site/broken/jsonsearch/sss", {.status = 500, .body = "[[{}]]"});
    server.answer("/site/portland/jsonsearch/sss", {.body = "<html>Oops</html>", .contentType = "text/html"});
    server.answer("/site/empty/jsonsearch/sss", {.body = "[[]]"});
    const struct {
        std::string city;
        std::string why;
    } failures[] = {
        {"broken", "classifieds: 127.0.0.1 answered 500"},
        {"nobody", "classifieds: 127.0.0.1 answered 404"},
        {"portland", "classifieds: the answer of 127.0.0.1 could not be read"},
    };
    for (const auto& [city, why] : failures) {
        // A new capture for each city, so that a message from the case before cannot satisfy this
        // one's check.
        const platform::ConsoleCapture console;
        const auto answer = search("sss", city);
        ASSERT_TRUE(answer) << city;
        ASSERT_FALSE(answer->ok()) << city;
        EXPECT_EQ(answer->error().message(), why);
        EXPECT_TRUE(console.contains(why)) << city;
    }
    const auto none = search("sss", "empty");
    ASSERT_TRUE(none && none->ok()) << "an answer without posts is no failure";
    EXPECT_TRUE(none->value().empty());

    // Nothing listens on port 1.
    platform::Settings::shared().override(classifiedsSiteSetting, "http://127.0.0.1:1/{city}");
    const platform::ConsoleCapture console;
    const auto unreachable = search("sss", "springfield");
    ASSERT_TRUE(unreachable);
    EXPECT_FALSE(unreachable->ok());
    EXPECT_TRUE(console.contains("classifieds: 127.0.0.1 could not be reached"));
}

TEST_F(ClassifiedsDataTest, ACityLabelThatCannotNameAHostSendsNothing) {
    // Here the label becomes part of the host name instead of the path, so it decides which
    // machine is asked.
    platform::Settings::shared().override(classifiedsSiteSetting, "https://{city}.craigslist.org");
    const platform::ConsoleCapture console;
    // Each label breaks a rule for host labels: empty, a character other than letter, digit or
    // hyphen, a hyphen at either end, or 64 characters where DNS allows 63. With "evil.example/x?"
    // put in, the host would be evil.example and the rest of the template its query.
    for (const auto& label : std::vector<std::string>{"", "evil.example/x?", "a b", "-lead", "trail-",
                                                      std::string(64, 'a'), "user@host", "http://abc"}) {
        const auto answer = search("sss", label);
        ASSERT_TRUE(answer) << "the completion still runs: " << label;
        EXPECT_FALSE(answer->ok());
        EXPECT_FALSE(GetCraigData::searchAddress("sss", label)) << label;
    }
    // One capture spans the loop, so this shows that the message was written at least once, not
    // once per label.
    EXPECT_TRUE(console.contains("cannot name a host"));
    // Digits and an inner hyphen are allowed. searchAddress only builds the address, so the real
    // site is not contacted.
    EXPECT_EQ(GetCraigData::searchAddress("sss", "new-york2"),
              "https://new-york2.craigslist.org/jsonsearch/sss?map=0&sort=date");
}

TEST_F(ClassifiedsDataTest, CityMatchingByPlacemark) {
    // Illinois is nearest but replies last, so a choice made on the first reply would give
    // Missouri and fail the cases where the name alone is known.
    scriptReply(springfieldIL, 0.3);
    scriptReply(springfieldMO, 0.1);
    scriptReply(springfieldMA, 0.2);
    struct Case {
        kits::Placemark placemark;
        std::optional<std::string> city;
    };
    // The device is at 39, -90: Springfield, Illinois is the nearest of the three.
    const std::vector<Case> cases{{{.locality = "springfield", .administrativeArea = "MO"}, "springfield"},
                                  {{.locality = "SPRINGFIELD"}, "springfieldil"},
                                  {{.administrativeArea = "MA"}, "westernmass"},
                                  {{.locality = "Springfield", .administrativeArea = "TX"}, "springfieldil"},
                                  {{.locality = "Boston", .administrativeArea = "MA"}, "boston"},
                                  {{.locality = "Shelbyville", .administrativeArea = "IL"}, std::nullopt},
                                  {{}, std::nullopt}};
    for (const auto& [placemark, city] : cases) {
        EXPECT_EQ(handedOver(placemark), city)
            << placemark.locality.value_or("-") << " " << placemark.administrativeArea.value_or("-");
    }
}

TEST_F(ClassifiedsDataTest, NearestCityWithRepliesOutOfOrderAndOneFailing) {
    const platform::ConsoleCapture console;
    // geocodeCities hands over a plain string, empty when no city could be measured, unlike the
    // optional of matchCityToPlacemark. An empty optional here means that the completion did not
    // run.
    const auto nearest = [this](const std::vector<City>& candidates) {
        std::optional<std::string> chosen;
        GetCraigData::geocodeCities(candidates, manager,
                                    [&chosen](std::string city) { chosen = std::move(city); });
        for (int step = 0; step < 50 && !chosen; ++step) {
            clock().advance(0.1);
            platform::RunLoop::main().runPending();
        }
        return chosen;
    };
    // Illinois, the nearest, fails; Missouri replies last but is nearer than Massachusetts.
    scriptReply(springfieldIL, 0.1, platform::Error{"The network is down."});
    scriptReply(springfieldMA, 0.2);
    scriptReply(springfieldMO, 0.4);
    // Choosing at 0.2 s, when Massachusetts is the only success, would give "westernmass". The
    // choice has to wait for Missouri at 0.4 s, and the failure at 0.1 s must not end it.
    EXPECT_EQ(nearest({springfieldIL, springfieldMA, springfieldMO}), "springfield");
    EXPECT_TRUE(console.contains("error: The network is down."));
    EXPECT_TRUE(console.contains("address Springfield, Missouri, USA"));

    // Of two equal distances the earlier reply wins.
    const City twin{"Springfield", "Missouri", "twin"};
    scriptReply(springfieldMO, 0.3);
    EXPECT_EQ(nearest({springfieldMO, twin}), "springfield");

    EXPECT_EQ(nearest({City{"Atlantis", "Nowhere", "atlantis"}}), "") << "nothing measured";
    // The fix stays cleared for the rest of the test, so checks that need a distance belong above
    // this.
    kits::LocationServices::shared().setFix(std::nullopt);
    EXPECT_EQ(nearest({springfieldMA}), "") << "no device location";
}

TEST_F(ClassifiedsDataTest, SortingPutsPostsLackingTheFieldFirstInTheirOrder) {
    const auto post = [](std::string title, std::optional<std::int64_t> price,
                         std::optional<std::int64_t> date) {
        Post made;
        made.postingTitle = std::move(title);
        made.askingPrice = price;
        made.postedDate = date;
        return made;
    };
    const std::vector<Post> posts{
        post("a", 30, std::nullopt),           post("b", std::nullopt, 5), post("c", 10, 9),
        post("d", std::nullopt, std::nullopt), post("e", 20, 1),           post("f", 10, 7)};
    const auto titles = [](const std::vector<Post>& sorted) {
        std::string text;
        for (const auto& one : sorted) {
            text += *one.postingTitle;
        }
        return text;
    };
    // By lowest price, b and d have none and lead in their given order, then c and f at 10, also
    // in given order, e at 20 and a at 30: "bdcfea". "MR" puts the newest first, dates 9, 7, 5, 1
    // after a and d. An empty or unknown code sorts as "MR".
    const std::vector<std::pair<std::string, std::string>> cases{
        {"LP", "bdcfea"}, {"HP", "bdaecf"}, {"MR", "adcfbe"}, {"", "adcfbe"}, {"??", "adcfbe"}};
    for (const auto& [code, order] : cases) {
        auto sorted = posts;
        sortPosts(sorted, postOrderFromCode(code));
        EXPECT_EQ(titles(sorted), order) << code;
    }
    // Many posts, most lacking the field: the case where a comparator that calls "lacking"
    // equal to everything goes wrong.
    std::vector<Post> many;
    // Every third post has a price from 0 to 96, so 1667 are priced and 3333 are not. If "lacking"
    // equalled everything, 30 would equal none and none equal 10 while 30 and 10 differ, which is
    // no valid ordering for a standard sort.
    for (int index = 0; index < 5000; ++index) {
        many.push_back(post(std::to_string(index),
                            index % 3 == 0 ? std::optional<std::int64_t>(index % 97) : std::nullopt,
                            std::nullopt));
    }
    sortPosts(many, PostOrder::highPrice);
    const auto firstPriced =
        std::ranges::find_if(many, [](const Post& one) { return one.askingPrice.has_value(); });
    // No unpriced post may follow the first priced one; the next check then compares prices only.
    // It accepts equal neighbours, which repeat often among so many posts.
    EXPECT_TRUE(
        std::all_of(firstPriced, many.end(), [](const Post& one) { return one.askingPrice.has_value(); }));
    EXPECT_TRUE(std::is_sorted(firstPriced, many.end(), [](const Post& one, const Post& other) {
        return *one.askingPrice > *other.askingPrice;
    }));
}

TEST_F(ClassifiedsDataTest, SubCategoryAndTitleFilters) {
    // The name "bicycles" stands under two parents with different ids, and a filter by name has to
    // accept both 68 and 69.
    const std::vector<SubCategory> subCategories{
        {"bicycles", 68, "sss"}, {"bicycles", 69, "bbb"}, {"tools", 124, "sss"}};
    std::vector<Post> posts(4);
    posts[0].categoryId = 68;
    posts[0].postingTitle = "Red bike";
    posts[1].categoryId = 69;
    posts[1].postingTitle = "bikes for sale";
    // This post has no category and the next one no title, so each drops out of one of the two
    // filters.
    posts[2].postingTitle = "Mountain cycle";
    posts[3].categoryId = 124;
    EXPECT_EQ(postsInSubCategory(posts, subCategories, "bicycles").size(), 2u) << "every parent counts";
    EXPECT_TRUE(postsInSubCategory(posts, subCategories, "Bicycles").empty()) << "case counts";
    EXPECT_TRUE(postsInSubCategory(posts, subCategories, "cars").empty());
    // Title search ignores case and finds parts of words, so "BIKE" matches "bikes for sale".
    // Subcategory names must match exactly.
    const auto matched = postsMatchingTitle(posts, "BIKE");
    ASSERT_EQ(matched.size(), 2u);
    EXPECT_EQ(matched[1].postingTitle, "bikes for sale");
    EXPECT_EQ(postsMatchingTitle(posts, "").size(), 3u) << "an untitled post never matches";
}

} // namespace
} // namespace harrowmere::fixtures
