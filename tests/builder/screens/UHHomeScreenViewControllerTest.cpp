/*
 * Shows a home screen built from JSON and checks what its action groups, rules, long presses and
 * timers do. The tests share one fixed set of elements and add their own actionGroups, rules or
 * timers keys to it. After the screen is shown, a test drives it with injected touches or by
 * letting time pass, then reads back frames, label text or the application's global variables.
 * Where variables matter they are set before the screen is shown, because the groups change them
 * in place.
 */
#include "builder/screens/UHHomeScreenViewController.h"

#include "builder/elements/ElementViews.h"
#include "builder/elements/UltimateImageView.h"
#include "runtime/VelkApplication.h"
#include "tests/builder/support/BuilderFixture.h"

#include <gtest/gtest.h>

namespace harrowmere::fixtures {
namespace {

class HomeScreen : public BuilderFixture {
protected:
    // extraKeys is pasted after the elements array and a comma, so it must hold at least one key
    // with its value and no enclosing braces. The result is null if the screen shown is of another
    // class.
    std::shared_ptr<UHHomeScreenViewController> showHome(std::string_view extraKeys) {
        setScreens(R"([{"itemId":"home","itemType":"VelkUltimateHomeScreen","elements":[
            {"itemType":"button","name":"jump","text":"Jump","buttonTappedAction":"jump","buttonPressedAction":"hold",
             "left":"0","top":"0","width":"100","height":"40"},
            {"itemType":"button","name":"press","text":"Press","buttonPressedAction":"hold",
             "left":"0","top":"50","width":"100","height":"40"},
            {"itemType":"image","name":"ball","left":"0","top":"100","width":"50","height":"50"},
            {"itemType":"label","name":"score","text":"0","left":"0","top":"200","width":"100","height":"20"},
            {"itemType":"label","name":"status","text":"","left":"0","top":"230","width":"100","height":"20"}],
          )" + std::string(extraKeys) +
                   R"(},{"itemId":"opened","itemType":"OpenedScreen"}])");
        return std::dynamic_pointer_cast<UHHomeScreenViewController>(showScreen("home"));
    }
    // The name must belong to a label on the screen: the cast to a reference throws std::bad_cast
    // for another kind of element.
    std::string text(const UHHomeScreenViewController& screen, std::string_view name) {
        return dynamic_cast<UltimateLabel&>(*elementNamed(screen, name)).text();
    }
    // Values are compared as stored text, so the format counts: adding 1 to "0" is expected to
    // give "1.0", not "1".
    std::string variable(std::string_view name) {
        return VelkApplication::shared()->globalVariables[std::string(name)]["value"].get<std::string>();
    }
};

TEST_F(HomeScreen, aTapRunsItsGroupThatMovesReimagesAndRelabelsElements) {
    const auto home = showHome(R"("actionGroups":{"jump":[
        {"var":"ball","property":"left","setTo":"160","animationDuration":"0.3"},
        {"var":"ball","property":"elementImage","setTo":"$SERVER/rgba-4x3.png"},
        {"var":"status","property":"textValue","setTo":"Jumped"}]})");
    ASSERT_NE(home, nullptr);
    const auto ball = std::dynamic_pointer_cast<UltimateImageView>(elementNamed(*home, "ball"));
    touches().tap(*elementNamed(*home, "jump"));
    // Configured positions are in a 320-wide space and the fixture's screen is 375 wide, so 160
    // becomes 187.5. The 0.3 animation does not delay the new frame.
    EXPECT_DOUBLE_EQ(ball->frame().origin.x, 160 * 375.0 / 320) << "at once, unrounded";
    EXPECT_EQ(text(*home, "status"), "Jumped");
    EXPECT_TRUE(waitFor([&] { return ball->image().has_value(); }));
}

// A "double" action adds to the variable, 2 + 0.5 = 2.5, while a "string" action replaces it.
// After the first action the score passes "> 2" but the mood is still calm, so the "and" rule can
// hold only after the second.
TEST_F(HomeScreen, variablesChangeAndRulesThenRunTheirGroups) {
    setGlobalVariables(R"({"score":{"value":"2"},"mood":{"value":"calm"},"name":{"value":"e"}})");
    const auto home = showHome(R"("actionGroups":{
        "jump":[{"var":"score","globalType":"double","setTo":"0.5"},
                {"var":"mood","globalType":"string","setTo":"happy"},
                {"var":"name","globalType":"string","setTo":"é"}],
        "won":[{"var":"status","property":"textValue","setTo":"Won"},
               {"var":"score","property":"textValue","setToGlobalVariable":"score"}],
        "accent":[{"var":"press","property":"left","setTo":"100"}]},
      "rules":[{"and":[{"var":"score","globalType":"double","conditional":">","value":"2"},
                       {"var":"mood","globalType":"string","conditional":"==","value":"happy"}],"actionGroup":"won"},
               {"or":[{"var":"name","globalType":"string","conditional":"==","value":"e\u0301"}],"actionGroup":"accent"}])");
    touches().tap(*elementNamed(*home, "jump"));
    EXPECT_EQ(variable("score"), "2.5");
    EXPECT_EQ(variable("mood"), "happy");
    EXPECT_EQ(text(*home, "status"), "Won") << "the rule held once the second variable was set";
    EXPECT_EQ(text(*home, "score"), "2.5");
    EXPECT_GT(elementNamed(*home, "press")->frame().origin.x, 0)
        << "\"é\" precomposed equals e and its accent";
}

// The button "press" has just a buttonPressedAction. A tap leaves holds at 0, and one long hold
// adds 1 once, however long it lasts.
TEST_F(HomeScreen, aLongPressRunsItsGroupOnceAndAShortTapOnAPressOnlyButtonNothing) {
    setGlobalVariables(R"({"holds":{"value":"0"}})");
    const auto home =
        showHome(R"("actionGroups":{"hold":[{"var":"holds","globalType":"double","setTo":"1"}]})");
    const auto& press = *elementNamed(*home, "press");
    touches().tap(press);
    EXPECT_EQ(variable("holds"), "0");
    touches().longPress(press, 2);
    EXPECT_EQ(variable("holds"), "1.0");
    touches().longPress(*elementNamed(*home, "jump"), 0.6);
    EXPECT_EQ(variable("holds"), "2.0") << "a button with both names reacts to long presses too";
}

// Of the three timers, two name the same group with 5 as a number and as text, and one has no
// group. A single tick is expected at 5 seconds: none at 1 + 3.5 = 4.5, one at 5.5.
TEST_F(HomeScreen, timersRunWhileTheScreenIsShownAndDoNotMultiplyPerVisit) {
    setGlobalVariables(R"({"ticks":{"value":"0"}})");
    const auto home = showHome(R"("actionGroups":{"tick":[{"var":"ticks","globalType":"double","setTo":"1"}]},
        "timers":[{"seconds":5,"actionGroup":"tick"},{"seconds":"5","actionGroup":"tick"},{"seconds":9}])");
    // Showing took a second.
    settle(3.5);
    EXPECT_EQ(variable("ticks"), "0");
    settle(1);
    EXPECT_EQ(variable("ticks"), "1.0");
    // Each return lasts 1 second, too short for a 5-second timer. A timer that outlived its visit
    // would add a tick during the long wait below.
    for (int visit = 0; visit < 2; ++visit) {
        navigation->pushViewController(std::make_shared<OpenedScreen>(), false);
        settle(2);
        navigation->popViewController(false);
        settle(1);
    }
    settle(20);
    EXPECT_EQ(variable("ticks"), "2.0") << "one timer chain after two returns, and none while away";
}

} // namespace
} // namespace harrowmere::fixtures
