/*
 * Pins down how script text becomes commands. Each test hands parseScript a literal script and
 * reads back either the fields of the resulting commands or the message of the error. Parsing is a
 * plain function from text to a result, so the tests need no fixture or window and share no state.
 * Accepted scripts come first, then refused lines with their exact wording, and last the
 * shortening of a very long line in a message.
 */
#include "app/program/Script.h"

#include <gtest/gtest.h>

namespace harrowmere::program {
namespace {

TEST(ScriptTest, ParsesEachCommandWithItsArguments) {
    const auto script = parseScript("# a comment\n"
                                    "\n"
                                    "wait 0.5\n"
                                    "wait-for Copper Kettle 5\n"
                                    "wait-for Copper Kettle\n"
                                    "tap Open the map\n"
                                    "tap 10 20.5\n"
                                    "tap Route 66\n"
                                    "long-press Card\n"
                                    "swipe left Card\n"
                                    "swipe up\n"
                                    "type hello world\n"
                                    "back\n"
                                    "tab Harbour\n"
                                    "snapshot out.png\n"
                                    "dump -\n"
                                    "expect Lamp Room\n"
                                    "expect-not Error\n"
                                    "  quit  \r\n");
    ASSERT_TRUE(script) << script.error().message();
    const auto& commands = *script;
    // The size must stop the test when it is wrong, because the checks below index up to
    // commands[16].
    ASSERT_EQ(commands.size(), 17U);
    EXPECT_EQ(commands[0].verb, ScriptVerb::wait);
    EXPECT_EQ(commands[0].seconds, 0.5);
    EXPECT_EQ(commands[0].lineNumber, 3);
    EXPECT_EQ(commands[1].text, "Copper Kettle");
    // A number at the end of a wait-for is taken off the text and becomes the limit in seconds, so
    // the text is "Copper Kettle" and not "Copper Kettle 5".
    EXPECT_EQ(commands[1].seconds, 5);
    EXPECT_EQ(commands[2].text, "Copper Kettle");
    // Without a number the limit falls back to 10 seconds.
    EXPECT_EQ(commands[2].seconds, 10);
    EXPECT_EQ(commands[3].text, "Open the map");
    EXPECT_FALSE(commands[3].point);
    ASSERT_TRUE(commands[4].point);
    EXPECT_EQ(*commands[4].point, (platform::graphics::Point{10, 20.5}));
    // One number is part of the text: only two make a point.
    EXPECT_EQ(commands[5].text, "Route 66");
    EXPECT_FALSE(commands[5].point);
    EXPECT_EQ(commands[6].verb, ScriptVerb::longPress);
    EXPECT_EQ(commands[7].direction, platform::ui::swipeDirection::Left);
    EXPECT_EQ(commands[7].text, "Card");
    EXPECT_EQ(commands[8].direction, platform::ui::swipeDirection::Up);
    // A swipe with nothing after its direction is valid, unlike a bare tap, and leaves the text
    // empty.
    EXPECT_TRUE(commands[8].text.empty());
    EXPECT_EQ(commands[9].text, "hello world");
    EXPECT_EQ(commands[10].verb, ScriptVerb::back);
    EXPECT_EQ(commands[11].text, "Harbour");
    EXPECT_EQ(commands[12].verb, ScriptVerb::snapshot);
    EXPECT_EQ(commands[13].text, "-");
    EXPECT_EQ(commands[14].verb, ScriptVerb::expect);
    EXPECT_EQ(commands[15].verb, ScriptVerb::expectNot);
    EXPECT_EQ(commands[16].verb, ScriptVerb::quit);
    EXPECT_EQ(commands[16].lineNumber, 19);
}

TEST(ScriptTest, TwoFingerCommandsTakeTheirAmountThenAViewOrAPoint) {
    // The amount is read first and the rest is then treated like the target of a tap. In "rotate
    // -30 120 200" the -30 is the amount and the two numbers left over make the point; in the
    // pinch line the words left over make the text.
    const auto script =
        parseScript("pinch 1.5 Enter Text Here\nrotate -30 120 200\nresign-active\nbecome-active\n");
    ASSERT_TRUE(script) << script.error().message();
    const auto& commands = *script;
    ASSERT_EQ(commands.size(), 4U);
    EXPECT_EQ(commands[0].verb, ScriptVerb::pinch);
    EXPECT_EQ(commands[0].amount, 1.5);
    EXPECT_EQ(commands[0].text, "Enter Text Here");
    EXPECT_EQ(commands[1].verb, ScriptVerb::rotate);
    EXPECT_EQ(commands[1].amount, -30);
    ASSERT_TRUE(commands[1].point);
    EXPECT_EQ(*commands[1].point, (platform::graphics::Point{120, 200}));
    EXPECT_EQ(commands[2].verb, ScriptVerb::resignActive);
    EXPECT_EQ(commands[3].verb, ScriptVerb::becomeActive);
}

TEST(ScriptTest, ASwipeStartsAtAViewAPointOrTheCentreAndMayBeGivenALength) {
    // Each row gives a line and what must come of it. A target is either a text or a point, so no
    // row expects both, and a row expecting neither is a swipe with no target named. The length is
    // optional on its own, which is why "swipe right by 200" has a length but no target.
    const struct {
        const char* line;
        std::string text;
        std::optional<platform::graphics::Point> point;
        std::optional<double> length;
    } cases[] = {
        {"swipe right", "", std::nullopt, std::nullopt},
        {"swipe right Card", "Card", std::nullopt, std::nullopt},
        {"swipe right Route 66", "Route 66", std::nullopt, std::nullopt},
        {"swipe right 120 300", "", platform::graphics::Point{120, 300}, std::nullopt},
        {"swipe right Card by 250", "Card", std::nullopt, 250},
        {"swipe right 120 300 by 40.5", "", platform::graphics::Point{120, 300}, 40.5},
        {"swipe right by 200", "", std::nullopt, 200},
        // "by" alone, or not before a number, is part of the text.
        {"swipe right Stand by", "Stand by", std::nullopt, std::nullopt},
        {"swipe right Standby 5", "Standby 5", std::nullopt, std::nullopt},
    };
    for (const auto& example : cases) {
        // These lines have no newline at their end, so the last line of a script must parse
        // without one.
        const auto script = parseScript(example.line);
        ASSERT_TRUE(script) << example.line << ": " << script.error().message();
        const auto& command = script->front();
        EXPECT_EQ(command.verb, ScriptVerb::swipe) << example.line;
        EXPECT_EQ(command.direction, platform::ui::swipeDirection::Right) << example.line;
        EXPECT_EQ(command.text, example.text) << example.line;
        EXPECT_EQ(command.point, example.point) << example.line;
        // A swipe keeps its length in the amount field, the one that holds the scale of a pinch.
        // It must be empty, not zero, when no length was given.
        EXPECT_EQ(command.amount, example.length) << example.line;
    }
}

TEST(ScriptTest, ReturnIsAKeyAndTypeStaysLiteral) {
    // In the script itself each doubled backslash is a single one, so the typed text ends in a
    // backslash and the letter n. The single \n after it is the real line break that ends the
    // command.
    const auto script = parseScript("type C:\\harbour\\n\nreturn\n");
    ASSERT_TRUE(script) << script.error().message();
    ASSERT_EQ(script->size(), 2U);
    EXPECT_EQ((*script)[0].text, "C:\\harbour\\n");
    EXPECT_EQ((*script)[1].verb, ScriptVerb::pressReturn);
}

TEST(ScriptTest, ALineThatDoesNotParseIsNamedByNumber) {
    // Messages are compared whole: line number, the line in quotes, then the reason. "nan" and
    // "inf" count as numbers that are out of range, so "wait-for Lamp nan" is refused and not read
    // as a text ending in "nan". Likewise "swipe up by nan" is a bad length and "swipe up 5 inf" a
    // bad point. 1e308 is finite but far above a year, so the upper bound needs its own row.
    const struct {
        const char* script;
        const char* message;
    } cases[] = {
        {"expect A\nfly away\n", "script line 2 'fly away': unknown command"},
        {"wait\n", "script line 1 'wait': wait needs a number of seconds from 0 to a year"},
        {"wait later\n", "script line 1 'wait later': wait needs a number of seconds from 0 to a year"},
        {"wait inf\n", "script line 1 'wait inf': wait needs a number of seconds from 0 to a year"},
        {"wait nan\n", "script line 1 'wait nan': wait needs a number of seconds from 0 to a year"},
        {"wait 1e308\n", "script line 1 'wait 1e308': wait needs a number of seconds from 0 to a year"},
        {"wait -1\n", "script line 1 'wait -1': wait needs a number of seconds from 0 to a year"},
        {"wait-for Lamp nan\n",
         "script line 1 'wait-for Lamp nan': wait-for needs a number of seconds from 0 to a year"},
        {"wait-for Lamp -inf\n",
         "script line 1 'wait-for Lamp -inf': wait-for needs a number of seconds from 0 to a year"},
        {"tap inf 5\n", "script line 1 'tap inf 5': tap needs finite coordinates"},
        {"tap 5 nan\n", "script line 1 'tap 5 nan': tap needs finite coordinates"},
        {"tap\n", "script line 1 'tap': tap needs a text"},
        {"swipe sideways\n", "script line 1 'swipe sideways': swipe needs left, right, up or down"},
        {"swipe left Card by 0\n",
         "script line 1 'swipe left Card by 0': swipe needs a length of more than 0 points, up to 10000"},
        {"swipe up by -5\n",
         "script line 1 'swipe up by -5': swipe needs a length of more than 0 points, up to 10000"},
        {"swipe up by nan\n",
         "script line 1 'swipe up by nan': swipe needs a length of more than 0 points, up to 10000"},
        {"swipe up by 1e9\n",
         "script line 1 'swipe up by 1e9': swipe needs a length of more than 0 points, up to 10000"},
        {"swipe up 5 inf\n", "script line 1 'swipe up 5 inf': swipe needs finite coordinates"},
        {"return now\n", "script line 1 'return now': return takes nothing after it"},
        {"back now\n", "script line 1 'back now': back takes nothing after it"},
        {"expect\n", "script line 1 'expect': expect needs a text"},
        {"pinch big Card\n", "script line 1 'pinch big Card': pinch needs a scale"},
        {"pinch 2\n", "script line 1 'pinch 2': pinch needs a text"},
        {"rotate inf Card\n", "script line 1 'rotate inf Card': rotate needs an angle in degrees"},
        {"resign-active now\n", "script line 1 'resign-active now': resign-active takes nothing after it"},
    };
    for (const auto& example : cases) {
        const auto script = parseScript(example.script);
        // The error may be read only once the parse is known to have failed. The first row also
        // shows that one bad line fails the whole script, though the line before it is good.
        ASSERT_FALSE(script) << example.script;
        EXPECT_EQ(script.error().message(), example.message);
    }
}

TEST(ScriptTest, AHugeLineIsEchoedOnlyInPart) {
    // The line has 1,000,004 characters. The message keeps the first 200, which are "fly " and 196
    // times x, and adds three dots. In the last check a two-byte character fills bytes 200 and
    // 201, so the cut steps back to 199.
    const std::string huge = "fly " + std::string(1'000'000, 'x');
    const auto script = parseScript("expect A\n" + huge + "\n");
    ASSERT_FALSE(script);
    EXPECT_EQ(script.error().message(), "script line 2 '" + huge.substr(0, 200) + "...': unknown command");
    // A cut never splits a character.
    EXPECT_EQ(shownInMessage(std::string(199, 'a') + "\xC3\xA9" + std::string(10, 'b')),
              std::string(199, 'a') + "...");
}

} // namespace
} // namespace harrowmere::program
