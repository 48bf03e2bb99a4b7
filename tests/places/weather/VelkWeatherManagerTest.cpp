/*
 * Runs weather requests against a loopback server and checks what comes back. The fixture points
 * the service address and key settings at that server, so a test first scripts an answer and then
 * asks for the weather. The request completes through the main run loop, which the helper pumps
 * until an outcome arrives, and two further helpers unwrap that outcome as a result or as an
 * error. The plain tests at the end need neither server nor fixture: they check the icon mapping
 * and the error texts directly.
 */
#include "places/weather/VelkWeatherManager.h"

#include "platform/core/RunLoop.h"
#include "platform/net/HttpClient.h"
#include "tests/support/FreshHomeTest.h"
#include "tests/support/LoopbackServer.h"

#include <cmath>
#include <gtest/gtest.h>
#include <limits>

namespace harrowmere {
namespace {

using Outcome = platform::Result<VelkWeatherManagerResult>;

// Upper limit for a wait on the run loop. The wait ends as soon as an outcome arrives, so a long
// limit costs nothing in a passing test.
constexpr double networkTimeout = 10;
constexpr const char* testKey = "0123456789abcdef0123456789abcdef";

class VelkWeatherManagerTest : public testsupport::FreshHomeTest {
protected:
    void SetUp() override {
        FreshHomeTest::SetUp();
        // The server is a member, constructed before SetUp runs, so its address is already known
        // here.
        platform::Settings::shared().override(weatherServiceSetting, server.baseUrl());
        platform::Settings::shared().override(weatherKeySetting, testKey);
    }

    void answerForecast(std::string body, int status = 200, std::string contentType = "application/json") {
        testsupport::ScriptedAnswer answer;
        answer.status = status;
        answer.body = std::move(body);
        answer.contentType = std::move(contentType);
        // The scripted path must match the coordinates that request() asks for, in the form the
        // manager writes them: 40 becomes "40.0". Changing one side alone leaves the request
        // without its scripted answer.
        server.answer(std::string("/forecast/") + testKey + "/40.0,-3.5", std::move(answer));
    }

    // Requests the weather at 40, -3.5 and waits for the one completion.
    std::vector<Outcome> request() {
        // The completion writes into this local through a reference, which is why the function
        // waits for it before returning. A vector rather than a single slot lets a second
        // completion show up in the count.
        std::vector<Outcome> outcomes;
        VelkWeatherManager::requestWeather(
            40, -3.5, [&](Outcome outcome) { outcomes.push_back(std::move(outcome)); }, client);
        // EXPECT is used because GoogleTest's ASSERT macros need a function returning void. After
        // a timeout the code runs on with an empty vector, so callers check for that before
        // calling front().
        EXPECT_TRUE(platform::RunLoop::main().runUntil([&] { return !outcomes.empty(); }, networkTimeout));
        // A second completion would be posted by now.
        platform::RunLoop::main().runPending();
        EXPECT_EQ(outcomes.size(), 1U);
        return outcomes;
    }

    VelkWeatherManagerResult requestResult() {
        auto outcomes = request();
        // The empty check has to come first, since front() on an empty vector is undefined. An
        // outcome that tests false holds an error.
        if (outcomes.empty() || !outcomes.front()) {
            ADD_FAILURE() << "no result";
            // Lets the calling test go on to its own checks; the failure is already recorded.
            return {};
        }
        return outcomes.front().value();
    }

    // Mirror of requestResult(): here an outcome that holds a value is the unexpected case.
    platform::Error requestFailure() {
        auto outcomes = request();
        if (outcomes.empty() || outcomes.front()) {
            ADD_FAILURE() << "no failure";
            return platform::Error{"no failure"};
        }
        return outcomes.front().error();
    }

    testsupport::LoopbackServer server;
    // Declared after the server, so it is destroyed first and never outlives the server it talks
    // to.
    platform::net::HttpClient client;
};

TEST_F(VelkWeatherManagerTest, SendsOneGetToTheForecastPathWithLatitudeFirst) {
    answerForecast(R"({"currently": {}})");
    requestResult();
    // Stops the test here if nothing arrived, because front() below needs at least one request.
    ASSERT_EQ(server.requestCount(), 1U);
    const auto request = server.requests().front();
    EXPECT_EQ(request.method, "GET");
    EXPECT_EQ(request.path, std::string("/forecast/") + testKey + "/40.0,-3.5");
    EXPECT_EQ(request.query, "");
    EXPECT_EQ(request.body, "");
}

TEST_F(VelkWeatherManagerTest, WritesCoordinatesInThePlatformsDecimalForm) {
    // A whole number keeps one decimal place, so 40 is written "40.0", while -3.7038 keeps just
    // its own digits.
    EXPECT_EQ(VelkWeatherManager::requestAddress(40, -3.7038),
              server.baseUrl() + "/forecast/" + testKey + "/40.0,-3.7038");
    // Very small and very large values switch to exponent form with a sign and at least two
    // exponent digits: 0.00001 gives "1e-05".
    EXPECT_EQ(VelkWeatherManager::requestAddress(0.00001, 1e20),
              server.baseUrl() + "/forecast/" + testKey + "/1e-05,1e+20");
    // Without overrides the address is built from the settings' defaults. Nothing is sent, as
    // requestAddress only returns the text.
    platform::Settings::shared().clearOverrides();
    EXPECT_EQ(VelkWeatherManager::requestAddress(1, 2),
              std::string(weatherServiceSetting.defaultValue) + "/forecast/" +
                  std::string(weatherKeySetting.defaultValue) + "/1.0,2.0");
}

TEST_F(VelkWeatherManagerTest, ReadsTheCurrentConditions) {
    // Members the result has no use for, such as ozone, must not disturb the reading, and the
    // integer humidity 1 must be accepted as 1.0.
    answerForecast(
        R"({"latitude": 40, "currently": {"icon": "clear-night", "summary": "Clear", "windSpeed": 3.25,
                       "temperature": 71.123456789012345, "humidity": 1, "ozone": 300}})");
    const auto result = requestResult();
    EXPECT_EQ(result.forecastType, VelkWeatherManagerForecastType::sunny);
    EXPECT_EQ(result.userDisplayableForecast, "Clear");
    EXPECT_EQ(result.windSpeed, 3.25);
    // Exact comparison is intended: the JSON text and this literal have the same digits and must
    // give the same double.
    EXPECT_EQ(result.temperature, 71.123456789012345);
    EXPECT_EQ(result.humidity, 1.0);
}

TEST_F(VelkWeatherManagerTest, MissingOrMistypedMembersStayAbsent) {
    // Four members have the wrong type and humidity is missing. Nothing is converted: "71" does
    // not become 71, nor true 1.
    answerForecast(
        R"({"currently": {"icon": 5, "summary": ["Clear"], "temperature": "71", "windSpeed": true}})");
    const auto result = requestResult();
    EXPECT_EQ(result.forecastType, VelkWeatherManagerForecastType::unknown);
    EXPECT_EQ(result.userDisplayableForecast, std::nullopt);
    EXPECT_EQ(result.windSpeed, std::nullopt);
    EXPECT_EQ(result.temperature, std::nullopt);
    EXPECT_EQ(result.humidity, std::nullopt);
}

TEST_F(VelkWeatherManagerTest, TheHttpStatusPlaysNoPart) {
    // A usable body gives a result even with status 500.
    answerForecast(R"({"currently": {"icon": "snow"}})", 500);
    EXPECT_EQ(requestResult().forecastType, VelkWeatherManagerForecastType::snowing);
}

TEST_F(VelkWeatherManagerTest, AnAnswerWithoutACurrentlyObjectIsMalformed) {
    // Each body is a JSON object whose "currently" is absent or is a string, null or an array. An
    // object wrapped in an array does not count either.
    for (const char* body : {R"({"error": "daily limit"})", R"({"currently": "sunny"})",
                             R"({"currently": null})", R"({"currently": [{}]})"}) {
        answerForecast(body, 403);
        const auto failure = requestFailure();
        EXPECT_TRUE(failure.is(VelkWeatherManagerError::malformedJSON)) << body;
        EXPECT_EQ(failure.message(), weatherError(VelkWeatherManagerError::malformedJSON).message()) << body;
    }
}

TEST_F(VelkWeatherManagerTest, ATopLevelArrayBareValueOrNullIsAnUnknownError) {
    // These bodies parse, but their top level is not an object, which gives a different error from
    // an object lacking "currently". The array is not searched for the object inside it.
    for (const char* body : {"[{\"currently\": {}}]", "42", "\"sunny\"", "null"}) {
        answerForecast(body);
        const auto failure = requestFailure();
        EXPECT_TRUE(failure.is(VelkWeatherManagerError::unknownError)) << body;
    }
}

TEST_F(VelkWeatherManagerTest, TransportAndDecodingErrorsAreTheHttpClients) {
    // HTML fails while being decoded as JSON, before the weather code has anything to inspect. The
    // message check uses rfind with position 0, which can match only at the start, so the parser's
    // own detail after the prefix may vary.
    answerForecast("<html>Service Unavailable</html>", 503, "text/html");
    const auto notJson = requestFailure();
    EXPECT_TRUE(notJson.is(platform::net::HttpErrorKind::cannotDecodeResponse));
    // The HTTP client's own text, handed over unchanged.
    EXPECT_EQ(notJson.message().rfind("The response is not valid JSON: ", 0), 0U) << notJson.message();

    // Relies on nothing listening on port 1 of the local machine, so that the connection is
    // refused.
    platform::Settings::shared().override(weatherServiceSetting, "http://127.0.0.1:1");
    const auto unreachable = requestFailure();
    EXPECT_TRUE(unreachable.is(platform::net::HttpErrorKind::cannotConnectToHost));
}

TEST(VelkWeatherManagerForecastTypeTest, MapsIconNamesExactly) {
    using enum VelkWeatherManagerForecastType;
    // Matching is exact and case-sensitive: "rain" is rainy but "Rain" is unknown. Plain "cloudy"
    // is unknown too, although both partly cloudy names map to cloudy. An absent icon is treated
    // like an unrecognised one.
    const std::pair<std::optional<std::string_view>, VelkWeatherManagerForecastType> cases[] = {
        {"clear-day", sunny},
        {"clear-night", sunny},
        {"rain", rainy},
        {"snow", snowing},
        {"partly-cloudy-day", cloudy},
        {"partly-cloudy-night", cloudy},
        {"thunderstorm", thunderstorm},
        {"cloudy", unknown},
        {"fog", unknown},
        {"wind", unknown},
        {"sleet", unknown},
        {"Rain", unknown},
        {"", unknown},
        {std::nullopt, unknown},
        {"unknown", unknown},
    };
    for (const auto& [icon, expected] : cases) {
        EXPECT_EQ(forecastType(icon), expected) << icon.value_or("(none)");
    }
}

TEST(VelkWeatherManagerForecastTypeTest, EveryStatusTextGivesBackItsOwnType) {
    using enum VelkWeatherManagerForecastType;
    // Several icons can share a type, so only the direction from type to text and back is
    // guaranteed to return its start.
    for (auto type : {sunny, rainy, snowing, cloudy, thunderstorm, unknown}) {
        EXPECT_EQ(forecastType(statusText(type)), type) << statusText(type);
    }
    // Two icon names map to cloudy; the day form is the one written back.
    EXPECT_EQ(statusText(cloudy), "partly-cloudy-day");
}

TEST(VelkWeatherManagerErrorTest, ErrorsKeepTheirTextsAndTheGenericDescription) {
    EXPECT_EQ(errorText(VelkWeatherManagerError::unknownError), "An unknown error occurred");
    EXPECT_EQ(errorText(VelkWeatherManagerError::malformedJSON), "JSON was returned in an unreadable state");
    const platform::Error malformed = weatherError(VelkWeatherManagerError::malformedJSON);
    EXPECT_TRUE(malformed.is(VelkWeatherManagerError::malformedJSON));
    // The error's message is the generic sentence with type name and number, not the text from
    // errorText(). The apostrophe is the typographic one, so a plain one would not match.
    EXPECT_EQ(malformed.message(),
              "The operation couldn\u2019t be completed. (Harrowmere.VelkWeatherManagerError error 1.)");
}

} // namespace
} // namespace harrowmere
