/*
 * Checks how the application model finds screens by id, works out the usable screen height and
 * copes with being replaced. The tests fill the shared model's lists directly and then query it,
 * in one case through a second instance that has no screens of its own. Expected heights depend on
 * three inputs: the tabs, the global ad setting and the current screen's view.
 */
#include "runtime/VelkApplication.h"

#include "platform/ui/application/Screen.h"
#include "platform/ui/controllers/ViewController.h"
#include "runtime/AdSettings.h"
#include "tests/support/system/SystemFixture.h"

#include <gtest/gtest.h>

namespace harrowmere {
namespace {

std::shared_ptr<VelkScreen> screen(std::string itemId, std::string itemType = "VelkA_design_menu",
                                   std::string nickname = "") {
    auto made = std::make_shared<VelkScreen>();
    made->itemId = std::move(itemId);
    made->itemType = std::move(itemType);
    made->itemNickname = std::move(nickname);
    return made;
}

class VelkApplicationTest : public fixtures::SystemFixture {};

TEST_F(VelkApplicationTest, LookupFindsTheFirstScreenWithTheIdThatIsNoSnippetPlaceholder) {
    auto& screens = VelkApplication::shared()->screens;
    // The placeholder comes first and has the same id, so the answer "first" shows both that its
    // type is skipped and that the earlier of the two remaining matches wins.
    screens = {screen("a", "Quor_JSONSnippet", "placeholder"), screen("a", "VelkA_design_menu", "first"),
               screen("a", "VelkA_design_menu", "second"), screen("", "VelkA_design_menu", "unnamed")};

    EXPECT_EQ(VelkApplication::shared()->getScreenDataByItemId("a")->itemNickname, "first");
    EXPECT_EQ(VelkApplication::shared()->getScreenDataByItemId("")->itemNickname, "unnamed");
    // Ids are compared with case: "A" matches none of these screens, and the miss shows as an item
    // with an empty type, not as null.
    EXPECT_EQ(VelkApplication::shared()->getScreenDataByItemId("A")->itemType, "");
}

TEST_F(VelkApplicationTest, AnIdNoScreenCarriesGivesANewEmptyItem) {
    VelkApplication::shared()->screens = {screen("a")};
    auto missing = VelkApplication::shared()->getScreenDataByItemId("b");
    ASSERT_NE(missing, nullptr);
    // A miss is a plain item and not a VelkScreen, so the dynamic type tells it apart from a found
    // screen.
    EXPECT_EQ(std::dynamic_pointer_cast<VelkScreen>(missing), nullptr);
    EXPECT_EQ(missing->itemId, "");
    EXPECT_EQ(missing->itemType, "");
    EXPECT_EQ(missing->jsonVars, nullptr);
}

TEST_F(VelkApplicationTest, APrivateModelAnswersLookupsFromTheSharedOne) {
    VelkApplication::shared()->screens = {screen("a", "VelkA_design_menu", "shared")};
    VelkApplication own;
    EXPECT_EQ(own.getScreenDataByItemId("a")->itemNickname, "shared");
}

TEST_F(VelkApplicationTest, ScreenHeightIsTheMainScreensBeforeAnyScreenExists) {
    auto model = VelkApplication::shared();
    // A tab and ads are both present, so any deduction made without a current screen would show in
    // the result.
    model->tabs.push_back(std::make_shared<VelkTab>());
    AdSettings::shared().adsOn = true;
    EXPECT_EQ(model->screenHeight(), platform::ui::Screen::main().bounds().height());
}

TEST_F(VelkApplicationTest, ScreenHeightLeavesRoomForTheTabBarAndTheBanner) {
    struct Case {
        bool tabs;
        bool adsOn;
        double expected;
    };
    // The view is 500 high. Tabs alone take 49 and leave 451, ads alone take 55 and leave 445, and
    // both take 104 and leave 396.
    for (const Case& c :
         {Case{true, true, 396}, Case{true, false, 451}, Case{false, true, 445}, Case{false, false, 500}}) {
        // Each case gets a new model, since a tab added for an earlier case would otherwise still
        // count.
        auto model = std::make_shared<VelkApplication>();
        VelkApplication::setShared(model);
        if (c.tabs) {
            model->tabs.push_back(std::make_shared<VelkTab>());
        }
        AdSettings::shared().adsOn = c.adsOn;
        auto current = std::make_shared<platform::ui::ViewController>();
        current->view()->setBounds({0, 0, 320, 500});
        model->currentScreen = current;
        EXPECT_EQ(model->screenHeight(), c.expected) << "tabs " << c.tabs << ", ads " << c.adsOn;
    }
}

TEST_F(VelkApplicationTest, ReplacingTheSharedModelLeavesHoldersOfTheOldOne) {
    auto old = VelkApplication::shared();
    old->screens = {screen("a")};
    VelkApplication::setShared(std::make_shared<VelkApplication>());
    EXPECT_TRUE(VelkApplication::shared()->screens.empty());
    EXPECT_TRUE(VelkApplication::shared()->tabs.empty());
    EXPECT_EQ(old->screens.size(), 1U);
}

} // namespace
} // namespace harrowmere
