/*
 * Looks up places by name and by position in a small gazetteer and checks the replies. The fixture
 * puts three towns into the shared service, and each request hands over a callback that stores its
 * reply under a name. Replies come later on the main loop, so the tests advance the clock before
 * they read the list. Scripted replies take the place of lookups where a test needs given delays
 * or failures, and the last test covers how a gazetteer is read from JSON.
 */
#include "platform/kits/Geocoder.h"

#include "platform/core/RunLoop.h"
#include "tests/support/FreshHomeTest.h"

#include <gtest/gtest.h>

namespace platform::kits {
namespace {

// Two towns of one name in different states, and one far away.
const Gazetteer towns({{"Springfield", "IL", "United States", {"Illinois", "USA"}, {39.78, -89.65, 0}},
                       {"Springfield", "MO", "United States", {"Missouri", "USA"}, {37.21, -93.29, 0}},
                       {"Honolulu", "HI", "United States", {"Hawaii", "USA"}, {21.31, -157.86, 0}}});

class GeocoderTest : public testsupport::FreshHomeTest {
protected:
    void SetUp() override {
        FreshHomeTest::SetUp();
        // The service is shared by the whole process, so the towns are set again for each test,
        // after the base fixture has done its own setup.
        GeocodingService::shared().setGazetteer(towns);
    }

    using Reply = platform::Result<std::vector<Placemark>>;

    // The list is captured by reference and must outlive the replies still to come. The name is
    // copied, so a loop variable may be passed.
    GeocodeCompletion recordInto(std::vector<std::pair<std::string, Reply>>& replies, std::string name) {
        return [&replies, name](Reply reply) { replies.push_back({name, std::move(reply)}); };
    }

    void advance(double seconds) {
        // The clock brings delayed replies due, and the pass over the main loop then runs what is
        // waiting there.
        clock().advance(seconds);
        RunLoop::main().runPending();
    }
};

TEST_F(GeocoderTest, ForwardGeocodingFindsTheEntriesOfANameAndItsArea) {
    struct Case {
        std::string text;
        std::vector<std::string> areas;
    };
    // Matching ignores case and takes an alias as well as the short area name: "springfield,
    // illinois, usa" finds IL through two aliases, and "Springfield, MO" finds MO directly. An
    // area that fits no entry rules the town out, so Texas gives nothing. A bare name gives each
    // town that has it, in gazetteer order.
    const std::vector<Case> cases{{"Springfield", {"IL", "MO"}}, {"springfield, illinois, usa", {"IL"}},
                                  {"Springfield, MO", {"MO"}},   {"Springfield, Texas, USA", {}},
                                  {"Shelbyville", {}},           {"", {}}};
    for (const auto& [text, areas] : cases) {
        std::vector<std::pair<std::string, Reply>> replies;
        // The geocoder is a temporary that is gone after this statement, yet its reply still has
        // to come.
        std::make_shared<Geocoder>()->geocodeAddressString(text, recordInto(replies, text));
        EXPECT_TRUE(replies.empty()) << "replies come later, on the main loop";
        advance(1);
        ASSERT_EQ(replies.size(), 1u) << text;
        const auto& reply = replies.front().second;
        std::vector<std::string> found;
        // A failed reply is read as an empty list, so one comparison with the expected areas
        // serves for both outcomes.
        for (const auto& placemark : reply ? reply.value() : std::vector<Placemark>()) {
            found.push_back(placemark.administrativeArea.value_or(""));
            EXPECT_TRUE(placemark.location && placemark.addressDictionary);
        }
        EXPECT_EQ(found, areas) << text;
        EXPECT_EQ(!reply.ok(), areas.empty()) << "nothing found is an error: " << text;
    }
}

TEST_F(GeocoderTest, ReverseGeocodingGivesTheNearestEntryWhenTheDeviceCouldBeInIt) {
    std::vector<std::pair<std::string, Reply>> replies;
    // This point is about 5 km from the Illinois town: 0.02 degrees north and 0.05 degrees east of
    // it.
    std::make_shared<Geocoder>()->reverseGeocodeLocation({39.80, -89.60, 0},
                                                         recordInto(replies, "Springfield"));
    advance(1);
    ASSERT_EQ(replies.size(), 1u);
    ASSERT_TRUE(replies.front().second.ok());
    const auto& placemarks = replies.front().second.value();
    ASSERT_EQ(placemarks.size(), 1u);
    EXPECT_EQ(placemarks.front().locality, "Springfield");
    EXPECT_EQ(placemarks.front().administrativeArea, "IL");
    EXPECT_EQ(placemarks.front().addressDictionary->at("State"), "IL");

    // St. Louis lies some 140 km from the nearest listed town: that town is not where it is.
    std::make_shared<Geocoder>()->reverseGeocodeLocation({38.6, -90.2, 0}, recordInto(replies, "St. Louis"));
    GeocodingService::shared().setGazetteer(Gazetteer());
    // The same point that was found above now fails, because the gazetteer has been replaced by an
    // empty one.
    std::make_shared<Geocoder>()->reverseGeocodeLocation({39.80, -89.60, 0}, recordInto(replies, "nowhere"));
    advance(1);
    ASSERT_EQ(replies.size(), 3u);
    // The first reply is the earlier success, so the check begins at the second.
    for (const auto& [name, reply] : {replies[1], replies[2]}) {
        ASSERT_FALSE(reply.ok()) << name;
        EXPECT_TRUE(reply.error().is(GeocodingErrorKind::notFound)) << name;
    }
}

TEST_F(GeocoderTest, ScriptedRepliesComeInTheirOwnOrderAndMayFail) {
    auto& service = GeocodingService::shared();
    // A script holds a delay in seconds and the reply to give. An empty list given this way
    // arrives as a success, whereas a lookup that finds nothing arrives as an error.
    service.scriptForwardReply("Springfield, MO", {2, {}});
    service.scriptForwardReply("Honolulu", {0.5, platform::Error{"The network is down."}});
    service.scriptReverseReply({0.1, platform::Error{"Reverse is down."}});
    std::vector<std::pair<std::string, Reply>> replies;
    for (const std::string text : {"Springfield, MO", "Honolulu", "Springfield, IL"}) {
        std::make_shared<Geocoder>()->geocodeAddressString(text, recordInto(replies, text));
    }
    std::make_shared<Geocoder>()->reverseGeocodeLocation({21, -157, 0}, recordInto(replies, "reverse"));
    // The steps pass 0.1 seconds for the reverse reply, then 0.5 for Honolulu, then 2 for
    // Springfield, MO. Springfield, IL has no script and is looked up as usual; its reply lands
    // between the first two.
    advance(0.2);
    advance(0.4);
    advance(2);
    std::vector<std::string> order;
    for (const auto& [name, reply] : replies) {
        order.push_back(name + (reply ? std::string() : " failed: " + reply.error().message()));
    }
    EXPECT_EQ(order, (std::vector<std::string>{"reverse failed: Reverse is down.", "Springfield, IL",
                                               "Honolulu failed: The network is down.", "Springfield, MO"}));
    // Forward and reverse requests count alike, scripted or not: three and one.
    EXPECT_EQ(service.requestCount(), 4);
}

TEST_F(GeocoderTest, TheBundleGazetteerReadsAndBadEntriesAreLeftOut) {
    // This drops the towns from the fixture, so the entries checked next are not the ones set
    // there.
    GeocodingService::shared().reset();
    EXPECT_FALSE(GeocodingService::shared().gazetteer().entries().empty());
    // A bad entry is left out without spoiling the others: one has no position, one has a latitude
    // beyond 90, one gives its numbers as text and one is no object at all. In the good entry the
    // alias 3 is dropped while "A" is kept.
    const auto read = Gazetteer::fromJson(Json::parse(R"([
        {"locality": "Good", "latitude": 1, "longitude": 2, "aliases": ["A", 3]},
        {"locality": "", "latitude": 1, "longitude": 2},
        {"locality": "No position"},
        {"locality": "Off the map", "latitude": 91, "longitude": 2},
        {"locality": "Text numbers", "latitude": "1", "longitude": "2"},
        7])"));
    ASSERT_EQ(read.entries().size(), 1u);
    EXPECT_EQ(read.entries().front().aliases, std::vector<std::string>{"A"});
}

} // namespace
} // namespace platform::kits
