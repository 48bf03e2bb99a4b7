/*
 * Drives the weather action from tap to pushed screen against a loopback weather service, a
 * scripted location and the stored defaults. SetUp points the service setting at the server and
 * puts the home screen on a navigation stack; a test then scripts an answer or stores a status,
 * runs the action and reads back the stack, defaults, alert, console or request count. A network
 * answer arrives through the main run loop, so tests expecting one wait on a condition, while a
 * stored status can be checked as soon as runWeather returns.
 */
#include "runtime/VelkWeatherScreen.h"

#include "foundation/VelkNavigationController.h"
#include "platform/core/ConsoleLog.h"
#include "platform/core/RunLoop.h"
#include "platform/core/Settings.h"
#include "platform/core/UserDefaults.h"
#include "platform/kits/LocationManager.h"
#include "platform/ui/controllers/AlertView.h"
#include "runtime/AppGroup.h"
#include "runtime/VelkApplication.h"
#include "tests/runtime/ActionFixture.h"
#include "tests/runtime/TestScreens.h"
#include "tests/support/LoopbackServer.h"

#include <functional>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace harrowmere {
namespace {

using platform::Json;
using platform::kits::AuthorizationStatus;
using platform::kits::Location;
using platform::kits::LocationServices;
using ::testing::ElementsAre;

// The longest the run loop is given in waitUntil; a handled answer ends the wait sooner.
constexpr double networkTimeout = 10;
constexpr Location paris{48.85, 2.35, 35};

class VelkWeatherScreenTest : public fixtures::ActionFixture {
protected:
    void SetUp() override {
        ActionFixture::SetUp();
        services().setAuthorizationStatus(AuthorizationStatus::authorizedWhenInUse);
        services().setFix(paris);
        // This has to come before a request address is built: the tests cut the server's base URL
        // off the front of that address.
        platform::Settings::shared().override(weatherServiceSetting, server.baseUrl());
        for (const char* id : {"home", "sun", "wet", "other"}) {
            addScreen(id);
        }
        navigation = showStack(VelkApplication::shared()->handleTapToLoad(
            VelkApplication::shared()->getScreenDataByItemId("home"), nullptr, nullptr));
    }

    static LocationServices& services() { return LocationServices::shared(); }
    static platform::UserDefaults& defaults() { return platform::UserDefaults::standard(); }

    // Scripts the answer for the fixed location. The server matches what the request line holds,
    // without scheme and host, so the base URL's length is cut off the full address and the rest
    // serves as the key.
    void answerWeather(std::string icon, int status = 200) {
        testsupport::ScriptedAnswer answer;
        answer.status = status;
        answer.body = Json{{"currently", {{"icon", std::move(icon)}}}}.dump();
        answer.contentType = "application/json";
        const std::string address = VelkWeatherManager::requestAddress(paris.latitude, paris.longitude);
        server.answer(address.substr(server.baseUrl().size()), std::move(answer));
    }

    // Settles after the tap, so a push made from a stored status has ended on return. A tap that
    // goes to the network needs waitUntil as well.
    void runWeather(Json settings = {{"clear-day", "sun"}, {"rain", "wet"}, {"unknown", "other"}},
                    bool withNavigation = true) {
        run(actionItem("VelkWeatherScreen", std::move(settings)), withNavigation ? navigation : nullptr);
        settle();
    }

    // Runs the main loop until the answer has been handled, then lets the push end.
    void waitUntil(const std::function<bool()>& handled) {
        // A fatal failure leaves only this helper; the calling test still goes on to its own
        // checks.
        ASSERT_TRUE(platform::RunLoop::main().runUntil(handled, networkTimeout));
        settle();
    }
    // The depth includes the root, so pushed(2) means one screen above home.
    std::function<bool()> pushed(std::size_t depth) const {
        return [this, depth] { return navigation->viewControllers().size() == depth; };
    }

    // Without secondsAgo the date key is left as it is, not removed, so a case about a missing
    // date must start with none stored.
    static void storeCache(std::optional<double> secondsAgo, std::string status) {
        if (secondsAgo) {
            defaults().set(VelkWeatherScreen::lastWeatherRequestKey,
                           platform::Date{platform::Date::now().secondsSince1970 - *secondsAgo});
        }
        defaults().set(VelkWeatherScreen::weatherStatusKey, std::move(status));
    }

    // Constructed with the fixture, so the port is known by the time SetUp reads baseUrl().
    testsupport::LoopbackServer server;
    std::shared_ptr<VelkNavigationController> navigation;
};

// The first tap asks the server and stores the status and the time; the second finds them less
// than an hour old and pushes another "wet" without a request.
TEST_F(VelkWeatherScreenTest, AnAnswerIsKeptForAnHourAndOpensItsScreen) {
    answerWeather("rain");
    runWeather();
    waitUntil(pushed(2));

    EXPECT_THAT(stackIds(*navigation), ElementsAre("home", "wet"));
    EXPECT_EQ(defaults().string(VelkWeatherScreen::weatherStatusKey), "rain");
    const auto stored = defaults().date(VelkWeatherScreen::lastWeatherRequestKey);
    ASSERT_TRUE(stored.has_value());
    EXPECT_NEAR(stored->secondsSince1970, platform::Date::now().secondsSince1970, 60);
    // The same date must be in the app group's defaults too, not only in the standard ones.
    EXPECT_EQ(
        platform::UserDefaults::suite(appGroupSuiteName())->date(VelkWeatherScreen::lastWeatherRequestKey),
        stored);

    // No waitUntil here: the kept answer is pushed within the settle in runWeather.
    runWeather();
    EXPECT_THAT(stackIds(*navigation), ElementsAre("home", "wet", "wet"));
    EXPECT_EQ(server.requestCount(), 1U) << "the second tap uses the kept answer";
}

// A status missing from the settings opens the "unknown" entry's screen, so "snow" leads to
// "other". The last case maps "clear-day" to the number 5, which is no screen id and falls back in
// the same way.
TEST_F(VelkWeatherScreenTest, AKeptStatusChoosesTheScreenWithUnknownAsTheFallback) {
    struct Case {
        std::string status;
        Json settings;
        std::vector<std::string> stack;
    };
    const Json mapped{{"clear-day", "sun"}, {"rain", "wet"}, {"unknown", "other"}};
    for (const auto& [status, settings, stack] : std::vector<Case>{
             {"clear-day", mapped, {"home", "sun"}},
             {"rain", mapped, {"home", "wet"}},
             {"snow", mapped, {"home", "other"}},
             {"thunderstorm", mapped, {"home", "other"}},
             {"no such status", mapped, {"home", "other"}},
             {"clear-day", {{"clear-day", 5}, {"unknown", "other"}}, {"home", "other"}},
         }) {
        SCOPED_TRACE(status + " " + settings.dump());
        // Each case starts from home alone; otherwise the screens pushed by earlier cases would
        // still be in the compared stack.
        navigation->popToRootViewController(false);
        settle();
        // No stored date counts as a fresh answer.
        storeCache(std::nullopt, status);
        runWeather(settings);
        EXPECT_EQ(stackIds(*navigation), stack);
    }
    // No request at all shows that every case was decided by the stored status.
    EXPECT_EQ(server.requestCount(), 0U);
}

// The two cases fail at different steps. The first maps neither "snow" nor "unknown", so no item
// id is found; the second finds the id "nowhere", but no screen was added under it.
TEST_F(VelkWeatherScreenTest, AStatusWithNoScreenToOpenIsOnlyReported) {
    addScreen("unused");
    for (const auto& [settings, message] : std::vector<std::pair<Json, std::string>>{
             {{{"clear-day", "sun"}}, " Couldn't get the load screen item id for some reason"},
             {{{"snow", "nowhere"}}, " Couldn't find view controller from item"},
         }) {
        platform::ConsoleCapture console;
        // Sixty seconds is well within the hour, so the stored status is used and no answer has to
        // be scripted.
        storeCache(60, "snow");
        runWeather(settings);
        EXPECT_THAT(stackIds(*navigation), ElementsAre("home"));
        EXPECT_TRUE(console.contains("<VelkWeatherScreen: 0x"));
        EXPECT_TRUE(console.contains(" Error Function 'pushViewController(fromForecastType:)' Line: "));
        EXPECT_TRUE(console.contains(message)) << message;
    }
}

// 3601 seconds is one past the hour. The stored "clear-day" would open "sun", so ending at "other"
// proves that the new "snow" took its place.
TEST_F(VelkWeatherScreenTest, AnAnswerOlderThanAnHourIsAskedForAgain) {
    storeCache(3601, "clear-day");
    answerWeather("snow");
    runWeather();
    waitUntil(pushed(2));
    EXPECT_THAT(stackIds(*navigation), ElementsAre("home", "other"));
    EXPECT_EQ(defaults().string(VelkWeatherScreen::weatherStatusKey), "snow");
}

// Nothing is pushed on failure, so the console report is what the test waits for. The status must
// stay unset, which leaves the second tap nothing to reuse and makes it ask again.
TEST_F(VelkWeatherScreenTest, AFailedRequestIsReportedAndOpensNothing) {
    testsupport::ScriptedAnswer broken;
    broken.status = 500;
    broken.body = "not json";
    const std::string address = VelkWeatherManager::requestAddress(paris.latitude, paris.longitude);
    server.answer(address.substr(server.baseUrl().size()), broken);
    platform::ConsoleCapture console;

    runWeather();
    waitUntil([&] { return console.contains(" Error Function 'perform()' Line: "); });
    EXPECT_THAT(stackIds(*navigation), ElementsAre("home"));
    EXPECT_TRUE(console.contains("<VelkWeatherScreen: 0x"));
    EXPECT_EQ(defaults().object(VelkWeatherScreen::weatherStatusKey), std::nullopt);

    // Takes the place of the broken answer, as both are scripted under the same address.
    answerWeather("clear-day");
    runWeather();
    waitUntil(pushed(2));
    EXPECT_THAT(stackIds(*navigation), ElementsAre("home", "sun")) << "the user may tap again";
}

// A denial already given leads straight to the alert, without putting the question again.
TEST_F(VelkWeatherScreenTest, ADeniedLocationShowsWhyAndAsksNothing) {
    services().setAuthorizationStatus(AuthorizationStatus::denied);
    runWeather();
    EXPECT_THAT(currentAlert(), ElementsAre("Location required to use this app", "", "OK"));
    EXPECT_EQ(services().permissionQuestionCount(), 0);
    EXPECT_EQ(server.requestCount(), 0U);
}

// The server keeps its record over both rounds, so requests are compared with the count at the
// start of the round.
TEST_F(VelkWeatherScreenTest, TheActionWaitsForTheAnswerToThePermissionQuestion) {
    answerWeather("clear-day");
    for (bool allow : {true, false}) {
        SCOPED_TRACE(allow);
        // Without this the status kept in the first round could answer the tap of the second.
        defaults().removePersistentDomain();
        services().setAuthorizationStatus(AuthorizationStatus::notDetermined);
        // With no answer prepared the question stays open, which lets the test look at the state
        // in between.
        services().setPermissionAnswer(std::nullopt);
        const std::size_t requestsBefore = server.requestCount();
        runWeather();
        ASSERT_TRUE(services().isPermissionQuestionOpen());
        EXPECT_EQ(server.requestCount(), requestsBefore);

        services().answerPermissionQuestion(allow);
        settle();
        if (allow) {
            waitUntil(pushed(2));
            EXPECT_THAT(stackIds(*navigation), ElementsAre("home", "sun"));
        } else {
            EXPECT_THAT(currentAlert(), ElementsAre("Location required to use this app", "", "OK"));
            EXPECT_EQ(server.requestCount(), requestsBefore);
        }
    }
}

// No condition can signal that nothing happened, so the checks simply follow the settle in
// runWeather.
TEST_F(VelkWeatherScreenTest, WithoutAFixNothingHappens) {
    services().setFix(std::nullopt);
    runWeather();
    EXPECT_THAT(stackIds(*navigation), ElementsAre("home"));
    EXPECT_TRUE(currentAlert().empty());
    EXPECT_EQ(server.requestCount(), 0U);
}

// The stored status keeps the network out of it. The root must be a navigation controller other
// than the fixture's, holding just the opened screen.
TEST_F(VelkWeatherScreenTest, WithoutANavigationControllerTheScreenBecomesTheWindowsRoot) {
    storeCache(60, "rain");
    runWeather({{"rain", "wet"}}, false);
    const auto root = std::dynamic_pointer_cast<VelkNavigationController>(window->rootViewController());
    ASSERT_NE(root, nullptr);
    EXPECT_NE(root, navigation);
    EXPECT_THAT(stackIds(*root), ElementsAre("wet"));
}

} // namespace
} // namespace harrowmere
