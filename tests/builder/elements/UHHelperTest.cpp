/*
 * Drives the action and rule engine through small JSON screens and reads the effects back from the
 * application's global variables, from a label, or from a recording screen placed in front. A test
 * sets the globals, builds an engine with engineFor and performs an action group by name. Changing
 * a variable makes the engine look at its rules, which may perform further groups before the first
 * one has finished. The globals belong to the shared application, so a test sets the ones it needs
 * before it performs a group.
 */
#include "builder/elements/UHHelper.h"

#include "builder/elements/ElementViews.h"
#include "builder/elements/FreeFormScreenActions.h"
#include "builder/elements/UHParser.h"
#include "platform/core/ConsoleLog.h"
#include "platform/core/JsonParser.h"
#include "runtime/ConfigurationItems.h"
#include "runtime/VelkApplication.h"
#include "tests/builder/support/BuilderFixture.h"

#include <gtest/gtest.h>

namespace harrowmere::fixtures {
namespace {

// The screen in front, as the engine sees it: it counts what it is asked.
class FrontScreen : public VelkViewController, public FreeFormScreenActions {
public:
    void openMenu() override { ++menus; }
    void showEditMenu() override { ++editMenus; }
    void toggleRecording(const std::shared_ptr<UltimateButton>&) override { ++recordings; }
    // Keeps the button itself, so a test can check that the tapped one arrived and not merely that
    // some call was made.
    void pickPhotoForButton(const std::shared_ptr<UltimateButton>& button) override { picked = button; }
    int menus = 0;
    int editMenus = 0;
    int recordings = 0;
    std::shared_ptr<UltimateButton> picked;
};

// Builds a real item and real element views from JSON, so the parser is exercised along with the
// engine. The application's current screen is the recording one, which is how actions that ask the
// screen for something can be observed.
class Engine : public BuilderFixture {
protected:
    // An engine on a screen item of these keys, with a label "out" and a button "go".
    std::shared_ptr<UHHelper> engineFor(const std::string& keys) {
        // The keys are pasted in after a comma, so they must be at least one JSON member without
        // the outer braces. The order of the elements matters: out() reads index 0 and go() index
        // 1.
        const auto parsed = platform::parseJson(R"({"itemId":"home","elements":[
            {"itemType":"label","name":"out","text":"","left":"0","top":"0","width":"100","height":"20"},
            {"itemType":"button","name":"go","left":"0","top":"30","width":"100","height":"20"}],)" +
                                                keys + "}");
        // This function returns a value, so it cannot use a fatal assertion. A bad text is
        // reported here and an empty object takes its place below, which avoids asking a failed
        // parse for its value.
        EXPECT_TRUE(parsed.ok()) << keys;
        const auto document =
            std::make_shared<const platform::Json>(parsed ? parsed.value() : platform::Json::object());
        const auto item = makeScreen(document, *document);
        auto views = std::make_shared<UHParser>()->parseElements(*item).value_or(ElementViews{});
        return std::make_shared<UHHelper>(item, std::move(views));
    }
    std::string out(const UHHelper& engine) {
        // Casting to a reference throws if the first element is not a label, so a wrong setup
        // fails here instead of reading a null pointer.
        return dynamic_cast<UltimateLabel&>(*engine.elements[0]).text();
    }
    std::shared_ptr<UltimateButton> go(const UHHelper& engine) {
        return std::dynamic_pointer_cast<UltimateButton>(engine.elements[1]);
    }
    std::shared_ptr<FrontScreen> front = std::make_shared<FrontScreen>();
    void SetUp() override {
        BuilderFixture::SetUp();
        // Set after the base fixture's SetUp, and before a test body can perform an action.
        VelkApplication::shared()->currentScreen = front;
    }
};

TEST_F(Engine, doubleVariablesAddAndAreWrittenAsNumberTexts) {
    // Start value, added value and the text stored afterwards; nullopt means the variable keeps
    // its old text. The sum of 0.1 and 0.2 is written 0.3, so the last binary digits are rounded
    // away. Whole numbers keep a ".0", and the exponent form begins at 1e15. A blank in front, a
    // comma or letters make a text no number, on either side of the sum.
    const std::vector<std::tuple<std::string, std::string, std::optional<std::string>>> cases{
        {"2", "0.5", "2.5"},        {"2", "1", "3.0"},          {"0.1", "0.2", "0.3"},
        {"-0.5", "0.5", "0.0"},     {"-0.0", "-0.0", "-0.0"},   {"1e308", "1e308", "inf"},
        {"inf", "-5", "inf"},       {"nan", "1", "nan"},        {"1e14", "0", "100000000000000.0"},
        {"1e15", "0", "1e+15"},     {"2", "abc", std::nullopt}, {"2", " 1", std::nullopt},
        {"2", "1,5", std::nullopt}, {"x", "1", std::nullopt},
    };
    for (const auto& [start, added, stored] : cases) {
        SCOPED_TRACE(start + " + " + added);
        setGlobalVariables(R"({"n":{"value":")" + start + R"("}})");
        // The label's action comes second in the same group, so it sees the variable after the
        // addition.
        const auto engine =
            engineFor(R"("actionGroups":{"add":[{"var":"n","globalType":"double","setTo":")" + added +
                      R"("},{"var":"out","property":"textValue","setToGlobalVariable":"n"}]})");
        engine->performActionGroup("add", nullptr);
        const auto value = VelkApplication::shared()->globalVariables["n"]["value"].get<std::string>();
        // For a refused sum this compares with the start text exactly, so even rewriting "2" as
        // "2.0" would fail.
        EXPECT_EQ(value, stored.value_or(start));
        if (stored) {
            EXPECT_EQ(out(*engine), *stored) << "the bound label reads the number back";
        }
    }
}

TEST_F(Engine, rulesLookAtTheirOrListOnlyWithoutAnAndListAndRunOncePerChange) {
    struct Case {
        std::string name;
        std::string rule;
        int runs;
    };
    // The group "set" changes v from "a" to "b", and the conditions are judged against the new
    // value. In "or alone" the first condition fails for "b" and the second holds. An and list
    // decides alone once it is present, even when it is empty. By bytes "b" sorts before "bb",
    // because a prefix comes first.
    const std::vector<Case> cases{
        {"and holds",
         R"({"and":[{"var":"v","globalType":"string","conditional":"==","value":"b"}],"actionGroup":"hit"})",
         1},
        {"named in both lists",
         R"({"and":[{"var":"v","globalType":"string","conditional":"==","value":"b"}],
             "or":[{"var":"v","globalType":"string","conditional":"==","value":"b"}],"actionGroup":"hit"})",
         1},
        {"and fails, or would hold",
         R"({"and":[{"var":"v","globalType":"string","conditional":"==","value":"c"}],
             "or":[{"var":"v","globalType":"string","conditional":"==","value":"b"}],"actionGroup":"hit"})",
         0},
        {"empty and",
         R"({"and":[],"or":[{"var":"v","globalType":"string","conditional":"==","value":"b"}],"actionGroup":"hit"})",
         0},
        {"or alone", R"({"or":[{"var":"v","globalType":"string","conditional":"<","value":"a"},
                               {"var":"v","globalType":"string","conditional":">","value":"a"}],"actionGroup":"hit"})",
         1},
        {"unknown conditional after one that held",
         R"({"and":[{"var":"v","globalType":"string","conditional":"==","value":"b"},
                    {"var":"v","globalType":"string","conditional":"!=","value":"b"}],"actionGroup":"hit"})",
         0},
        {"boolean never orders",
         R"({"and":[{"var":"v","globalType":"boolean","conditional":">","value":"a"}],"actionGroup":"hit"})",
         0},
        {"ASCII orders by bytes",
         R"({"and":[{"var":"v","globalType":"string","conditional":"<","value":"bb"}],"actionGroup":"hit"})",
         1},
        {"undeclared variable",
         R"({"and":[{"var":"w","globalType":"string","conditional":"==","value":"b"}],"actionGroup":"hit"})",
         0},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(each.name);
        // Set again for each case, or v would already be "b" and the hits of earlier cases would
        // add up.
        setGlobalVariables(R"({"v":{"value":"a"},"hits":{"value":"0"}})");
        // A double is added to and not replaced, so hits counts the runs. Writing hits is a change
        // as well, but the rules name v or w, and the expected count stays at one.
        const auto engine =
            engineFor(R"("actionGroups":{"set":[{"var":"v","globalType":"string","setTo":"b"}],
            "hit":[{"var":"hits","globalType":"double","setTo":"1"}]},"rules":[)" +
                      each.rule + "]");
        engine->performActionGroup("set", nullptr);
        const auto hits = VelkApplication::shared()->globalVariables["hits"]["value"].get<std::string>();
        // An untouched counter still reads "0", while one run writes "1.0", so the text also shows
        // whether it was written at all.
        EXPECT_EQ(hits, each.runs == 0 ? "0" : std::to_string(each.runs) + ".0");
    }
}

TEST_F(Engine, rulesThatSetThemselvesOffStopAtTheirBoundWithAConsoleLine) {
    // Has to exist before the group is performed, since it can hold only lines written during its
    // lifetime.
    platform::ConsoleCapture console;
    setGlobalVariables(R"({"n":{"value":"0"}})");
    const auto engine = engineFor(R"("actionGroups":{"up":[{"var":"n","globalType":"double","setTo":"1"}]},
        "rules":[{"and":[{"var":"n","globalType":"double","conditional":">","value":"0"}],"actionGroup":"up"}])");
    engine->performActionGroup("up", nullptr);
    // The direct call adds one and each nested run allowed by the bound adds another. With a bound
    // of 3, n would end at 4.0.
    EXPECT_EQ(VelkApplication::shared()->globalVariables["n"]["value"],
              std::to_string(UHHelper::maximumRuleDepth + 1) + ".0");
    EXPECT_TRUE(console.contains("rules set off rules"));
}

TEST_F(Engine, aRulesGroupLeavesTheTappedButtonToTheGroupThatCalledIt) {
    setGlobalVariables(R"({"v":{"value":"a"}})");
    // The first action of "tap" sets off the rule, whose group runs to its end before choosePhoto
    // is reached. If that nested run replaced or cleared the tapped button, the photo and
    // recording actions after it would lose it.
    const auto engine = engineFor(R"("actionGroups":{
        "tap":[{"var":"v","globalType":"string","setTo":"b"},{"actionType":"choosePhoto","imageVariableName":"pic"},
               {"actionType":"toggleRecording"},{"actionType":"shareMenu"},{"actionType":"startDrawing"},
               {"actionType":"LoadScreen","setTo":"x"},{"var":"out","actionType":"shareMenu"}],
        "other":[{"var":"out","property":"textValue","setTo":"rule ran"}]},
        "rules":[{"and":[{"var":"v","globalType":"string","conditional":"==","value":"b"}],"actionGroup":"other"}])");
    engine->performActionGroup("tap", go(*engine));
    EXPECT_EQ(out(*engine), "rule ran");
    EXPECT_EQ(front->picked, go(*engine));
    EXPECT_EQ(go(*engine)->imageVariableName, "pic");
    EXPECT_EQ(front->recordings, 1);
    // The group holds two shareMenu actions, and the count of one shows that the second, which
    // names "out", was passed over.
    EXPECT_EQ(front->menus, 1) << "an action with a \"var\" but no property or type does nothing";
    EXPECT_EQ(front->editMenus, 1);

    // The same group without a button: recordings keeps its count from the first run.
    engine->performActionGroup("tap", nullptr);
    EXPECT_EQ(front->recordings, 1) << "without a button, no recording and no photo";
}

TEST_F(Engine, frameChangesTakeDesignUnitsAndIgnoreTextsThatAreNoNumbers) {
    // The four texts differ on purpose: 56 is a number, " 10" starts with a blank, "nan" is not
    // finite and 1e400 is too large for a double. One bad value does not stop the actions around
    // it.
    const auto engine = engineFor(R"("actionGroups":{"move":[{"var":"go","property":"top","setTo":"56"},
        {"var":"go","property":"left","setTo":" 10"},{"var":"go","property":"width","setTo":"nan"},
        {"var":"go","property":"height","setTo":"1e400"}]})");
    const auto before = go(*engine)->frame();
    engine->performActionGroup("move", nullptr);
    const auto after = go(*engine)->frame();
    // 56 design units are a tenth of the canvas height of 560, so the top lands at 66.7 points on
    // the phone.
    EXPECT_DOUBLE_EQ(after.origin.y, 56 * 667.0 / 560);
    // Compared exactly, since a refused text must leave the old value as it was and not compute it
    // anew.
    EXPECT_EQ(after.origin.x, before.origin.x);
    EXPECT_EQ(after.size, before.size);
}

} // namespace
} // namespace harrowmere::fixtures
