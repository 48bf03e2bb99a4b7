/*
 * Checks how parseAdSettings reads the JSON of an ads screen, together with the global settings,
 * into an AdSettings object that already holds values. Most input values are text, even flags and
 * rates, and a value of another JSON type is generally not accepted. Because the target is updated
 * in place, the tests separate fields that keep their old value when a key is missing or
 * unreadable from fields that are rewritten on each read. Platform settings matter as well: they
 * supply the initial ad identifiers and the locale used for numbers.
 */
#include "runtime/AdSettings.h"

#include "platform/core/Locale.h"
#include "platform/core/Settings.h"
#include "runtime/VelkScreen.h"
#include "tests/support/system/SystemFixture.h"

#include <gtest/gtest.h>

namespace harrowmere {
namespace {

using platform::Json;
namespace colors = platform::graphics::colors;

// Wraps the settings the way the parser receives them, as shared immutable JSON on a screen.
VelkScreen adsScreen(Json settings) {
    VelkScreen screen;
    screen.itemType = "Quor_TeskAds";
    screen.jsonVars = std::make_shared<const Json>(std::move(settings));
    return screen;
}

class AdSettingsTest : public fixtures::SystemFixture {
protected:
    // gtest builds a new fixture object for each test, so this starts from the built-in values and
    // carries over only between reads within one test.
    AdSettings settings;
    Json noGlobalSettings = Json::object();
};

TEST_F(AdSettingsTest, StartsWithTheBuiltInValuesAndTheSettingsIdentifiers) {
    // Ads start on, yet reading a screen without the key turns them off, as the first case of the
    // next test shows.
    EXPECT_TRUE(settings.adsOn);
    EXPECT_FALSE(settings.TeskadsOn);
    EXPECT_EQ(settings.adMobAppId, adsApplicationIdSetting.defaultValue);
    EXPECT_EQ(settings.interstitialAdUnitId, adsInterstitialUnitIdSetting.defaultValue);
    EXPECT_EQ(settings.bannerAdUnitId, adsBannerUnitIdSetting.defaultValue);
    EXPECT_EQ(settings.tapJoyKey.size(), 60U);
    EXPECT_EQ(settings.tapJoyPlacementName, "Video Ad");
    EXPECT_EQ(settings.selectedButtonColor, colors::red);
    EXPECT_EQ(settings.UnSelectedButtonColor, colors::green);
    EXPECT_EQ(settings.shareButtonColor, colors::black);
    // An empty optional tells "never set" apart from a rate of zero.
    EXPECT_FALSE(settings.backIntRate.has_value());

    platform::Settings::shared().override(adsApplicationIdSetting, "app-from-the-build");
    // The identifiers are picked up when an AdSettings is constructed, so the override shows in a
    // new object.
    EXPECT_EQ(AdSettings().adMobAppId, "app-from-the-build");
}

TEST_F(AdSettingsTest, AdsAreOnOnlyForTheTextTrueAndNotWhenGlobalSettingsSayFalse) {
    struct Case {
        Json screen;
        Json globalSettings;
        bool adsOn;
    };
    // The screen's flag has to be the exact lower-case text; TRUE and a JSON true both count as
    // off. The global flag is the reverse: only a JSON false turns ads off, and the text "false"
    // does not. The version is compared as a number, so "1", "1.0" and "1e0" all match and
    // suppress ads while "1.01" does not. Text that is not cleanly numeric, such as "one" or " 1"
    // with its leading space, suppresses nothing.
    const Case cases[] = {
        {Json::object(), Json::object(), false},
        {{{"adsOn", "TRUE"}}, Json::object(), false},
        {{{"adsOn", true}}, Json::object(), false},
        {{{"adsOn", "true"}}, Json::object(), true},
        {{{"adsOn", "true"}}, {{"adsOn", false}}, false},
        {{{"adsOn", "true"}}, {{"adsOn", "false"}}, true},
        {{{"adsOn", "true"}, {"dontShowAdsVersion", "1"}}, Json::object(), false},
        {{{"adsOn", "true"}, {"dontShowAdsVersion", "1.0"}}, Json::object(), false},
        {{{"adsOn", "true"}, {"dontShowAdsVersion", "1e0"}}, Json::object(), false},
        {{{"adsOn", "true"}, {"dontShowAdsVersion", "1.01"}}, Json::object(), true},
        {{{"adsOn", "true"}, {"dontShowAdsVersion", "one"}}, Json::object(), true},
        {{{"adsOn", "true"}, {"dontShowAdsVersion", " 1"}}, Json::object(), true},
    };
    for (const Case& c : cases) {
        // Each case needs a new object, since a read can leave earlier values in place.
        AdSettings fresh;
        parseAdSettings(adsScreen(c.screen), c.globalSettings, fresh);
        EXPECT_EQ(fresh.adsOn, c.adsOn) << c.screen.dump() << " with " << c.globalSettings.dump();
    }
}

TEST_F(AdSettingsTest, ReadsEveryKeyOfTheAdsScreen) {
    // Some keys are spelled differently from the fields they fill: interstialAdUnitId sets
    // interstitialAdUnitId, and showOnTutSwip sets showOnTutorialSwipe. The version 2.5 is one
    // that leaves ads on. The screen is a named local because the last check compares addresses
    // inside its JSON.
    const VelkScreen screen = adsScreen(
        {{"adsOn", "true"},
         {"TeskadsOn", "true"},
         {"adMobAppId", "app"},
         {"interstialAdUnitId", "interstitial"},
         {"bannerAdUnitId", "banner"},
         {"interstialShowRate", "25"},
         {"truthOrDareRate", "30.5"},
         {"imageGalleryRate", "40"},
         {"favoriteOn", "true"},
         {"selectedButtonColor", "#0000FF"},
         {"UnSelectedButtonColor", "clear"},
         {"tapJoyPlacementName", "Offers"},
         {"tapJoyKey", "key"},
         {"quizInterstitialRate", "50"},
         {"wyrInterstitialRate", "60"},
         {"backIntRate", "70"},
         {"dontShowAdsVersion", "2.5"},
         {"showOnTutSwip", "true"},
         {"shareOn", "true"},
         {"shareButtonColor", "#FFFF00"},
         {"childItems", Json::array({{{"itemId", "h1"}, {"itemType", "house"}}, {{"itemId", 5}}})}});
    parseAdSettings(screen, noGlobalSettings, settings);
    EXPECT_TRUE(settings.adsOn);
    EXPECT_TRUE(settings.TeskadsOn);
    EXPECT_EQ(settings.adMobAppId, "app");
    EXPECT_EQ(settings.interstitialAdUnitId, "interstitial");
    EXPECT_EQ(settings.bannerAdUnitId, "banner");
    EXPECT_EQ(settings.interstitialShowRate, 25);
    EXPECT_EQ(settings.truthOrDareRate, 30.5);
    EXPECT_EQ(settings.imageGalleryRate, 40);
    EXPECT_TRUE(settings.favoriteOn);
    EXPECT_EQ(settings.selectedButtonColor, colors::blue);
    EXPECT_EQ(settings.UnSelectedButtonColor, colors::clear);
    EXPECT_EQ(settings.tapJoyPlacementName, "Offers");
    EXPECT_EQ(settings.tapJoyKey, "key");
    EXPECT_EQ(settings.quizInterstitialRate, 50);
    EXPECT_EQ(settings.wyrInterstitialRate, 60);
    EXPECT_EQ(settings.backIntRate, 70);
    EXPECT_EQ(settings.dontShowAdsVersion, 2.5);
    EXPECT_TRUE(settings.showOnTutorialSwipe);
    EXPECT_TRUE(settings.shareOn);
    EXPECT_EQ(settings.shareButtonColor, colors::yellow);
    ASSERT_EQ(settings.houseAds.size(), 2U);
    EXPECT_EQ(settings.houseAds[0]->itemId, "h1");
    EXPECT_EQ(settings.houseAds[0]->itemType, "house");
    // The child's itemId is the number 5, which reads as empty text and is not converted to "5".
    // The child is still kept as a house ad.
    EXPECT_EQ(settings.houseAds[1]->itemId, "");
    // The house ads share the screen's JSON.
    EXPECT_EQ(settings.houseAds[1]->jsonVars.get(), &screen.jsonVars->at("childItems").at(1));
}

TEST_F(AdSettingsTest, ASecondReadKeepsWhatItDoesNotWriteAndResetsWhatItAlwaysWrites) {
    // The first read moves the fields away from their built-in values, so the second read can show
    // which of them survive.
    parseAdSettings(adsScreen({{"adsOn", "true"},
                               {"interstialShowRate", "25"},
                               {"backIntRate", "10"},
                               {"favoriteOn", "true"},
                               {"shareOn", "true"},
                               {"shareButtonColor", "#FF0000"},
                               {"showOnTutSwip", "true"},
                               {"childItems", Json::array({Json::object()})}}),
                    noGlobalSettings, settings);
    parseAdSettings(adsScreen({{"adsOn", "true"},
                               {"interstialShowRate", "abc"},
                               {"shareOn", "false"},
                               {"showOnTutSwip", 1},
                               {"selectedButtonColor", 7}}),
                    noGlobalSettings, settings);
    // "abc" is not a number, so the 25 from the first read stays. The missing backIntRate likewise
    // leaves 10.
    EXPECT_EQ(settings.interstitialShowRate, 25);
    EXPECT_EQ(settings.backIntRate, 10);
    // Unlike the rates, this flag is written on each read, so leaving its key out turns it off.
    EXPECT_FALSE(settings.favoriteOn);
    EXPECT_FALSE(settings.shareOn);
    // With sharing off and no colour given, the earlier red remains. White is filled in only when
    // sharing is on, as the next test shows.
    EXPECT_EQ(settings.shareButtonColor, colors::red);
    // The second read supplies the number 1 instead of text, and that does not disturb the earlier
    // true.
    EXPECT_TRUE(settings.showOnTutorialSwipe);
    EXPECT_EQ(settings.selectedButtonColor, colors::red);
    // The list is rebuilt on each read, so a screen without childItems empties it and ads do not
    // pile up.
    EXPECT_TRUE(settings.houseAds.empty());
}

TEST_F(AdSettingsTest, ShareOnWithoutAColourGivesAWhiteShareButton) {
    // The number 3 is not usable as a colour. The button starts out black, so white shows that the
    // parser wrote a fallback of its own.
    parseAdSettings(adsScreen({{"shareOn", "true"}, {"shareButtonColor", 3}}), noGlobalSettings, settings);
    EXPECT_EQ(settings.shareButtonColor, colors::white);
}

TEST_F(AdSettingsTest, RatesAreReadInTheCurrentLocale) {
    // German uses a comma as the decimal mark, so "12,5" must give 12.5. The locale has to be set
    // before the read, because that is when the text is converted.
    platform::Settings::shared().override(platform::localeSetting, "de_DE");
    parseAdSettings(adsScreen({{"interstialShowRate", "12,5"}}), noGlobalSettings, settings);
    EXPECT_EQ(settings.interstitialShowRate, 12.5);
}

TEST_F(AdSettingsTest, AnAdsScreenWithoutJsonVarsReadsAsEmpty) {
    // No jsonVars are assigned, so the parser has to cope with a screen that has no JSON. adsOn
    // starts true, so finding it false proves that the read still took place.
    VelkScreen bare;
    parseAdSettings(bare, noGlobalSettings, settings);
    EXPECT_FALSE(settings.adsOn);
    EXPECT_TRUE(settings.houseAds.empty());
}

} // namespace
} // namespace harrowmere
