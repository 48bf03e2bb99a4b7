/*
 * Checks how VelkApplication::handleTapToLoad turns an item into a screen. The item's type is
 * mapped to a class name, the ClassRegistry makes that class, and the new screen receives the item
 * and its nickname as title and becomes currentScreen. Items that lead to no screen must give null
 * and leave currentScreen alone. The last test asks VelkHelper::makePlugin directly for a class of
 * a given kind.
 */
#include "platform/core/ClassRegistry.h"
#include "platform/ui/controllers/LayoutRegistry.h"
#include "platform/ui/controllers/NavigationController.h"
#include "runtime/AdSettings.h"
#include "runtime/TeskAction.h"
#include "runtime/VelkApplication.h"
#include "runtime/VelkHelper.h"
#include "tests/runtime/TestScreens.h"
#include "tests/support/system/SystemFixture.h"

#include <gtest/gtest.h>

namespace harrowmere {
namespace {

using fixtures::TestScreen;
using platform::Json;

// The nickname is fixed because the tests compare it with the screen's title. The settings default
// to an empty object, so jsonVars is never null here.
std::shared_ptr<VelkScreen> screenItem(std::string type, Json settings = Json::object()) {
    auto item = std::make_shared<VelkScreen>();
    item->itemType = std::move(type);
    item->itemNickname = "Nickname";
    item->jsonVars = std::make_shared<const Json>(std::move(settings));
    return item;
}

// Exists only to be registered as a TeskAction; the tests look at its kind and never at what it
// performs.
class TestAction final : public TeskAction {
public:
    void perform() override {}
};

class ItemFactoryTest : public fixtures::SystemFixture {
protected:
    void SetUp() override {
        SystemFixture::SetUp();
        VelkApplication::setShared(model);
        // These are the names the rule must arrive at, not the item types themselves. A type
        // mapped to anything else finds no TestScreen and gives null.
        for (const char* name : {"Velk_screen_customHTML", "Velk_menu", "VelkVelk_x", "Quor_truthOrDare"}) {
            platform::ClassRegistry::shared().registerClass<TestScreen>(name);
        }
    }

    std::shared_ptr<VelkViewController>
    make(const std::shared_ptr<VelkItem>& item,
         const std::shared_ptr<platform::ui::NavigationController>& controller = nullptr) {
        return model->handleTapToLoad(item, nullptr, controller);
    }

    std::shared_ptr<VelkApplication> model = std::make_shared<VelkApplication>();
};

TEST_F(ItemFactoryTest, TheClassNameComesFromTheItemTypeByThePrefixRule) {
    // Leading Ostra and Mirel become Velk, so Mirel_menu is made as Velk_menu. OstraMirel_x and
    // OstraOstra_x both have to end as VelkVelk_x, which shows that the second part is replaced
    // too. Quor_truthOrDare is looked up unchanged.
    for (const char* type : {"Ostra_screen_customHTML", "Velk_screen_customHTML", "Mirel_menu", "Ostra_menu",
                             "OstraMirel_x", "OstraOstra_x", "Quor_truthOrDare"}) {
        SCOPED_TRACE(type);
        const auto item = screenItem(type);
        const auto screen = make(item);
        ASSERT_NE(std::dynamic_pointer_cast<TestScreen>(screen), nullptr);
        EXPECT_EQ(screen->screenData(), item);
        EXPECT_EQ(screen->title(), "Nickname");
        EXPECT_EQ(model->currentScreen, screen);
    }
}

TEST_F(ItemFactoryTest, TypesThatNameNoScreenClassMakeNothing) {
    // This name is registered, but its class is no screen, so finding a class is not enough. The
    // plain item covers the reverse: its type is good, but it is not a VelkScreen.
    platform::ClassRegistry::shared().registerClass<platform::Object>("Velk_notAScreen");
    auto plainItem = std::make_shared<VelkItem>();
    plainItem->itemType = "Velk_menu";
    // Makes currentScreen non-null first, so that a failed load which cleared it would be noticed.
    const auto previous = make(screenItem("Velk_menu"));

    // The rule is case-sensitive, so "ostra_menu" finds nothing. Looking up an unknown id must
    // give an item and not null, because the trace below reads its itemType.
    for (const auto& item : std::vector<std::shared_ptr<VelkItem>>{
             screenItem("Nobody_kind"), screenItem(""), screenItem("ostra_menu"),
             screenItem("Velk_notAScreen"), plainItem, model->getScreenDataByItemId("no such id")}) {
        SCOPED_TRACE(item->itemType);
        EXPECT_EQ(make(item), nullptr);
        EXPECT_EQ(model->currentScreen, previous);
    }
    EXPECT_EQ(model->handleTapToLoad(nullptr, nullptr, nullptr), nullptr);
}

TEST_F(ItemFactoryTest, AdsEnabledNoInAnyCaseTurnsTheScreensAdsOff) {
    // The default is read from a fresh screen instead of being written down, so the test holds
    // whichever value the class starts with.
    const bool byDefault = std::make_shared<TestScreen>()->pluginHasAdsEnabled();
    for (auto [setting, enabled] : std::vector<std::pair<Json, bool>>{{"NO", false},
                                                                      {"no", false},
                                                                      {"nO", false},
                                                                      {false, byDefault},
                                                                      {"nope", byDefault},
                                                                      {"yes", byDefault},
                                                                      {nullptr, byDefault}}) {
        SCOPED_TRACE(setting.dump());
        Json settings = Json::object();
        // The null entry stands for settings without the key. The boolean false is not the text
        // "no" and leaves the default in force.
        if (!setting.is_null()) {
            settings["adsEnabled"] = setting;
        }
        EXPECT_EQ(make(screenItem("Velk_menu", settings))->pluginHasAdsEnabled(), enabled);
    }
}

TEST_F(ItemFactoryTest, ActionTypesOpenNoScreen) {
    const auto previous = make(screenItem("Velk_menu"));
    for (const auto& type : VelkItem::actionPlugins()) {
        SCOPED_TRACE(type);
        // Even a screen class under an action's name is not made.
        platform::ClassRegistry::shared().registerClass<TestScreen>(type);
        EXPECT_EQ(make(screenItem(type)), nullptr);
        EXPECT_EQ(model->currentScreen, previous);
    }
}

TEST_F(ItemFactoryTest, TheAddOnBrowserComesFromItsStoryboard) {
    // The scene hands out this one instance, while the registry could make other TestScreens under
    // the same type. Comparing pointers below therefore proves that the storyboard was used.
    auto browser = std::make_shared<TestScreen>();
    platform::ClassRegistry::shared().registerClass<TestScreen>("Quor_velkaddOnCreator");
    platform::ui::LayoutRegistry::shared().registerScene(
        "FileBrowser", "browser", [browser] { return browser; }, true);
    const auto previous = make(screenItem("Velk_menu"));

    const auto item = screenItem("Quor_velkaddOnCreator", {{"adsEnabled", "no"}});
    const auto made = make(item);
    EXPECT_EQ(made, browser);
    EXPECT_EQ(made->screenData(), item);
    EXPECT_EQ(made->title(), "Nickname");
    // On this path the item and title are set, but the "no" for ads is not applied and
    // currentScreen stays as it was.
    EXPECT_EQ(made->pluginHasAdsEnabled(), std::make_shared<TestScreen>()->pluginHasAdsEnabled());
    EXPECT_EQ(model->currentScreen, previous);
}

// The kind asked for must match the class that was made: an action requested as a view gives null,
// and so do a plain object and an unregistered name.
TEST_F(ItemFactoryTest, MakePluginMakesOnlyTheAskedKind) {
    platform::ClassRegistry::shared().registerClass<platform::Object>("Velk_plain");
    platform::ClassRegistry::shared().registerClass<TestAction>("Velk_action");
    EXPECT_NE(std::dynamic_pointer_cast<TestAction>(
                  VelkHelper::makePlugin("Velk_action", PluginCategoryType::velkaction)),
              nullptr);
    EXPECT_EQ(VelkHelper::makePlugin("Velk_action", PluginCategoryType::velkview), nullptr);
    EXPECT_NE(std::dynamic_pointer_cast<TestScreen>(
                  VelkHelper::makePlugin("Velk_menu", PluginCategoryType::velkview)),
              nullptr);
    EXPECT_EQ(VelkHelper::makePlugin("Velk_menu", PluginCategoryType::velkaction), nullptr);
    EXPECT_EQ(VelkHelper::makePlugin("Velk_plain", PluginCategoryType::velkview), nullptr);
    EXPECT_EQ(VelkHelper::makePlugin("Nobody", PluginCategoryType::velkview), nullptr);
}

} // namespace
} // namespace harrowmere
