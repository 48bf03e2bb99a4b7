/*
 * Pins down how ActionManager turns an item into a running action: it looks up the item's type in
 * the class registry, makes a new object, hands over the settings and perhaps a navigation
 * controller, and performs it. Most tests register RecordingAction under a type of their own and
 * read the recorded objects straight after dispatching. The last test checks the registry itself,
 * using the names that the fixture's setup registered.
 */
#include "runtime/ActionManager.h"

#include "foundation/VelkNavigationController.h"
#include "platform/core/ClassRegistry.h"
#include "platform/ui/controllers/AlertView.h"
#include "runtime/DaxAlertView.h"
#include "runtime/RefreshAction.h"
#include "runtime/VelkRandomScreen.h"
#include "runtime/VelkStoreReview.h"
#include "runtime/VelkWeatherScreen.h"
#include "tests/runtime/ActionFixture.h"
#include "tests/runtime/TestScreens.h"

#include <gtest/gtest.h>

namespace harrowmere {
namespace {

using fixtures::RecordingAction;
using platform::Json;

class ActionManagerTest : public fixtures::ActionFixture {
protected:
    // The base setup runs first, because it clears earlier recordings and fills the registry that
    // this adds to.
    void SetUp() override {
        ActionFixture::SetUp();
        platform::ClassRegistry::shared().registerClass<RecordingAction>("Velk_recording");
    }
    // Gives the tests a read-only view, so they cannot change the recording by accident.
    static const std::vector<std::shared_ptr<RecordingAction>>& performed() {
        return RecordingAction::performed();
    }
};

TEST_F(ActionManagerTest, AnActionGetsOnlyTheItemsSettingsAndTheLentNavigationController) {
    // The id is put both in the settings and in the item's own field. That separates the two: the
    // settings arrive with the action, while the field stays empty on it.
    auto item = actionItem("Velk_recording", {{"itemId", "A"}});
    item->itemId = "A";
    item->itemNickname = "Nickname";
    const auto navigation = showStack(std::make_shared<fixtures::TestScreen>());

    ActionManager::dispatchAction(*item, navigation);

    ASSERT_EQ(performed().size(), 1U);
    const auto& action = *performed().front();
    // Compares shared pointers, not JSON values, so an equal copy would fail.
    EXPECT_EQ(action.jsonVars, item->jsonVars) << "the same dictionary, not a copy";
    EXPECT_EQ(action.itemId, "");
    EXPECT_EQ(action.itemNickname, "");
    EXPECT_EQ(action.itemType, "");
    EXPECT_EQ(action.rootNav, navigation);
}

TEST_F(ActionManagerTest, OnlyTheSystemsNavigationControllerIsLent) {
    // A plain NavigationController is treated like no controller at all: both actions still run,
    // but with a null rootNav. The previous test shows the kind that is passed on.
    const auto plain = platform::ui::NavigationController::withRoot(std::make_shared<fixtures::TestScreen>());
    ActionManager::dispatchAction(*actionItem("Velk_recording"), plain);
    ActionManager::dispatchAction(*actionItem("Velk_recording"), nullptr);

    ASSERT_EQ(performed().size(), 2U);
    EXPECT_EQ(performed()[0]->rootNav, nullptr);
    EXPECT_EQ(performed()[1]->rootNav, nullptr);
}

TEST_F(ActionManagerTest, EachDispatchMakesANewActionAndAbsentSettingsStayAbsent) {
    auto item = actionItem("Velk_recording");
    // Null must reach the action as null and not be replaced by an empty object.
    item->jsonVars = nullptr;
    ActionManager::dispatchAction(*item, nullptr);
    ActionManager::dispatchAction(*item, nullptr);

    ASSERT_EQ(performed().size(), 2U);
    // The recording holds both actions alive, so one address cannot have been reused for the other
    // and different pointers prove two objects.
    EXPECT_NE(performed()[0], performed()[1]);
    EXPECT_EQ(performed()[0]->jsonVars, nullptr);
}

// Covers distinct ways to miss: names without a class, registered classes that are not actions
// (the plain object and the test screen), and a name differing from a registered one only in case.
// None may run anything or raise an alert.
TEST_F(ActionManagerTest, TypesThatNameNoActionClassDoNothing) {
    platform::ClassRegistry::shared().registerClass<platform::Object>("Velk_plainObject");
    for (const char* type :
         {"Nobody", "", "Velk_plainObject", screenType, "Ostra_launchNativeApp", "velk_recording"}) {
        SCOPED_TRACE(type);
        ActionManager::dispatchAction(*actionItem(type), nullptr);
    }
    EXPECT_TRUE(performed().empty());
    EXPECT_EQ(platform::ui::AlertView::current(), nullptr);
}

// An unknown type is ignored silently, so a lost or renamed registration would otherwise go
// unnoticed. makeKindOf also requires the made object to be of the requested class, which catches
// a name bound to the wrong one.
TEST_F(ActionManagerTest, TheRuntimesActionsAreRegisteredUnderTheirItemTypes) {
    const auto& registry = platform::ClassRegistry::shared();
    EXPECT_NE(registry.makeKindOf<RefreshAction>("Quor_refreshApp"), nullptr);
    EXPECT_NE(registry.makeKindOf<VelkRandomScreen>("VelkRandomScreen"), nullptr);
    EXPECT_NE(registry.makeKindOf<VelkWeatherScreen>("VelkWeatherScreen"), nullptr);
    EXPECT_NE(registry.makeKindOf<VelkStoreReview>("VelkStoreReview"), nullptr);
    EXPECT_NE(registry.makeKindOf<DaxAlertView>("Dax_AlertView"), nullptr);
}

} // namespace
} // namespace harrowmere
