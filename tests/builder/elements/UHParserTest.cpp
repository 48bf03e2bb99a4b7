/*
 * Hands small JSON screen descriptions to the element parser and checks the views that come back.
 * A local helper turns the text into a document, builds a screen from it and returns the parser's
 * optional list. The phone tests cover which JSON types the keys accept and what one bad entry
 * does to the list; the tablet test covers the tablet's own list and lock key. Views come back in
 * document order, so the tests pick them by index.
 */
#include "builder/elements/UHParser.h"

#include "builder/elements/ElementViewProperties.h"
#include "builder/elements/ElementViews.h"
#include "platform/core/JsonParser.h"
#include "runtime/ConfigurationItems.h"
#include "tests/builder/support/BuilderFixture.h"

#include <gtest/gtest.h>

namespace harrowmere::fixtures {
namespace {

using SecondKeySet = BuilderFixture;

// Text that is no JSON records a failure and goes on with an empty object, so the helper still
// returns instead of reading a missing value.
std::optional<ElementViews> parsed(const std::string& itemJson) {
    const auto json = platform::parseJson(itemJson);
    EXPECT_TRUE(json.ok()) << itemJson;
    const auto document =
        std::make_shared<const platform::Json>(json ? json.value() : platform::Json::object());
    return std::make_shared<UHParser>()->parseElements(*makeScreen(document, *document));
}

TEST_F(SecondKeySet, elementKeysAreReadByTheirJsonTypes) {
    const auto views = parsed(R"({"elements":[
        {"itemType":"label","name":"a","text":"A","hidden":true,"lockPosition":"false","fontSize":"big","alpha":"half",
         "left":"0","top":"0","width":"10","height":"10"},
        {"itemType":"label","name":"b","hidden":"true","lockPosition":true,"alpha":"0.5","left":"0","top":"0","width":"10","height":"10"},
        {"itemType":"label","name":"skipped","left":"0","top":"0","width":"10","height":50},
        {"itemType":"customScreen","loadScreenWithItemId":"next","left":"1","top":"1","width":"1","height":"1"},
        {"itemType":"textField","name":"c","textPlaceholder":"","hidden":1,"left":"0","top":"0","width":"10","height":"10"}]})");
    // Five elements go in and four come out: "skipped" has its height as the number 50, not as
    // text, so the views after it move up one index.
    ASSERT_TRUE(views && views->size() == 4);
    const auto& a = dynamic_cast<UltimateLabel&>(*(*views)[0]);
    EXPECT_TRUE(a.isHidden());
    EXPECT_TRUE(ultimateLockPosition(a)) << "any text locks";
    EXPECT_EQ(a.font().pointSize(), 14) << "a size that is no number";
    EXPECT_EQ(a.alpha(), 1);
    const auto& b = dynamic_cast<UltimateLabel&>(*(*views)[1]);
    EXPECT_FALSE(b.isHidden()) << "a text does not hide";
    EXPECT_FALSE(ultimateLockPosition(b)) << "a Boolean does not lock";
    EXPECT_EQ(b.alpha(), 0.5);
    EXPECT_EQ(b.font(), UltimateLabel().font());
    const auto& placeholder = dynamic_cast<UltimateView&>(*(*views)[2]);
    EXPECT_EQ(placeholder.frame(), platform::graphics::Rect()) << "its own frame text, here none";
    EXPECT_EQ(placeholder.screenToLoad, "next");
    EXPECT_FALSE(ultimateFrame(placeholder).has_value());
    const auto& field = dynamic_cast<UltimateTextField&>(*(*views)[3]);
    EXPECT_TRUE(field.isHidden()) << "a non-zero number hides";
    EXPECT_EQ(field.placeholder(), "");
    EXPECT_EQ(field.variableName, "c");
}

TEST_F(SecondKeySet, aListThatIsNotAllObjectsGivesNoElements) {
    // One entry that is no object costs the whole list, not just itself, and a missing list gives
    // no value either; an empty list is a value with no views.
    EXPECT_FALSE(parsed(R"({"elements":[{"itemType":"label"},3]})").has_value());
    EXPECT_FALSE(parsed(R"({"other":[]})").has_value());
    EXPECT_EQ(parsed(R"({"elements":[]})")->size(), 0u);
}

TEST_F(TabletBuilderFixture, aTabletReadsItsOwnListAndLockKey) {
    const auto views =
        parsed(R"({"elements":[{"itemType":"label","left":"0","top":"0","width":"1","height":"1"}],
        "elementsipad":[{"itemType":"label","lockPosition":"x","left":"0","top":"0","width":"1","height":"1"},
                        {"itemType":"label","lockPositionIpad":"x","left":"0","top":"0","width":"1","height":"1"}]})");
    // Two views prove that the tablet's list was read, since the plain one holds a single label.
    ASSERT_TRUE(views && views->size() == 2);
    EXPECT_FALSE(ultimateLockPosition(*(*views)[0]));
    EXPECT_TRUE(ultimateLockPosition(*(*views)[1]));
}

} // namespace
} // namespace harrowmere::fixtures
