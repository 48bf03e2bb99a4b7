/*
 * Checks access to item properties by name, and the lifetime of the JSON an item points to. Values
 * travel through setValueForKey and valueForKey, whose optional result has two levels: an empty
 * optional means the name is unknown, while a monostate inside it means the property exists but
 * holds nothing. Screens, tabs and themes share this interface, each adding its own names to those
 * of the base item.
 */
#include "runtime/VelkItem.h"

#include "runtime/VelkScreen.h"
#include "runtime/VelkTab.h"
#include "runtime/VelkTheme.h"

#include <gtest/gtest.h>

namespace harrowmere {
namespace {

using platform::Json;

TEST(VelkItemTest, AFreshScreenHasEmptyTextsNoColourAndNoJsonVars) {
    VelkScreen screen;
    for (const char* key :
         {"itemId", "itemNickname", "loadScreenWithItemId", "itemType", "dataURL", "navBarTitleText"}) {
        // A text property that was never set reads as an empty string, so callers cannot tell
        // "unset" from "set to empty".
        EXPECT_EQ(screen.valueForKey(key), std::optional<ItemValue>(std::string())) << key;
    }
    EXPECT_EQ(screen.valueForKey("navBarBackgroundColor"), std::optional<ItemValue>(std::monostate()));
    // Nothing, not an empty dictionary.
    EXPECT_EQ(screen.valueForKey("jsonVars"), std::optional<ItemValue>(std::monostate()));
    // Only an unknown name gives the empty outer optional; the absent colour and dictionary above
    // still give a value.
    EXPECT_EQ(screen.valueForKey("noSuchProperty"), std::nullopt);
}

TEST(VelkItemTest, JsonVarsSetByNameCanBeMadeAbsentAgain) {
    VelkScreen screen;
    auto dictionary = std::make_shared<const Json>(Json{{"itemId", "a"}});
    ASSERT_TRUE(screen.setValueForKey("jsonVars", dictionary));
    // Shared pointers compare by address, so this shows that the item keeps the given dictionary
    // itself and not a copy.
    EXPECT_EQ(screen.jsonVars, dictionary);
    ASSERT_TRUE(screen.setValueForKey("jsonVars", std::monostate()));
    EXPECT_EQ(screen.jsonVars, nullptr);
    EXPECT_EQ(screen.valueForKey("jsonVars"), std::optional<ItemValue>(std::monostate()));
}

TEST(VelkItemTest, SettingByNameRefusesUnknownNamesAndValuesOfTheWrongKind) {
    VelkTheme theme;
    // Texts have no absent state: monostate clears jsonVars, but it is refused for a text such as
    // itemId.
    EXPECT_FALSE(theme.setValueForKey("itemId", std::monostate()));
    EXPECT_FALSE(theme.setValueForKey("backgroundColor", std::string("#FFFFFF")));
    // The pointer type is right here, but the document is an array. The setter looks inside and
    // takes only a dictionary.
    EXPECT_FALSE(theme.setValueForKey("jsonVars", std::make_shared<const Json>(Json::array())));
    // Not reachable by name.
    EXPECT_FALSE(theme.setValueForKey("alwaysShowBackButton", std::string("true")));
    EXPECT_EQ(theme.valueForKey("themeSound"), std::nullopt);

    ASSERT_TRUE(theme.setValueForKey("backgroundColor", platform::graphics::colors::red));
    EXPECT_EQ(theme.backgroundColor, platform::graphics::colors::red);
    ASSERT_TRUE(theme.setValueForKey("splashScreenItemId", std::string("splash")));
    EXPECT_EQ(theme.splashScreenItemId, "splash");
    ASSERT_TRUE(theme.setValueForKey("itemNickname", std::string("Main")));
    EXPECT_EQ(theme.itemNickname, "Main");
}

TEST(VelkItemTest, SubclassesReachTheirOwnPropertiesAndTheBaseOnes) {
    VelkTab tab;
    // The first name belongs to the tab and the second to the base item; both go through the same
    // call, so a subclass must pass names it does not know on to its base.
    ASSERT_TRUE(tab.setValueForKey("homescreenItemId", std::string("home")));
    ASSERT_TRUE(tab.setValueForKey("itemType", std::string("tab")));
    EXPECT_EQ(tab.homescreenItemId, "home");
    EXPECT_EQ(tab.valueForKey("itemType"), std::optional<ItemValue>(std::string("tab")));

    VelkTheme theme;
    auto url = platform::Url::fromString("https://example.com/bg.png");
    ASSERT_TRUE(url);
    ASSERT_TRUE(theme.setValueForKey("smallBackgroundImageUrl", *url));
    EXPECT_EQ(theme.valueForKey("smallBackgroundImageUrl"), std::optional<ItemValue>(*url));
}

// Each name sets the member of that name and reads back what was set: a table entry pointing at
// the wrong member shows here.
TEST(VelkItemTest, EachNameReachesItsOwnMember) {
    using platform::graphics::Color;
    VelkTheme theme;
    // The three greys differ on purpose. With equal values, two swapped names would still read
    // back correctly.
    ASSERT_TRUE(theme.setValueForKey("backgroundColor", Color::fromWhite(0.1)));
    ASSERT_TRUE(theme.setValueForKey("navbarColor", Color::fromWhite(0.2)));
    ASSERT_TRUE(theme.setValueForKey("leftBarButtonColor", Color::fromWhite(0.3)));
    EXPECT_EQ(theme.backgroundColor, Color::fromWhite(0.1));
    EXPECT_EQ(theme.navbarColor, Color::fromWhite(0.2));
    EXPECT_EQ(theme.leftBarButtonColor, Color::fromWhite(0.3));
    EXPECT_EQ(theme.valueForKey("navbarColor"), std::optional<ItemValue>(Color::fromWhite(0.2)));
    const auto large = platform::Url::fromString("https://example.com/large.png");
    ASSERT_TRUE(large);
    ASSERT_TRUE(theme.setValueForKey("largeBackgroundImageUrl", *large));
    EXPECT_EQ(theme.largeBackgroundImageUrl, large);
    // Only the large address was set, so a value here would mean that both names write to the same
    // member.
    EXPECT_EQ(theme.smallBackgroundImageUrl, std::nullopt);

    VelkTab tab;
    ASSERT_TRUE(tab.setValueForKey("textLabel", std::string("Home")));
    ASSERT_TRUE(tab.setValueForKey("iconName", std::string("house.png")));
    EXPECT_EQ(tab.textLabel, "Home");
    EXPECT_EQ(tab.iconName, "house.png");
    EXPECT_EQ(tab.valueForKey("iconName"), std::optional<ItemValue>(std::string("house.png")));

    VelkScreen screen;
    ASSERT_TRUE(screen.setValueForKey("navBarTitleText", std::string("Title")));
    ASSERT_TRUE(screen.setValueForKey("loadScreenWithItemId", std::string("next")));
    ASSERT_TRUE(screen.setValueForKey("dataURL", std::string("https://example.com")));
    EXPECT_EQ(screen.navBarTitleText, "Title");
    EXPECT_EQ(screen.loadScreenWithItemId, "next");
    EXPECT_EQ(screen.dataURL, "https://example.com");
    // No line above sets itemId, so it must still be empty after the three writes to other text
    // members.
    EXPECT_EQ(screen.itemId, "");
}

TEST(VelkItemTest, SharedMemberKeepsTheWholeDocumentAlive) {
    auto document = std::make_shared<const Json>(Json{{"screens", Json::array({Json{{"itemId", "s1"}}})}});
    VelkItem item;
    // The pointer leads to the first screen's object but shares ownership of the whole document,
    // so the item needs no copy of its part.
    item.jsonVars = sharedMember(document, document->at("screens").at(0));
    // The address is taken while the document is still held, to be compared after the reset. From
    // then on the item's pointer is what keeps the memory valid; without shared ownership the
    // reads below would touch freed data.
    const Json* member = &document->at("screens").at(0);
    document.reset();
    EXPECT_EQ(item.jsonVars.get(), member);
    EXPECT_EQ(item.jsonVars->at("itemId"), "s1");
}

TEST(VelkItemTest, ActionListsAreBuiltOnce) {
    // Equal addresses mean that both calls return a reference to one list, not a new vector for
    // each call.
    EXPECT_EQ(&VelkItem::actionPlugins(), &VelkItem::actionPlugins());
    // The comparison covers order as well as content, so adding, removing or moving an action name
    // has to be matched here.
    EXPECT_EQ(VelkItem::actionPlugins(),
              (std::vector<std::string>{"Quor_refreshApp", "Ostra_launchNativeApp", "Dax_AlertView",
                                        "Quor_directVRVideo", "Quor_directAddonInstaller", "VelkRandomScreen",
                                        "VelkWeatherScreen", "VelkStoreReview"}));
    // Both names also appear in the longer list above.
    EXPECT_EQ(VelkItem::displayIntActions(),
              (std::vector<std::string>{"Quor_directVRVideo", "Quor_directAddonInstaller"}));
}

} // namespace
} // namespace harrowmere
