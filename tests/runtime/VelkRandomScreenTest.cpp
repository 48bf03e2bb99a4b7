/*
 * Checks the action that picks one of its child items at random and opens that child's target. The
 * fixture registers four screens and shows a navigation stack with "home" at its root; each test
 * then runs an action item and reads the stack, the alert or the console. Draws are scripted where
 * the choice matters, so the outcome is fixed.
 */
#include "runtime/VelkRandomScreen.h"

#include "foundation/VelkNavigationController.h"
#include "platform/core/ConsoleLog.h"
#include "platform/core/Random.h"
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

// Builds a childItems list. A null target gives a child with no target at all, and other values
// are passed on as they are, so a number can stand in for a target of the wrong type.
Json children(std::initializer_list<Json> targets) {
    Json list = Json::array();
    for (const auto& target : targets) {
        list.push_back(target.is_null() ? Json::object() : Json{{"loadScreenWithItemId", target}});
    }
    return list;
}

class VelkRandomScreenTest : public fixtures::ActionFixture {
protected:
    void SetUp() override {
        ActionFixture::SetUp();
        for (const char* id : {"home", "a", "b", "c"}) {
            addScreen(id);
        }
        // The screens must be registered first, because "home" is looked up by id here. Its
        // controller becomes the root that the stack checks expect as first entry.
        navigation = showStack(VelkApplication::shared()->handleTapToLoad(
            VelkApplication::shared()->getScreenDataByItemId("home"), nullptr, nullptr));
    }

    void runRandom(Json settings) {
        run(actionItem("VelkRandomScreen", std::move(settings)), navigation);
        // Lets the navigation finish, so callers can read the stack straight after this returns.
        settle();
    }

    std::shared_ptr<VelkNavigationController> navigation;
};

TEST_F(VelkRandomScreenTest, TheDrawChoosesWhichChildsScreenIsPushed) {
    for (int draw : {0, 1, 2}) {
        SCOPED_TRACE(draw);
        // Drops the screen pushed by the previous draw; otherwise the stack would grow past the
        // two entries expected below.
        navigation->popToRootViewController(false);
        settle();
        // The draw is used as an index into the children: 1 picks the second child, "b".
        platform::Random::shared().script({draw});
        runRandom({{"itemId", "random"}, {"childItems", children({"a", "b", "c"})}});
        const std::string expected[] = {"a", "b", "c"};
        EXPECT_THAT(stackIds(*navigation), ElementsAre("home", expected[draw]));
    }
}

TEST_F(VelkRandomScreenTest, ALoneChildIsAlwaysChosen) {
    for (int draw = 0; draw < 5; ++draw) {
        // The draws are 0, 37, 74, 111 and 148. All but the first lie beyond the single child, so
        // they must be brought into range before use.
        platform::Random::shared().script({draw * 37});
        runRandom({{"childItems", children({"a"})}});
    }
    // Nothing is popped between rounds: "home" and five pushed copies of "a" make six.
    EXPECT_EQ(stackIds(*navigation).size(), 6U);
    EXPECT_EQ(stackIds(*navigation).back(), "a");
}

TEST_F(VelkRandomScreenTest, WithNothingToChooseFromNothingHappens) {
    // The four cases are no list, an empty list, a text in place of the list, and a list whose
    // entry is a text instead of an object.
    for (const Json& settings : {Json::object(), Json{{"childItems", Json::array()}},
                                 Json{{"childItems", "a"}}, Json{{"childItems", Json::array({"a"})}}}) {
        SCOPED_TRACE(settings.dump());
        runRandom(settings);
        EXPECT_THAT(stackIds(*navigation), ElementsAre("home"));
        EXPECT_TRUE(currentAlert().empty());
    }
}

TEST_F(VelkRandomScreenTest, AChildThatCannotBeOpenedShowsWhy) {
    struct Case {
        Json settings;
        std::string alertTitle;
    };
    // A missing target and a numeric one give the same alert. In the last case the child names the
    // id of the random item itself, which would otherwise lead back to the same action.
    for (const auto& [settings, alertTitle] : std::vector<Case>{
             {{{"childItems", children({nullptr})}}, "No itemId set for screen"},
             {{{"childItems", children({7})}}, "No itemId set for screen"},
             {{{"itemId", "random"}, {"childItems", children({"random"})}},
              "A random screen cannot reference a random screen!"},
         }) {
        SCOPED_TRACE(settings.dump());
        runRandom(settings);
        EXPECT_THAT(currentAlert(), ElementsAre(alertTitle, "", "OK"));
        // Dismisses the alert, so the next case cannot match one left over from this case.
        platform::ui::AlertView::current()->answer("OK");
        EXPECT_THAT(stackIds(*navigation), ElementsAre("home"));
    }
}

TEST_F(VelkRandomScreenTest, ATargetThatOpensNoScreenIsOnlyReported) {
    platform::ConsoleCapture console;
    runRandom({{"childItems", children({"nowhere"})}});
    EXPECT_THAT(stackIds(*navigation), ElementsAre("home"));
    // The object's address and the source line number vary between builds and runs, so only the
    // fixed pieces of the message are compared.
    EXPECT_TRUE(console.contains("<VelkRandomScreen: 0x"));
    EXPECT_TRUE(console.contains(" Error Function 'perform()' Line: "));
    EXPECT_TRUE(console.contains(" Handle Tap Returned Nothing, could be an action"));
}

TEST_F(VelkRandomScreenTest, ATargetThatIsAnActionRuns) {
    auto refresh = std::make_shared<VelkScreen>();
    refresh->itemId = "wipe";
    refresh->itemType = "Quor_refreshApp";
    refresh->jsonVars = std::make_shared<const Json>(Json{{"clearData", "1"}});
    VelkApplication::shared()->screens.push_back(refresh);
    // This stored value is the evidence: the refresh action with clearData removes it, so its
    // absence afterwards proves that the chosen target ran as an action.
    platform::UserDefaults::standard().set("tutorialDisplayed", true);

    runRandom({{"childItems", children({"wipe"})}});
    EXPECT_EQ(platform::UserDefaults::standard().object("tutorialDisplayed"), std::nullopt);
}

TEST_F(VelkRandomScreenTest, WithoutANavigationControllerTheScreenBecomesTheWindowsRoot) {
    // No navigation controller is passed, so the action makes a new one. Its stack holds only "b",
    // without the "home" root of the fixture's stack.
    run(actionItem("VelkRandomScreen", {{"childItems", children({"b"})}}));
    settle();
    const auto root = std::dynamic_pointer_cast<VelkNavigationController>(window->rootViewController());
    ASSERT_NE(root, nullptr);
    EXPECT_NE(root, navigation);
    EXPECT_THAT(stackIds(*root), ElementsAre("b"));
}

} // namespace
} // namespace harrowmere
