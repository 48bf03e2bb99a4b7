/*
 * Runs Dax_AlertView items and checks the alert they put up and what its buttons do to a
 * navigation stack. Settings go in as JSON through showAlert, and the alert is read back as a list
 * of title, message and button titles. The tap helper then answers it and waits for a push to end,
 * after which the ids on the stack show what was opened. Buttons name their targets by id among
 * the screens of the shared VelkApplication, so a target must be there before its button is
 * tapped.
 */
#include "runtime/DaxAlertView.h"

#include "foundation/VelkNavigationController.h"
#include "platform/core/UserDefaults.h"
#include "platform/ui/controllers/AlertView.h"
#include "runtime/VelkApplication.h"
#include "tests/runtime/ActionFixture.h"
#include "tests/runtime/TestScreens.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace harrowmere {
namespace {

using platform::Json;
using ::testing::ElementsAre;

class DaxAlertViewTest : public fixtures::ActionFixture {
protected:
    void SetUp() override {
        ActionFixture::SetUp();
        // The screens are added before "home" is looked up to start the stack. The id "nowhere",
        // used further down, is left out so that a button can miss its target.
        for (const char* id : {"home", "one", "two", "four"}) {
            addScreen(id);
        }
        navigation = showStack(VelkApplication::shared()->handleTapToLoad(
            VelkApplication::shared()->getScreenDataByItemId("home"), nullptr, nullptr));
    }

    void showAlert(Json settings, bool withNavigation = true) {
        run(actionItem("Dax_AlertView", std::move(settings)), withNavigation ? navigation : nullptr);
    }
    // Taps the button and lets the push end.
    void tap(std::string_view title) {
        // The alert is held here so that its visibility can still be read after the answer. A
        // failing ASSERT leaves only this helper, and the calling test carries on.
        const auto alert = platform::ui::AlertView::current();
        ASSERT_NE(alert, nullptr);
        ASSERT_TRUE(alert->answer(title)) << title;
        EXPECT_FALSE(alert->isVisible());
        settle();
    }

    std::shared_ptr<VelkNavigationController> navigation;
};

TEST_F(DaxAlertViewTest, TheSettingsMakeTheTitleMessageAndButtons) {
    // The second child has an id but no title, so its button is expected to read "Button".
    const Json twoChildren =
        Json::array({{{"buttonTitle", "First"}, {"buttonId", "one"}}, {{"buttonId", "two"}}});
    struct Case {
        Json settings;
        std::vector<std::string> alert;
    };
    // Values that are not text count as missing. A filled childItems list wins over the numbered
    // buttons, and an empty one gives way to them. Numbered buttons follow their numbers, so 4 and
    // 2 give "Two", "Four"; number 3 has no text title and number 6 does not appear. The mere
    // presence of hideCancelButton hides Cancel, even with "false" or null.
    for (const auto& [settings, alert] : std::vector<Case>{
             {Json::object(), {"", "Alert", "Cancel"}},
             {{{"alertTitle", "Pick"}, {"alertMessage", "Where to?"}, {"alertCancelButtonTitle", "Stay"}},
              {"Pick", "Where to?", "Stay"}},
             {{{"alertTitle", 1}, {"alertMessage", false}, {"alertCancelButtonTitle", 2}},
              {"", "Alert", "Cancel"}},
             {{{"childItems", twoChildren}, {"button1Title", "Numbered"}},
              {"", "Alert", "First", "Button", "Cancel"}},
             {{{"childItems", Json::array()}, {"button1Title", "Numbered"}},
              {"", "Alert", "Numbered", "Cancel"}},
             {{{"button4Title", "Four"},
               {"button2Title", "Two"},
               {"button6Title", "Six"},
               {"button3Title", 3}},
              {"", "Alert", "Two", "Four", "Cancel"}},
             {{{"button1Title", "One"}, {"hideCancelButton", "false"}}, {"", "Alert", "One"}},
             {{{"childItems", twoChildren}, {"hideCancelButton", nullptr}}, {"", "Alert", "First", "Button"}},
         }) {
        SCOPED_TRACE(settings.dump());
        showAlert(settings);
        EXPECT_EQ(currentAlert(), alert);
        // Closes the alert before the next case reads the current one. The stack is not checked
        // here, so it does not matter what this button opens.
        platform::ui::AlertView::current()->tapButton(0);
    }
}

// With no other button the request to hide Cancel is overruled, and the button keeps the title
// from the settings.
TEST_F(DaxAlertViewTest, AnAlertWithItsOnlyButtonHiddenKeepsAWayToCloseIt) {
    showAlert({{"hideCancelButton", "true"}, {"alertCancelButtonTitle", "Close"}});
    EXPECT_THAT(currentAlert(), ElementsAre("", "Alert", "Close"));
    tap("Close");
    EXPECT_EQ(platform::ui::AlertView::current(), nullptr);
}

TEST_F(DaxAlertViewTest, EachButtonOpensItsScreenAndTheLastOnlyCloses) {
    showAlert({{"childItems", Json::array({{{"buttonTitle", "First"}, {"buttonId", "one"}},
                                           {{"buttonTitle", "Second"}, {"buttonId", "two"}}})}});
    tap("Second");
    EXPECT_THAT(stackIds(*navigation), ElementsAre("home", "two"));

    // Titles and ids are paired by number, not by position: "Four" is the second button shown but
    // must open button4Id.
    showAlert(
        {{"button2Title", "Two"}, {"button2Id", "two"}, {"button4Title", "Four"}, {"button4Id", "four"}});
    tap("Four");
    EXPECT_THAT(stackIds(*navigation), ElementsAre("home", "two", "four"));

    showAlert({{"button1Title", "One"}, {"button1Id", "one"}});
    tap("Cancel");
    EXPECT_THAT(stackIds(*navigation), ElementsAre("home", "two", "four"));
}

// Covers an unknown id, an id that is a number and no id at all, for child and numbered buttons.
// Each closes the alert, leaves "home" alone on the stack and brings up no further alert.
TEST_F(DaxAlertViewTest, AButtonWithoutAnOpenableTargetOnlyCloses) {
    for (const Json& settings : {
             Json{{"childItems", Json::array({{{"buttonTitle", "Go"}, {"buttonId", "nowhere"}}})}},
             Json{{"childItems", Json::array({{{"buttonTitle", "Go"}, {"buttonId", 4}}})}},
             Json{{"childItems", Json::array({{{"buttonTitle", "Go"}}})}},
             Json{{"button1Title", "Go"}, {"button1Id", "nowhere"}},
             Json{{"button1Title", "Go"}},
         }) {
        SCOPED_TRACE(settings.dump());
        showAlert(settings);
        tap("Go");
        EXPECT_THAT(stackIds(*navigation), ElementsAre("home"));
        EXPECT_EQ(platform::ui::AlertView::current(), nullptr);
    }
}

TEST_F(DaxAlertViewTest, AButtonWhoseTargetIsAnActionRunsIt) {
    auto refresh = std::make_shared<VelkScreen>();
    refresh->itemId = "wipe";
    refresh->itemType = "Quor_refreshApp";
    refresh->jsonVars = std::make_shared<const Json>(Json{{"clearData", ""}});
    VelkApplication::shared()->screens.push_back(refresh);
    // Gives the action something to wipe: the value being gone after the tap proves that it ran.
    platform::UserDefaults::standard().set("tutorialDisplayed", true);

    showAlert({{"button1Title", "Wipe"}, {"button1Id", "wipe"}});
    tap("Wipe");
    EXPECT_EQ(platform::UserDefaults::standard().object("tutorialDisplayed"), std::nullopt);
}

TEST_F(DaxAlertViewTest, WithoutANavigationControllerNoScreenIsPushed) {
    // A child button still asks the item factory, which records the screen it made.
    showAlert({{"childItems", Json::array({{{"buttonTitle", "First"}, {"buttonId", "one"}}})}}, false);
    tap("First");
    const auto current =
        std::dynamic_pointer_cast<VelkViewController>(VelkApplication::shared()->currentScreen);
    ASSERT_NE(current, nullptr);
    EXPECT_EQ(current->screenData()->itemId, "one");

    // The target differs from the screen made before, so an unchanged current screen shows that
    // the factory was not asked this time.
    showAlert({{"button1Title", "One"}, {"button1Id", "two"}}, false);
    tap("One");
    EXPECT_EQ(current, VelkApplication::shared()->currentScreen) << "a numbered button does nothing";
    EXPECT_THAT(stackIds(*navigation), ElementsAre("home"));
}

} // namespace
} // namespace harrowmere
