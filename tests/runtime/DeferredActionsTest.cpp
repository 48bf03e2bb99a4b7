/*
 * Checks when an action from VelkItem::displayIntActions is performed, with RecordingAction
 * standing in for the real classes. Over a TestScreen it waits until settle has let the ad attempt
 * end; over a plain view controller, or without navigation, it runs at once. The list of performed
 * actions is static, so the loop empties it before each type.
 */
#include "foundation/VelkNavigationController.h"
#include "platform/core/ClassRegistry.h"
#include "tests/runtime/ActionFixture.h"
#include "tests/runtime/TestScreens.h"

#include <gtest/gtest.h>

namespace harrowmere {
namespace {

using fixtures::RecordingAction;

// The video and add-on actions first give the visible screen's full-screen ad its chance.
class DeferredActionsTest : public fixtures::ActionFixture {
protected:
    void SetUp() override {
        ActionFixture::SetUp();
        // Registering the recorder under the type's own name makes the item create it in place of
        // the real action.
        for (const auto& type : VelkItem::displayIntActions()) {
            platform::ClassRegistry::shared().registerClass<RecordingAction>(type);
        }
    }
    static const std::vector<std::shared_ptr<RecordingAction>>& performed() {
        return RecordingAction::performed();
    }
};

TEST_F(DeferredActionsTest, TheActionRunsOnceWhenTheVisibleScreensAdAttemptEnds) {
    for (const auto& type : VelkItem::displayIntActions()) {
        SCOPED_TRACE(type);
        RecordingAction::performed().clear();
        const auto visible = std::make_shared<fixtures::TestScreen>();
        const auto navigation = showStack(visible);

        run(actionItem(type, {{"youTubeURL", "https://videos.example/v"}}), navigation);
        EXPECT_TRUE(performed().empty()) << "the ad attempt has not ended yet";

        settle();
        ASSERT_EQ(performed().size(), 1U);
        EXPECT_EQ(performed().front()->rootNav, navigation);
        EXPECT_EQ(performed().front()->jsonVars->value("youTubeURL", ""), "https://videos.example/v");

        // The waiting action must be dropped once it has run, or this second attempt would raise
        // the count to 2.
        visible->loadInterstitial();
        settle();
        EXPECT_EQ(performed().size(), 1U) << "a later attempt of the same screen runs nothing";
    }
}

TEST_F(DeferredActionsTest, WithoutAScreenToWaitOnTheActionRunsAtOnce) {
    const auto plainVisible = showStack(std::make_shared<platform::ui::ViewController>());
    run(actionItem("Quor_directAddonInstaller"), plainVisible);
    run(actionItem("Quor_directAddonInstaller"));

    // There is no settle before this check, so both actions must have run inside their run calls.
    ASSERT_EQ(performed().size(), 2U);
    EXPECT_EQ(performed()[0]->rootNav, plainVisible);
    EXPECT_EQ(performed()[1]->rootNav, nullptr);
}

} // namespace
} // namespace harrowmere
