/*
 * Checks how an elements text in the older key set becomes views. The tests write plain JSON, pass
 * it through legacyElementsText to get the quoting the helper expects, and hand the result to a
 * new helper object. What comes back has two levels: no value when the text gives no usable list,
 * and otherwise a list that may be shorter than the input, because bad elements are left out.
 * Console output is captured around the parse to tell silent results from reported ones.
 */
#include "builder/elements/UltimateScreenHelper.h"

#include "builder/elements/ElementViewProperties.h"
#include "builder/elements/ElementViews.h"
#include "platform/core/ConsoleLog.h"
#include "tests/builder/support/BuilderFixture.h"

#include <gtest/gtest.h>

namespace harrowmere::fixtures {
namespace {

using FirstKeySet = BuilderFixture;

// Holds no comma at either end, so a caller that adds keys before it must supply the separator.
constexpr std::string_view frameKeys =
    R"("elementLeft":"10","elementTop":"10","elementWidth":"100","elementHeight":"40")";

std::optional<ElementViews> parsed(std::string_view text) {
    return std::make_shared<UltimateScreenHelper>()->parseElementsString(text);
}

TEST_F(FirstKeySet, theElementsTextIsUnescapedInItsOrder) {
    // The inner quotes are written as &#34 without a semicolon. Turned into bare quotes before the
    // JSON is read, they would end the string after "say ".
    const auto views = parsed(legacyElementsText(R"([{"itemType":"label","elementText":"say &#34hi&#34",)" +
                                                 std::string(frameKeys) + "}]"));
    ASSERT_TRUE(views && views->size() == 1);
    EXPECT_EQ(dynamic_cast<UltimateLabel&>(*views->front()).text(), "say \"hi\"");

    platform::ConsoleCapture console;
    const auto plainQuotes = parsed(R"([{"itemType":"label",)" + std::string(frameKeys) + "}]");
    ASSERT_TRUE(plainQuotes.has_value());
    EXPECT_TRUE(plainQuotes->empty()) << "plain quotes are removed first, which leaves no JSON";
    EXPECT_FALSE(console.lines().empty());
}

TEST_F(FirstKeySet, badInputLeavesOutTheElementWithAConsoleLineAndBuildsTheRest) {
    // No value in views means that the parser gives no list; 0 means that it gives an empty one.
    // "not json" expects the second, a lone object without brackets the first.
    struct Case {
        std::string name;
        std::string text;
        std::optional<std::size_t> views;
    };
    // In the mixed cases that expect 1, this element stands after the bad ones, so the count also
    // shows that parsing went on past them.
    const std::string good = R"({"itemType":"label",)" + std::string(frameKeys) + "}";
    const std::vector<Case> cases{
        {"no JSON", "not json", 0},
        {"no list", legacyElementsText(good), std::nullopt},
        {"non-objects", legacyElementsText("[" + good + ",1]"), std::nullopt},
        {"empty", "", std::nullopt},
        {"unknown kind",
         legacyElementsText(R"([{"itemType":"hologram",)" + std::string(frameKeys) + "}," + good + "]"), 1},
        {"missing top",
         legacyElementsText(
             R"([{"itemType":"label","elementLeft":"1","elementWidth":"1","elementHeight":"1"},)" + good +
             "]"),
         1},
        {"number-typed frame",
         legacyElementsText(
             R"([{"itemType":"label","elementLeft":1,"elementTop":"1","elementWidth":"1","elementHeight":"1"},)" +
             good + "]"),
         1},
        {"NaN and beyond 64 bits",
         legacyElementsText(
             R"([{"itemType":"label","elementLeft":"nan","elementTop":"1","elementWidth":"1","elementHeight":"1"},
             {"itemType":"label","elementLeft":"1e300","elementTop":"1","elementWidth":"1","elementHeight":"1"},)" +
             good + "]"),
         1},
        {"negative",
         legacyElementsText(
             R"([{"itemType":"label","elementLeft":"-50","elementTop":"-5","elementWidth":"10","elementHeight":"10"}])"),
         1},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(each.name);
        platform::ConsoleCapture console;
        const auto views = parsed(each.text);
        // Must stop the test on a mismatch, because the size check below reads the expected count
        // without asking whether it is there.
        ASSERT_EQ(views.has_value(), each.views.has_value());
        if (views) {
            EXPECT_EQ(views->size(), *each.views);
        }
        // Two cases stay silent: a negative position is a valid frame, and an empty text gives no
        // list without a console line.
        EXPECT_EQ(console.lines().empty(), each.name == "negative" || each.name == "empty");
    }
}

TEST_F(FirstKeySet, buttonsTakeTheirTagSoundDelayAndTransitionFromTheirKeys) {
    struct Case {
        std::string keys;
        int tag;
        std::optional<std::string> sound;
    };
    // The action is matched with its case: "choosePhoto" gives tag 1, "ChoosePhoto" gives 0. The
    // name "sounds/boing.mp3" is kept as the sound, while "ignored" leaves the button without one.
    const std::vector<Case> cases{
        {R"("elementButtonAction":"choosePhoto")", 1, std::nullopt},
        {R"("elementButtonAction":"ChoosePhoto")", 0, std::nullopt},
        {R"("elementButtonAction":"postTW","elementName":"sounds/boing.mp3")", 2, "sounds/boing.mp3"},
        {R"("elementButtonAction":"postFB")", 3, std::nullopt},
        {R"("elementButtonAction":"shareMenu","elementName":"ignored")", 4, std::nullopt},
        {R"("elementButtonAction":"recordScreen")", 5, std::nullopt},
        {R"("elementButtonAction":"startDrawing")", 6, std::nullopt},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(each.keys);
        const auto views = parsed(legacyElementsText(R"([{"itemType":"button","elementText":"Hi",)" +
                                                     each.keys + "," + std::string(frameKeys) + "}]"));
        ASSERT_TRUE(views && views->size() == 1);
        const auto& button = dynamic_cast<UltimateButton&>(*views->front());
        EXPECT_EQ(button.tag(), each.tag);
        // Without a title of its own the reserved state shows the normal one.
        EXPECT_EQ(button.title(platform::ui::controlState::Reserved), each.sound.value_or("Hi"));
        EXPECT_EQ(button.currentTitle(), "Hi");
    }
    const auto timed = parsed(legacyElementsText(
        R"([{"itemType":"button","delayLoadScreenTime":"2.5","elementButtonTransitionType":"fade","elementImage":" ",
             "imageViewScale":"aspectfit","elementButtonScreenId":"next","name":"door","lockPosition":"",)" +
        std::string(frameKeys) + "}]"));
    auto& button = dynamic_cast<UltimateButton&>(*timed->front());
    EXPECT_EQ(button.secondsToWait, 2.5);
    EXPECT_EQ(button.transitionType, VelkTransitionTypes::fade);
    EXPECT_EQ(button.accessibilityIdentifier(), "next");
    EXPECT_EQ(ultimateName(button), "door");
    // The key holds an empty text, and that still locks.
    EXPECT_TRUE(ultimateLockPosition(button));
    EXPECT_EQ(button.viewWithTag(buttonPictureTag), nullptr) << "one space is no image";
    // The keys ask for aspectfit, but with no picture the mode is expected to be scaleToFill.
    EXPECT_EQ(button.replacementScaleMode, platform::ui::ContentMode::scaleToFill);
}

} // namespace
} // namespace harrowmere::fixtures
