/*
 * Makes the program's stores write to the user's defaults one after another, then reads the
 * preference files back and checks each key found there against isStoredKey. Location, settings
 * and the scripted weather answer are set up before the stores that depend on them. Two of the
 * steps finish later than the call that starts them, so the test waits for both before it collects
 * the keys. A list of expected keys guards the final check, which would pass on its own if nothing
 * had been written.
 */
#include "runtime/StoredKeys.h"

#include "app/program/ProgramKinds.h"
#include "builder/elements/ElementViews.h"
#include "builder/screens/RotatingTextBox.h"
#include "builder/screens/VelkUltimateScreenCreator.h"
#include "classifieds/PostingSearch.h"
#include "classifieds/VelkCraigsListViewController.h"
#include "games/UserTruthsOrDares.h"
#include "menus/FavoritesStore.h"
#include "menus/TutorialScreenViewController.h"
#include "places/weather/VelkWeatherManager.h"
#include "platform/core/AppHome.h"
#include "platform/core/ClassRegistry.h"
#include "platform/core/FileContents.h"
#include "platform/core/PreferencesFile.h"
#include "platform/core/Settings.h"
#include "platform/kits/LocationManager.h"
#include "runtime/AdSettings.h"
#include "runtime/AppGroup.h"
#include "runtime/ConfigurationParse.h"
#include "runtime/VelkApplication.h"
#include "runtime/VelkWeatherScreen.h"
#include "tests/support/LoopbackServer.h"
#include "tests/support/system/SystemFixture.h"

#include <gtest/gtest.h>
#include <set>
#include <string>

namespace harrowmere {
namespace {

using platform::kits::LocationServices;

class StoredKeysTest : public fixtures::SystemFixture {
protected:
    // Every key of the standard suite and the app group's, as the files hold them.
    static std::set<std::string> writtenKeys() {
        // A set, so a key that occurs in both suites is checked once.
        std::set<std::string> keys;
        for (const auto& suite : {std::string("Harrowmere"), appGroupSuiteName()}) {
            const auto text =
                platform::readFileContents(platform::AppHome::shared().preferences() / (suite + ".json"));
            // A file that cannot be read counts as an empty dictionary, so a suite without a file
            // adds no keys and is no failure. Text that does not decode is one.
            const auto values = platform::decodePreferences(text.value_or("{}"));
            EXPECT_TRUE(values.ok()) << suite;
            // After a failed decode the loop runs over an empty dictionary, so the failure is
            // reported without reading a missing value. The conditional makes a temporary, which
            // the range-for keeps alive until the loop ends.
            for (const auto& entry : values ? *values : platform::PropertyList::Dictionary{}) {
                keys.insert(entry.first);
            }
        }
        return keys;
    }

    // Answers in place of both the weather service and the classifieds site, whose settings the
    // test points at its address.
    testsupport::LoopbackServer forecast;
};

// Each store writes as the program makes it write; every key that lands in the user's defaults
// must be one a text field is refused, or a configuration could overwrite it.
TEST_F(StoredKeysTest, EveryKeyTheStoresWriteIsOneTextFieldsMayNotTake) {
    // Comes before the configuration is parsed, since the items there name their kinds as text.
    program::registerProgramKinds(platform::ClassRegistry::shared());
    constexpr platform::kits::Location harbour{50.37, -4.14, 10};
    LocationServices::shared().setAuthorizationStatus(
        platform::kits::AuthorizationStatus::authorizedWhenInUse);
    LocationServices::shared().setFix(harbour);
    // Must precede the call to requestAddress below: the test cuts the length of the server's base
    // address off the front of the result, which leaves the path to answer only if the address
    // starts with that base.
    platform::Settings::shared().override(weatherServiceSetting, forecast.baseUrl());
    platform::Settings::shared().override(classifiedsSiteSetting, forecast.baseUrl() + "/{city}");
    testsupport::ScriptedAnswer weather;
    weather.body =
        R"({"currently":{"icon":"rain","summary":"Drizzle","temperature":12,"humidity":0.9,"windSpeed":4}})";
    weather.contentType = "application/json";
    forecast.answer(VelkWeatherManager::requestAddress(harbour.latitude, harbour.longitude)
                        .substr(forecast.baseUrl().size()),
                    weather);

    storeFavoriteScreens({{{"itemId", "harbour"}, {"itemNickname", "Harbour"}}});
    UserTruthsOrDares::append({"Sing a shanty", false});

    const auto tutorial = std::make_shared<TutorialScreenViewController>();
    tutorial->usedAsSplash = true;
    tutorial->finish();

    const auto configuration =
        std::make_shared<const platform::Json>(platform::Json::parse(R"({"Ostra_appConfig":{
        "Ostra_items":[{"Ostra_themes":[{"itemId":"theme"}],"Ostra_tabs":[],"Ostra_screens":[
            {"itemId":"home","itemType":"OstraViewController"},
            {"itemId":"widget","itemType":"VelkUltimateHomeScreenWidget","title":"Tides"}]}]}})"));
    ASSERT_TRUE(parseConfiguration(configuration, *VelkApplication::shared(), AdSettings::shared()).ok());

    const auto listings = std::make_shared<VelkCraigsListViewController>();
    listings->viewDidAppear(false);
    listings->arrayOfCities = {City{"Plymouth", "Massachusetts", "plymouth"}};
    // The title is the city's first two fields joined by a comma and a space, so it names the one
    // entry of arrayOfCities when the picker is dismissed.
    listings->sourceTitleCity = "Plymouth, Massachusetts";
    listings->dismissPicker();

    const auto weatherAction = std::make_shared<VelkWeatherScreen>();
    weatherAction->perform();
    // perform returns while the weather is still loading. Without the wait the keys could be
    // collected before this store has written its own.
    ASSERT_TRUE(waitFor([&] { return !weatherAction->isLoading; }));

    const auto canvas = std::make_shared<VelkUltimateScreenCreator>();
    // The itemId becomes part of the key: "canvas" here gives the "kUltimateHomeScreenArchiveKey:
    // canvas" expected below.
    canvas->screenData()->jsonVars =
        std::make_shared<const platform::Json>(platform::Json{{"itemId", "canvas"}});
    canvas->view();
    canvas->unarchiveAndSetUp();
    canvas->scrollView()->addSubview(RotatingTextBox::make({10, 10, 200, 100}));
    canvas->archiveView();
    auto weatherLabel = std::make_shared<UltimateLabel>(platform::graphics::Rect{0, 0, 100, 20});
    weatherLabel->weatherType = WeatherLabelType::forecast;
    canvas->labelsWithWeather({weatherLabel});
    // "Drizzle" is the summary in the scripted answer, so the label shows it only once that answer
    // has arrived and been used.
    ASSERT_TRUE(waitFor([&] { return weatherLabel->text() == "Drizzle"; }));

    const auto keys = writtenKeys();
    // A new store needs both a step above that makes it write and its key in this list.
    for (const char* expected : {"favoritesScreens", "truthOrDareArray", "tutorialDisplayed", "widgetJSON",
                                 "city", "AskCraigsLocation", "kVelkWeatherScreenWeatherStatus",
                                 "kUltimateHomeScreenArchiveKey: canvas", "ultimateWeatherDictionary"}) {
        EXPECT_TRUE(keys.contains(expected))
            << expected << " was not written: the test no longer reaches its store";
    }
    // Goes over all the keys found, not just the expected ones, so a key that some step writes in
    // passing is checked too.
    for (const auto& key : keys) {
        EXPECT_TRUE(isStoredKey(key)) << key << " is written by the program but a text field may take it";
    }
}

} // namespace
} // namespace harrowmere
