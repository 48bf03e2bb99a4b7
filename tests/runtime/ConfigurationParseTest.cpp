/*
 * Feeds JSON answers to parseConfiguration and checks what reaches a VelkApplication, an
 * AdSettings, the returned ParsedConfiguration and the widget entry of a UserDefaults suite. Each
 * test goes through the fixture's parse helper, which fills the same two members, so several
 * parses in one test add up in one model. Answers with a usable outline are read leniently: a
 * value of the wrong type counts as missing. Answers with a broken outline must fail with an exact
 * message and leave the model as it was.
 */
#include "runtime/ConfigurationParse.h"

#include "foundation/HexColor.h"
#include "platform/core/JsonParser.h"
#include "platform/core/UserDefaults.h"
#include "tests/runtime/RuntimeFixtures.h"
#include "tests/support/system/SystemFixture.h"

#include <gtest/gtest.h>

namespace harrowmere {
namespace {

using platform::Json;
namespace colors = platform::graphics::colors;

// GoogleTest builds a new fixture object for each test, so model and adSettings start from their
// defaults every time. Whatever UserDefaults holds is kept outside this object.
class ConfigurationParseTest : public fixtures::SystemFixture {
protected:
    platform::Result<ParsedConfiguration> parse(const std::shared_ptr<const Json>& answer) {
        return parseConfiguration(answer, model, adSettings);
    }

    // Compares with the state of a fresh fixture, in which ads are on, so it only makes sense in a
    // test where no parse has succeeded yet.
    void expectNothingStored() const {
        EXPECT_EQ(model.jsonVars, nullptr);
        EXPECT_TRUE(model.themes.empty());
        EXPECT_TRUE(model.tabs.empty());
        EXPECT_TRUE(model.screens.empty());
        EXPECT_TRUE(model.globalVariables.empty());
        EXPECT_TRUE(model.globalSettings.empty());
        EXPECT_TRUE(adSettings.adsOn);
    }

    VelkApplication model;
    AdSettings adSettings;
};

TEST_F(ConfigurationParseTest, AValidConfigurationBecomesTheModel) {
    auto answer = fixtures::fixtureJson("configuration.json", "http://127.0.0.1:1");
    auto parsed = parse(answer);
    ASSERT_TRUE(parsed.ok()) << parsed.error().message();

    // Compares the pointers, not the contents: the model has to share the very document it was
    // given. The address check on the theme's jsonVars below builds on the same sharing.
    EXPECT_EQ(model.jsonVars, answer);
    EXPECT_EQ(model.globalVariables, (Json{{"score", {{"value", "0"}}}, {"playerName", {{"value", "Ann"}}}}));
    EXPECT_EQ(model.globalSettings, (Json{{"adsOn", true}, {"region", "north"}}));

    ASSERT_EQ(model.themes.size(), 2U);
    const VelkTheme& main = *model.themes[0];
    EXPECT_EQ(main.itemId, "theme1");
    EXPECT_EQ(main.itemType, "Ostra_theme");
    EXPECT_EQ(main.itemNickname, "Main");
    EXPECT_EQ(main.backgroundColor, initWithHexString("#112233"));
    EXPECT_EQ(main.navbarColor, initWithHexString("#445566"));
    EXPECT_EQ(main.themeSound.at("sound"), "https://sounds.example/theme.mp3");
    // Any text loops, "false" included.
    EXPECT_EQ(main.themeSound.at("loop"), "false");
    // Clear is a colour that has been set. It differs from the nullopt expected of the second
    // theme, so code reading this field must keep the two apart.
    EXPECT_EQ(main.leftBarButtonColor, colors::clear);
    EXPECT_EQ(main.splashScreenItemId, "splash");
    EXPECT_EQ(main.alwaysShowBackButton, true);
    ASSERT_TRUE(main.smallBackgroundImageUrl.has_value());
    EXPECT_EQ(main.smallBackgroundImageUrl->absoluteString(), "https://images.example/small%20bg.png");
    // Both sides are addresses, so the theme must point into the answer's own tree; an equal copy
    // would fail. Code that changes how the document is held must keep that tree alive as long as
    // the themes use it.
    EXPECT_EQ(main.jsonVars.get(),
              &answer->at("Ostra_appConfig").at("Ostra_items").at(0).at("Ostra_themes").at(0));

    // The second theme shows the fallbacks. The two background colours become white, while the
    // button colour and the small image stay unset so that a reader can tell that nothing was
    // given.
    const VelkTheme& plain = *model.themes[1];
    EXPECT_EQ(plain.backgroundColor, colors::white);
    EXPECT_EQ(plain.navbarColor, colors::white);
    EXPECT_EQ(plain.alwaysShowBackButton, false);
    EXPECT_EQ(plain.leftBarButtonColor, std::nullopt);
    EXPECT_EQ(plain.smallBackgroundImageUrl, std::nullopt);
    // The map holds both keys even when there is no sound, with nullopt as their value. Readers
    // can therefore call at() on either key without it throwing.
    EXPECT_EQ(plain.themeSound.size(), 2U);
    EXPECT_EQ(plain.themeSound.at("sound"), std::nullopt);
    EXPECT_EQ(plain.themeSound.at("loop"), std::nullopt);

    ASSERT_EQ(model.tabs.size(), 2U);
    EXPECT_EQ(model.tabs[0]->textLabel, "Home");
    EXPECT_EQ(model.tabs[0]->iconName, "home.png");
    EXPECT_EQ(model.tabs[0]->homescreenItemId, "home");
    EXPECT_EQ(model.tabs[0]->itemType, "tab");
    // The key has a capital S.
    EXPECT_EQ(model.tabs[1]->homescreenItemId, "");

    ASSERT_EQ(model.screens.size(), 6U);
    const VelkScreen& home = *model.screens[0];
    EXPECT_EQ(home.itemId, "home");
    EXPECT_EQ(home.itemType, "VelkA_design_menu");
    EXPECT_EQ(home.navBarTitleText, "Welcome");
    EXPECT_EQ(home.itemNickname, "Home");
    EXPECT_EQ(home.navBarBackgroundColor, colors::red);
    EXPECT_EQ(home.dataURL, "");
    EXPECT_EQ(home.loadScreenWithItemId, "");
    // Unlike a theme's colours, a screen's missing bar colour gets no white fallback and stays
    // nullopt.
    EXPECT_EQ(model.screens[1]->navBarBackgroundColor, std::nullopt);
    // A number is no text.
    EXPECT_EQ(model.screens[5]->itemId, "");

    // The snippets are checked on the returned result, in the order of their ids. The three lists
    // after them must be as long as the model's own: 2 themes, 2 tabs and 6 screens.
    ASSERT_EQ(parsed->snippetPlaceholders.size(), 2U);
    EXPECT_EQ(parsed->snippetPlaceholders[0]->itemId, "snippetA");
    EXPECT_EQ(parsed->snippetPlaceholders[1]->itemId, "snippetB");
    EXPECT_EQ(parsed->themes->size(), 2U);
    EXPECT_EQ(parsed->tabs->size(), 2U);
    EXPECT_EQ(parsed->screens->size(), 6U);

    EXPECT_TRUE(adSettings.adsOn);
    EXPECT_EQ(adSettings.interstitialShowRate, 25);
    EXPECT_EQ(adSettings.backIntRate, 10);
    EXPECT_TRUE(adSettings.favoriteOn);
    EXPECT_EQ(adSettings.shareButtonColor, colors::white);
    ASSERT_EQ(adSettings.houseAds.size(), 1U);
    EXPECT_EQ(adSettings.houseAds[0]->itemId, "house1");

    auto suite = platform::UserDefaults::suite("vurov.avu.zoruvar.ivid");
    // The suite can be null when the app group is unavailable, so this has to stop the test before
    // the pointer is used.
    ASSERT_NE(suite, nullptr);
    auto widget = suite->dictionary("widgetJSON");
    ASSERT_TRUE(widget.has_value());
    EXPECT_EQ(widget->at("widgetTitle"), platform::PropertyList("Today"));
    // The number stays a number in the stored property list; it is not turned into text.
    EXPECT_EQ(widget->at("rows"), platform::PropertyList(3));
}

// Two ads screens are read one after the other. The second turns adsOn from true to false, and
// because it lacks favoriteOn that flag falls back to false as well. It has no rate either, but
// there the first screen's 5 survives: flags are overwritten by each screen, the rate only by a
// screen that brings one.
TEST_F(ConfigurationParseTest, EachReadOfAnAdsScreenDecidesInFileOrder) {
    // The rate is sent as the text "5" and must arrive as the number 5. Its JSON key is spelled
    // interstialShowRate, unlike the field interstitialShowRate, so renaming one side alone breaks
    // the reading.
    auto answer = std::make_shared<const Json>(Json::parse(R"({"Ostra_appConfig": {"Ostra_items": [{
        "Ostra_themes": [{}], "Ostra_tabs": [],
        "Ostra_screens": [{"itemType": "Quor_TeskAds", "adsOn": "true", "interstialShowRate": "5", "favoriteOn": "true"},
                          {"itemType": "Quor_TeskAds", "adsOn": "false"}]}]}})"));
    ASSERT_TRUE(parse(answer).ok());
    EXPECT_FALSE(adSettings.adsOn);
    EXPECT_FALSE(adSettings.favoriteOn);
    EXPECT_EQ(adSettings.interstitialShowRate, 5);
}

TEST_F(ConfigurationParseTest, WidgetSettingsAreReplacedByEachAnswerThatHasThemAndKeptOtherwise) {
    // Builds about the smallest answer that passes the outline checks: one empty theme, an empty
    // list of tabs and a single screen, which carries the widget settings. Only the title varies,
    // which tells the two stored versions apart.
    auto withWidget = [](std::string title) {
        return std::make_shared<const Json>(Json{
            {"Ostra_appConfig",
             {{"Ostra_items",
               {{{"Ostra_themes", {Json::object()}},
                 {"Ostra_tabs", Json::array()},
                 {"Ostra_screens", {{{"itemType", "VelkUltimateHomeScreenWidget"}, {"title", title}}}}}}}}}});
    };
    ASSERT_TRUE(parse(withWidget("first")).ok());
    ASSERT_TRUE(parse(withWidget("second")).ok());
    auto suite = platform::UserDefaults::suite("vurov.avu.zoruvar.ivid");
    EXPECT_EQ(suite->dictionary("widgetJSON")->at("title"), platform::PropertyList("second"));

    // This answer has no widget screen, so the entry written by the second parse must still be
    // there. The suite pointer fetched earlier is used again and has to show the current state.
    ASSERT_TRUE(parse(fixtures::fixtureJson("minimal.json")).ok());
    EXPECT_EQ(suite->dictionary("widgetJSON")->at("title"), platform::PropertyList("second"));
}

// A property list has no null, so a widget screen with a null value cannot be stored. The parse
// must then neither fail nor drop the screen; it only leaves the old entry alone.
TEST_F(ConfigurationParseTest, WidgetSettingsThatUserDefaultsCannotHoldLeaveTheStoredOnes) {
    // The old entry is plain text on purpose: had a dictionary been written over it, reading the
    // key as a string below would no longer give "kept".
    platform::UserDefaults::suite("vurov.avu.zoruvar.ivid")
        ->set("widgetJSON", platform::PropertyList("kept"));
    auto answer = std::make_shared<const Json>(Json::parse(R"({"Ostra_appConfig": {"Ostra_items": [{
        "Ostra_themes": [{}], "Ostra_tabs": [],
        "Ostra_screens": [{"itemType": "VelkUltimateHomeScreenWidget", "empty": null}]}]}})"));
    ASSERT_TRUE(parse(answer).ok());
    EXPECT_EQ(platform::UserDefaults::suite("vurov.avu.zoruvar.ivid")->string("widgetJSON"), "kept");
    EXPECT_EQ(model.screens.size(), 1U);
}

TEST_F(ConfigurationParseTest, AnUnavailableAppGroupStoresNothingAndTheParseGoesOn) {
    platform::UserDefaults::setSuiteAvailable("vurov.avu.zoruvar.ivid", false);
    auto answer = std::make_shared<const Json>(Json::parse(R"({"Ostra_appConfig": {"Ostra_items": [{
        "Ostra_themes": [{}], "Ostra_tabs": [],
        "Ostra_screens": [{"itemType": "VelkUltimateHomeScreenWidget"}, {"itemId": "after"}]}]}})"));
    // Two screens are expected because the one listed after the widget screen must still be read
    // when storing the settings was impossible.
    EXPECT_TRUE(parse(answer).ok());
    EXPECT_EQ(model.screens.size(), 2U);
    // The switch is set through a static function and not through the fixture, so the test puts it
    // back itself. The checks above are EXPECT and not ASSERT, since a failing ASSERT would return
    // before this line.
    platform::UserDefaults::setSuiteAvailable("vurov.avu.zoruvar.ivid", true);
}

// Global variables are taken as a whole or not at all. The entry "good" is fine, but "bad" holds
// text instead of an object, so neither is stored and the earlier "kept" stays. The global
// settings, an array here, are likewise ignored in favour of the earlier ones.
TEST_F(ConfigurationParseTest, GlobalVariablesWithAnEntryThatIsNoObjectLeaveTheModelsVariables) {
    model.globalVariables = {{"kept", {{"value", "1"}}}};
    model.globalSettings = {{"kept", true}};
    auto answer = std::make_shared<const Json>(Json::parse(R"({"Ostra_appConfig": {"Ostra_items": [{
        "globalVariables": {"good": {"value": "2"}, "bad": "3"},
        "Ostra_themes": [{}], "Ostra_tabs": [], "Ostra_screens": [{}]}]}, "globalSettings": []})"));
    ASSERT_TRUE(parse(answer).ok());
    EXPECT_EQ(model.globalVariables, (Json{{"kept", {{"value", "1"}}}}));
    EXPECT_EQ(model.globalSettings, (Json{{"kept", true}}));
}

// Nothing is cleared before a parse: the one theme and one screen of each pass add up to two. A
// caller that wants to replace a configuration has to pass an empty model.
TEST_F(ConfigurationParseTest, TheParseOnlyAppendsToTheModel) {
    ASSERT_TRUE(parse(fixtures::fixtureJson("minimal.json")).ok());
    ASSERT_TRUE(parse(fixtures::fixtureJson("minimal.json")).ok());
    EXPECT_EQ(model.themes.size(), 2U);
    EXPECT_EQ(model.screens.size(), 2U);
}

// The name becomes part of the test's name, so GoogleTest requires it to be unique and made of
// letters and digits. The pointers refer to string literals, which live as long as the program.
struct RejectedCase {
    const char* name;
    const char* answer;
    const char* message;
};

// The fixture already derives from the GoogleTest base class, so only the parameter interface is
// added; TestWithParam would bring in that base a second time.
class ConfigurationChecksTest : public ConfigurationParseTest,
                                public ::testing::WithParamInterface<RejectedCase> {};

TEST_P(ConfigurationChecksTest, RejectsTheAnswerBeforeStoringAnything) {
    auto answer = std::make_shared<const Json>(Json::parse(GetParam().answer));
    auto parsed = parse(answer);
    ASSERT_FALSE(parsed.ok());
    EXPECT_EQ(parsed.error().message(), GetParam().message);
    expectNothingStored();
}

// One message serves several causes: noItem stands for a missing list, an empty list, an object in
// place of the list and a list with an entry that is no object. Empty lists of themes, or of tabs
// and screens together, have messages of their own, written out in the cases.
constexpr const char* noObject = "The configuration is not a JSON object.";
constexpr const char* noAppConfig = "The configuration has no \"Ostra_appConfig\" object.";
constexpr const char* noItem = "The configuration has no application item in \"Ostra_items\".";
constexpr const char* noThemes = "The configuration has no list of \"Ostra_themes\".";
constexpr const char* noTabs = "The configuration has no list of \"Ostra_tabs\".";
constexpr const char* noScreens = "The configuration has no list of \"Ostra_screens\".";

// The theme, tab and screen cases keep the other lists usable, so the message shows which check
// refused the answer. In itemNotObject the first item is complete, and the 3 behind it is enough
// to reject everything. A new case should likewise break one thing only.
INSTANTIATE_TEST_SUITE_P(
    Cases, ConfigurationChecksTest,
    ::testing::Values(
        RejectedCase{"array", R"([{"Ostra_appConfig": {}}])", noObject},
        RejectedCase{"text", R"("configuration")", noObject}, RejectedCase{"null", "null", noObject},
        RejectedCase{"noAppConfig", R"({"globalSettings": {"adsOn": false}})", noAppConfig},
        RejectedCase{"appConfigArray", R"({"Ostra_appConfig": []})", noAppConfig},
        RejectedCase{"noItems", R"({"Ostra_appConfig": {}})", noItem},
        RejectedCase{"emptyItems", R"({"Ostra_appConfig": {"Ostra_items": []}})", noItem},
        RejectedCase{"itemNotObject",
                     R"({"Ostra_appConfig": {"Ostra_items": [{"Ostra_themes": [{}], "Ostra_tabs": [],
                         "Ostra_screens": [{}]}, 3]}})",
                     noItem},
        RejectedCase{"itemsObject", R"({"Ostra_appConfig": {"Ostra_items": {"0": {}}}})", noItem},
        RejectedCase{"noThemes",
                     R"({"Ostra_appConfig": {"Ostra_items": [{"Ostra_tabs": [], "Ostra_screens": [{}]}]}})",
                     noThemes},
        RejectedCase{"themeNotObject",
                     R"({"Ostra_appConfig": {"Ostra_items": [{"Ostra_themes": [{}, "dark"], "Ostra_tabs": [],
                         "Ostra_screens": [{}]}]}})",
                     noThemes},
        RejectedCase{
            "noTabs",
            R"({"Ostra_appConfig": {"Ostra_items": [{"Ostra_themes": [{}], "Ostra_screens": [{}]}]}})",
            noTabs},
        RejectedCase{"tabsObject",
                     R"({"Ostra_appConfig": {"Ostra_items": [{"Ostra_themes": [{}], "Ostra_tabs": {},
                         "Ostra_screens": [{}]}]}})",
                     noTabs},
        RejectedCase{"noScreens",
                     R"({"Ostra_appConfig": {"Ostra_items": [{"Ostra_themes": [{}], "Ostra_tabs": [{}]}]}})",
                     noScreens},
        RejectedCase{"screenNull",
                     R"({"Ostra_appConfig": {"Ostra_items": [{"Ostra_themes": [{}], "Ostra_tabs": [],
                         "Ostra_screens": [null]}]}})",
                     noScreens},
        RejectedCase{"emptyThemes",
                     R"({"Ostra_appConfig": {"Ostra_items": [{"Ostra_themes": [], "Ostra_tabs": [{}],
                         "Ostra_screens": [{}]}]}})",
                     "The configuration has no theme."},
        RejectedCase{"nothingToShow",
                     R"({"Ostra_appConfig": {"Ostra_items": [{"Ostra_themes": [{}], "Ostra_tabs": [],
                         "Ostra_screens": []}]}})",
                     "The configuration has neither tabs nor screens."}),
    [](const ::testing::TestParamInfo<RejectedCase>& info) { return std::string(info.param.name); });

// Counterpart of the nothingToShow case: one tab is enough to make an empty list of screens
// acceptable. The list itself must still be present, as the noScreens case shows.
TEST_F(ConfigurationParseTest, TabsWithoutScreensAreUsable) {
    auto answer = std::make_shared<const Json>(Json::parse(R"({"Ostra_appConfig": {"Ostra_items": [{
        "Ostra_themes": [{}], "Ostra_tabs": [{"textLabel": "Only"}], "Ostra_screens": []}]}})"));
    ASSERT_TRUE(parse(answer).ok());
    EXPECT_EQ(model.tabs.size(), 1U);
}

// The loader's road for bad text: the depth-limited reader, then the parse. Neither crashes
// and no model is half built.
TEST_F(ConfigurationParseTest, MalformedTruncatedAndDeeplyNestedTextNeverReachesTheModel) {
    const std::string valid = fixtures::fixtureText("configuration.json", "http://127.0.0.1:1");
    // The cuts leave objects and arrays open. Two characters are removed in the second cut so that
    // a closing bracket goes even if the text ends in a newline. The long bracket texts are
    // balanced, so they test depth and shape, not syntax.
    std::vector<std::string> texts{
        valid.substr(0, valid.size() / 2),
        valid.substr(0, valid.size() - 2),
        "{\"Ostra_appConfig\": {\"Ostra_items\": [",
        "not json at all",
        std::string(100000, '[') + std::string(100000, ']'),
        "{\"Ostra_appConfig\":" + std::string(5000, '[') + std::string(5000, ']') + "}",
        "",
    };
    for (const std::string& text : texts) {
        auto read = platform::parseJson(text, platform::JsonTopLevel::fragmentsAllowed);
        // Either stage may refuse the text. The test only demands that whatever the reader lets
        // through is turned down by the parse.
        if (read.ok()) {
            EXPECT_FALSE(parse(std::make_shared<const Json>(std::move(read).value())).ok())
                << text.substr(0, 60);
        }
        // Checked after every text, since all of them share one model and a leftover would
        // otherwise be blamed on the wrong input.
        expectNothingStored();
    }
}

// The outline is sound here, so the parse succeeds and each badly typed value is treated as
// absent: texts become empty, theme colours white and optional values unset.
TEST_F(ConfigurationParseTest, WrongTypesInsideAUsableAnswerCountAsMissing) {
    auto answer = std::make_shared<const Json>(Json::parse(R"({"Ostra_appConfig": {"Ostra_items": [{
        "globalVariables": [1, 2],
        "Ostra_themes": [{"itemId": ["x"], "backgroundColor": {"r": 1}, "themeSound": 3, "showsBackButton": true,
                          "backgroundImageURLSmallDevice": 7, "navBarBackButtonColor": false}],
        "Ostra_tabs": [{"textLabel": 1, "homeScreenItemId": null}],
        "Ostra_screens": [{"itemType": {"deep": [[[[]]]]}, "navBarBackgroundColor": 255}]}]}})"));
    ASSERT_TRUE(parse(answer).ok());
    EXPECT_EQ(model.themes[0]->itemId, "");
    EXPECT_EQ(model.themes[0]->backgroundColor, colors::white);
    EXPECT_EQ(model.themes[0]->themeSound.at("sound"), std::nullopt);
    // The answer holds the JSON boolean true for showsBackButton, yet the flag stays false: a
    // boolean is a wrong type here too.
    EXPECT_EQ(model.themes[0]->alwaysShowBackButton, false);
    EXPECT_EQ(model.themes[0]->smallBackgroundImageUrl, std::nullopt);
    EXPECT_EQ(model.themes[0]->leftBarButtonColor, std::nullopt);
    EXPECT_EQ(model.tabs[0]->textLabel, "");
    EXPECT_EQ(model.screens[0]->itemType, "");
    EXPECT_EQ(model.screens[0]->navBarBackgroundColor, std::nullopt);
    EXPECT_TRUE(model.globalVariables.empty());
}

} // namespace
} // namespace harrowmere
