#include "platform/kits/WebGeocoder.h"

#include "platform/core/ConsoleLog.h"
#include "platform/core/RunLoop.h"
#include "platform/core/Settings.h"
#include "platform/kits/Geocoder.h"
#include "platform/kits/GeocodingAnswers.h"
#include "platform/net/FormEncoding.h"
#include "platform/net/UserAgent.h"
#include "tests/support/FreshHomeTest.h"
#include "tests/support/LoopbackServer.h"

#include <chrono>
#include <gtest/gtest.h>
#include <thread>

namespace platform::kits {
namespace {

using testsupport::ScriptedAnswer;

constexpr std::string_view springfieldOregon = R"({"lat": "44.0462", "lon": "-123.0220",
    "display_name": "Springfield, Lane County, Oregon, United States",
    "address": {"city": "Springfield", "county": "Lane County", "state": "Oregon",
                "ISO3166-2-lvl4": "US-OR", "country": "United States", "country_code": "us"}})";

// A Nominatim-compatible service on loopback, and the gazetteer's one town, Portland.
class WebGeocoderTest : public testsupport::FreshHomeTest {
protected:
    void SetUp() override {
        FreshHomeTest::SetUp();
        Settings::shared().override(GeocodingService::serviceSetting, server.baseUrl());
        Settings::shared().override(GeocodingService::delaySetting, "0");
        GeocodingService::shared().setGazetteer(
            Gazetteer({{"Portland", "OR", "United States", {"Oregon"}, {45.52, -122.68, 0}}}));
        server.answer("/reverse", {200, {}, std::string(springfieldOregon), "application/json"});
        server.answer("/search", {200, {}, "[" + std::string(springfieldOregon) + "]", "application/json"});
    }

    using Reply = platform::Result<std::vector<Placemark>>;
    std::optional<Reply> reverse(const Location& location) {
        std::optional<Reply> reply;
        std::make_shared<Geocoder>()->reverseGeocodeLocation(
            location, [&reply](Reply found) { reply = std::move(found); });
        EXPECT_TRUE(waitFor([&reply] { return reply.has_value(); }));
        return reply;
    }
    std::optional<Reply> search(const std::string& text) {
        std::optional<Reply> reply;
        std::make_shared<Geocoder>()->geocodeAddressString(
            text, [&reply](Reply found) { reply = std::move(found); });
        EXPECT_TRUE(waitFor([&reply] { return reply.has_value(); }));
        return reply;
    }

    testsupport::LoopbackServer server;
};

TEST(GeocodingAnswersTest, LocalityComesFromTheFirstPlaceNameTheAddressHas) {
    struct Case {
        std::string address;
        std::optional<std::string> locality;
    };
    for (const auto& [address, locality] : {
             Case{R"({"city": "Leeds", "town": "Otley"})", "Leeds"},
             Case{R"({"town": "Otley", "village": "Pool"})", "Otley"},
             Case{R"({"village": "Pool", "hamlet": "Arthington"})", "Pool"},
             Case{R"({"hamlet": "Arthington"})", "Arthington"},
             Case{R"({"county": "West Yorkshire"})", std::nullopt},
         }) {
        const auto answer = Json::parse(R"({"lat": 53.8, "lon": "-1.55", "address": )" + address + "}");
        const auto placemarks = placemarksFromAnswer(answer);
        ASSERT_TRUE(placemarks.ok()) << address;
        ASSERT_EQ(placemarks->size(), 1U);
        EXPECT_EQ(placemarks->front().locality, locality) << address;
        EXPECT_DOUBLE_EQ(placemarks->front().location->longitude, -1.55);
    }
    // Without a subdivision code the state's name is the administrative area.
    const auto named =
        placemarksFromAnswer(Json::parse(R"({"lat": 1, "lon": 2, "address": {"state": "Oregon"}})"));
    EXPECT_EQ(named->front().administrativeArea, "Oregon");
    // Nothing there is no placemark, not a failure; a position that is no number is.
    EXPECT_TRUE(placemarksFromAnswer(Json::parse(R"({"error": "Unable to geocode"})"))->empty());
    EXPECT_TRUE(placemarksFromAnswer(Json::array())->empty());
    EXPECT_FALSE(placemarksFromAnswer(Json::parse(R"({"lat": "NaN", "lon": "1"})")).ok());
    EXPECT_FALSE(
        placemarksFromAnswer(Json::parse(R"([{"lat": "nan", "lon": "1"}, {"lat": 95, "lon": 1}])")).ok());
    EXPECT_FALSE(placemarksFromAnswer(Json::parse(R"("Springfield")")).ok());
}

TEST_F(WebGeocoderTest, TheServiceGivesThePlacemarksOfALocationAndOfAName) {
    const auto there = reverse({44.0462, -123.0220});
    ASSERT_TRUE(there && there->ok()) << (there && !there->ok() ? there->error().message() : "");
    ASSERT_EQ(there->value().size(), 1U);
    const auto& placemark = there->value().front();
    EXPECT_EQ(placemark.locality, "Springfield") << "not the gazetteer's Portland";
    EXPECT_EQ(placemark.administrativeArea, "OR")
        << "the state's code, as the platform and the gazetteer give it";
    EXPECT_EQ(placemark.country, "United States");
    EXPECT_EQ(placemark.isoCountryCode, "US");
    EXPECT_EQ(placemark.addressDictionary->at("City"), "Springfield");
    clock().advance(WebGeocoder::minimumInterval);
    const auto named = search("Springfield, Oregon");
    ASSERT_TRUE(named && named->ok());
    EXPECT_NEAR(named->value().front().location->latitude, 44.0462, 1e-9);

    const auto requests = server.requests();
    ASSERT_EQ(requests.size(), 2U);
    EXPECT_EQ(requests[0].target, "/reverse?format=jsonv2&addressdetails=1&lat=44.0462&lon=-123.0220");
    EXPECT_EQ(requests[1].target, "/search?format=jsonv2&addressdetails=1&limit=10&q=" +
                                      net::formEncodeComponent("Springfield, Oregon"));
    for (const auto& request : requests) {
        EXPECT_EQ(request.header("User-Agent"), std::string(net::programUserAgent));
    }
}

TEST_F(WebGeocoderTest, RequestsGoOneASecondOnTheRunLoopsClock) {
    ASSERT_TRUE(reverse({44.0, -123.0}));
    std::optional<Reply> second;
    std::make_shared<Geocoder>()->geocodeAddressString("Eugene",
                                                       [&second](Reply found) { second = std::move(found); });
    // Real time passes, the run loop's clock stands still: nothing more is asked.
    RunLoop::main().runUntil([] { return false; }, 0.3);
    EXPECT_EQ(server.requestCount(), 1U);
    EXPECT_FALSE(second.has_value());
    clock().advance(0.5);
    RunLoop::main().runUntil([] { return false; }, 0.2);
    EXPECT_EQ(server.requestCount(), 1U);
    clock().advance(0.5);
    ASSERT_TRUE(RunLoop::main().runUntil([&second] { return second.has_value(); }, 5));
    EXPECT_EQ(server.requestCount(), 2U);
}

TEST_F(WebGeocoderTest, AnAnswerOnceHadIsNotAskedForAgainEvenInALaterRun) {
    ASSERT_TRUE(search("Springfield, Oregon"));
    ASSERT_EQ(server.requestCount(), 1U);
    // A later run: a new service object that reads the home again.
    GeocodingService::shared().reset();
    Settings::shared().override(GeocodingService::delaySetting, "0");
    const auto again = search("Springfield, Oregon");
    ASSERT_TRUE(again && again->ok());
    EXPECT_EQ(again->value().front().locality, "Springfield");
    EXPECT_EQ(server.requestCount(), 1U);
}

TEST_F(WebGeocoderTest, WithoutTheServiceTheGazetteerAnswersAndNothingFarAway) {
    // A port nothing listens on: the service cannot be reached.
    Settings::shared().override(GeocodingService::serviceSetting, "http://127.0.0.1:9");
    ConsoleCapture console;
    const auto nearPortland = reverse({45.50, -122.65});
    ASSERT_TRUE(nearPortland && nearPortland->ok());
    EXPECT_EQ(nearPortland->value().front().locality, "Portland");
    clock().advance(WebGeocoder::minimumInterval);
    // Springfield, Oregon lies some 160 km from Portland: no placemark rather than the wrong town.
    const auto springfield = reverse({44.0462, -123.0220});
    ASSERT_TRUE(springfield);
    ASSERT_FALSE(springfield->ok());
    EXPECT_TRUE(springfield->error().is(GeocodingErrorKind::notFound));
    EXPECT_TRUE(console.contains("Geocoder: the geocoding service at 127.0.0.1 could not be reached"));
    for (const auto& line : console.lines()) {
        EXPECT_EQ(line.find("45.5"), std::string::npos) << line;
        EXPECT_EQ(line.find("122."), std::string::npos) << line;
    }
}

TEST_F(WebGeocoderTest, AnAnswerThatIsNotJsonOrHasNoNumbersGivesNoPlacemark) {
    struct Case {
        std::string body;
        int status;
        bool gazetteerAnswers;
    };
    for (const auto& [body, status, gazetteerAnswers] : {
             Case{"<html>Bandwidth exceeded</html>", 200, false},
             Case{R"({"lat": "NaN", "lon": "NaN", "address": {"city": "Nowhere"}})", 200, false},
             Case{"busy", 503, true},
         }) {
        GeocodingService::shared().reset();
        Settings::shared().override(GeocodingService::delaySetting, "0");
        GeocodingService::shared().setGazetteer(
            Gazetteer({{"Portland", "OR", "United States", {"Oregon"}, {45.52, -122.68, 0}}}));
        server.answer("/reverse", {status, {}, body, "application/json"});
        ConsoleCapture console;
        clock().advance(2);
        const auto reply = reverse({45.51, -122.66});
        ASSERT_TRUE(reply) << body;
        EXPECT_EQ(reply->ok(), gazetteerAnswers) << body;
        EXPECT_TRUE(console.contains("Geocoder: the answer of the geocoding service at 127.0.0.1") ||
                    console.contains("Geocoder: the geocoding service at 127.0.0.1 answered 503"))
            << body;
        for (const auto& line : console.lines()) {
            EXPECT_EQ(line.find("45.51"), std::string::npos) << line;
        }
    }
}

} // namespace
} // namespace platform::kits
