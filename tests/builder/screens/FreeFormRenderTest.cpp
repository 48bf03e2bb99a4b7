// Both key sets from fixture configurations, built and drawn at phone and tablet sizes.
#include "builder/elements/ElementViews.h"
#include "builder/elements/UltimateImageView.h"
#include "platform/web/WebView.h"
#include "tests/builder/support/BuilderFixture.h"

#include <gtest/gtest.h>

namespace harrowmere::fixtures {
namespace {

// One element of each kind, as the second key set writes it.
constexpr std::string_view modernElements = R"([
  {"itemType":"label","name":"title","text":"Harbour","left":"10","top":"10","width":"300","height":"40",
   "backgroundColor":"#FFEEDD","fontColor":"#FF0000","fontSize":"20"},
  {"itemType":"image","name":"still","image":"$SERVER/rgba-4x3.png","left":"10","top":"60","width":"100","height":"75"},
  {"itemType":"image","name":"wave","image":"$SERVER/animated-5-frames.gif","left":"120","top":"60","width":"100","height":"75"},
  {"itemType":"button","name":"go","text":"Go","backgroundColor":"#0000FF","fontColor":"#FFFFFF",
   "left":"10","top":"150","width":"140","height":"40"},
  {"itemType":"textField","name":"nick","textPlaceholder":"Your name","left":"10","top":"200","width":"300","height":"40"},
  {"itemType":"webView","dataURL":"$SERVER/missing.html","left":"10","top":"250","width":"300","height":"100"},
  {"itemType":"customScreen","frame":"{{10, 360}, {100, 100}}","loadScreenWithItemId":"opened",
   "left":"0","top":"0","width":"1","height":"1"}])";

// The same elements in the first key set; `suffix` is "Ipad" on tablets.
std::string legacyElements(const std::string& s) {
    // The suffix goes at the end of a key's name, before its closing quote: with "Ipad"
    // `elementLeft` becomes `elementLeftIpad`, with "" it stays as it is. `itemType` takes no
    // suffix, nor does the label's `name`, while the first image's `name` does. The elements have
    // to keep the order of the second key set, since checkScreen reads both lists by the same
    // indexes.
    return legacyElementsText(
        R"([
  {"itemType":"label","name":"title","elementText)" +
        s + R"(":"Harbour","elementLeft)" + s + R"(":"10",
   "elementTop)" +
        s + R"(":"10","elementWidth)" + s + R"(":"300","elementHeight)" + s + R"(":"40",
   "elementBackgroundColor)" +
        s + R"(":"#FFEEDD","elementFontColor)" + s + R"(":"#FF0000","elementFontSize)" + s + R"(":"20"},
  {"itemType":"image","name)" +
        s + R"(":"still","elementImage)" + s + R"(":"$SERVER/rgba-4x3.png","elementLeft)" + s + R"(":"10",
   "elementTop)" +
        s + R"(":"60","elementWidth)" + s + R"(":"100","elementHeight)" + s + R"(":"75"},
  {"itemType":"image","elementImage)" +
        s + R"(":"$SERVER/animated-5-frames.gif","elementLeft)" + s + R"(":"120",
   "elementTop)" +
        s + R"(":"60","elementWidth)" + s + R"(":"100","elementHeight)" + s + R"(":"75"},
  {"itemType":"button","elementText)" +
        s + R"(":"Go","elementBackgroundColor)" + s + R"(":"#0000FF",
   "elementFontColor)" +
        s + R"(":"#FFFFFF","elementLeft)" + s + R"(":"10","elementTop)" + s + R"(":"150",
   "elementWidth)" +
        s + R"(":"140","elementHeight)" + s + R"(":"40"},
  {"itemType":"textField","elementTextPlaceholder)" +
        s + R"(":"Your name","elementLeft)" + s + R"(":"10",
   "elementTop)" +
        s + R"(":"200","elementWidth)" + s + R"(":"300","elementHeight)" + s + R"(":"40"},
  {"itemType":"webView","dataURL)" +
        s + R"(":"$SERVER/missing.html","elementLeft)" + s + R"(":"10",
   "elementTop)" +
        s + R"(":"250","elementWidth)" + s + R"(":"300","elementHeight)" + s + R"(":"100"},
  {"itemType":"customScreen","loadScreenWithItemId)" +
        s + R"(":"opened","elementLeft)" + s + R"(":"10",
   "elementTop)" +
        s + R"(":"360","elementWidth)" + s + R"(":"100","elementHeight)" + s + R"(":"100"}])");
}

// Each channel may be off by less than 0.03, about 7 steps of 255, which leaves room for rounding
// while drawing. Alpha is not compared, so the fourth value of the expected colour has no effect.
bool near(const platform::graphics::Color& seen, const platform::graphics::Color& expected) {
    return std::abs(seen.red - expected.red) < 0.03 && std::abs(seen.green - expected.green) < 0.03 &&
           std::abs(seen.blue - expected.blue) < 0.03;
}

// Builds the screen, waits for its pictures and checks what each element shows.
void checkScreen(BuilderFixture& fixture, const std::shared_ptr<VelkUltimateScreenCreator>& screen,
                 const std::string& picture) {
    // A fatal check returns from this function only, so after a failure on one screen
    // showBothKeySets still goes on to the other.
    ASSERT_NE(screen, nullptr);
    const auto& elements = screen->elements();
    // The elements come in the order of the configuration, and the placeholder counts although it
    // is in no view. The fixed indexes below rest on both.
    ASSERT_EQ(elements.size(), 7u);
    auto label = std::dynamic_pointer_cast<UltimateLabel>(elements[0]);
    auto still = std::dynamic_pointer_cast<UltimateImageView>(elements[1]);
    auto gif = std::dynamic_pointer_cast<UltimateImageView>(elements[2]);
    ASSERT_TRUE(label && still && gif);
    EXPECT_NE(std::dynamic_pointer_cast<UltimateButton>(elements[3]), nullptr);
    auto field = std::dynamic_pointer_cast<UltimateTextField>(elements[4]);
    ASSERT_NE(field, nullptr);
    EXPECT_EQ(field->placeholder(), "Your name");
    // The web view has to exist whatever becomes of its page, `missing.html`.
    EXPECT_NE(std::dynamic_pointer_cast<platform::web::WebView>(elements[5]), nullptr);
    auto placeholder = std::dynamic_pointer_cast<UltimateView>(elements[6]);
    ASSERT_NE(placeholder, nullptr);
    EXPECT_EQ(placeholder->screenToLoad, "opened");
    EXPECT_EQ(placeholder->superview(), nullptr) << "a placeholder waits for its embedded screen";
    // The placeholder claims room in the scrolled area without being a subview, so the content
    // must reach its lower edge, which the first key set writes as 360 + 100 = 460.
    EXPECT_GE(screen->scrollView()->contentSize().height, placeholder->frame().maxY());

    EXPECT_EQ(label->text(), "Harbour");
    EXPECT_EQ(label->font().pointSize(), 20);
    EXPECT_TRUE(near(label->textColor(), {1, 0, 0, 1}));
    // The pictures may arrive after the screen is built. The indicator check and the rendering
    // below need both of them, so neither can move above this wait.
    ASSERT_TRUE(fixture.waitFor([&] { return still->image() && gif->gifFrameCount() > 0; }));
    EXPECT_EQ(screen->activityIndicatorView()->superview(), nullptr) << "every picture is in";

    const auto image = fixture.render(picture);
    // The colour is looked up in the picture of the whole screen, so a point of the label has to
    // be converted first. Two points in from the corner lies on the background, away from the
    // letters.
    const auto labelCorner = label->convertPointTo({2, 2}, nullptr);
    // `#FFEEDD` on the 0 to 1 scale: 1, 238/255 = 0.933 and 221/255 = 0.867.
    EXPECT_TRUE(near(image.pixelColor(static_cast<int>(labelCorner.x), static_cast<int>(labelCorner.y)),
                     {1, 0xEE / 255.0, 0xDD / 255.0, 1}));
    const auto button = elements[3]->convertPointTo({2, 2}, nullptr);
    EXPECT_TRUE(near(image.pixelColor(static_cast<int>(button.x), static_cast<int>(button.y)), {0, 0, 1, 1}));
}

void showBothKeySets(BuilderFixture& fixture, const std::string& suffix, const std::string& name) {
    // The two tablet keys differ in where "ipad" stands: at the end for the list, at the start for
    // the text. The elements of the second key set are the same on both devices, so for them this
    // outer key is all that changes.
    const std::string listKey = suffix.empty() ? "elements" : "elementsipad";
    const std::string textKey = suffix.empty() ? "elements" : "ipadelements";
    // "modern" holds its elements as a JSON array, "legacy" as a quoted string that contains one.
    // "opened" is configured as well because the `customScreen` element of both names it.
    fixture.setScreens(R"([{"itemId":"modern","itemType":"VelkUltimateHomeScreen",")" + listKey + R"(":)" +
                       std::string(modernElements) + R"(},
        {"itemId":"legacy","itemType":"Velk_ultimatScreenCreator",")" +
                       textKey + R"(":")" + legacyElements(suffix) + R"("},
        {"itemId":"opened","itemType":"OpenedScreen"}])");
    // One screen is checked completely before the next is shown, since checkScreen renders what is
    // on display.
    const auto modern = fixture.showScreen("modern");
    checkScreen(fixture, modern, name + "-second-key-set.png");
    const auto legacy = fixture.showScreen("legacy");
    checkScreen(fixture, legacy, name + "-first-key-set.png");
}

TEST_F(BuilderFixture, bothKeySetsRenderOnAPhone) {
    showBothKeySets(*this, "", "phone");
}

TEST_F(TabletBuilderFixture, bothKeySetsRenderOnATabletFromTheirTabletKeys) {
    // The suffix has to match the fixture's device: it picks the outer keys and is written into
    // the element keys of the first key set.
    showBothKeySets(*this, "Ipad", "tablet");
}

} // namespace
} // namespace harrowmere::fixtures
