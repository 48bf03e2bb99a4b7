#include "platform/graphics/TextLayout.h"

#include "platform/graphics/Canvas.h"

#include <chrono>
#include <gtest/gtest.h>
#include <string>
#include <tuple>

namespace platform::graphics {
namespace {

const std::string kSentence = "The quick brown fox jumps over the lazy dog";

TextStyle wrapping(int numberOfLines = 0, LineBreakMode mode = LineBreakMode::wordWrap) {
    TextStyle style;
    style.font = Font::systemFont(14);
    style.numberOfLines = numberOfLines;
    style.lineBreakMode = mode;
    return style;
}

// The horizontal extent, in points, of pixels with ink in a band of rows.
struct InkSpan {
    double left = 1e9;
    double right = -1;
    int pixels = 0;
};

InkSpan inkIn(const Image& image, double top, double bottom) {
    InkSpan span;
    for (int y = static_cast<int>(top * image.scale()); y < static_cast<int>(bottom * image.scale()); ++y) {
        for (int x = 0; x < image.pixelWidth(); ++x) {
            if (image.pixelColor(x, y).alpha > 0.3) {
                span.left = std::min(span.left, x / image.scale());
                span.right = std::max(span.right, (x + 1) / image.scale());
                ++span.pixels;
            }
        }
    }
    return span;
}

Image drawn(const TextLayout& layout, Size canvasSize, Point origin, double scale = 2) {
    auto canvas = Canvas::create(canvasSize, scale);
    EXPECT_TRUE(canvas.has_value());
    layout.draw(*canvas, origin, colors::black);
    return canvas->makeImage();
}

TEST(FontTest, NamesFacesAndFallsBackToTheSystemFamily) {
    const Font bold = Font::named("Helvetica-Bold", 12);
    EXPECT_EQ(bold.familyName(), "Helvetica");
    EXPECT_TRUE(bold.isBold());
    EXPECT_FALSE(bold.isItalic());
    EXPECT_TRUE(Font::named("Georgia-BoldOblique", 9).isItalic());
    EXPECT_EQ(Font::named("Open-Sans", 9).familyName(), "Open-Sans")
        << "an unknown suffix is part of the family";
    EXPECT_EQ(Font::named("Arial", 9).withSize(20).pointSize(), 20);

    const TextStyle missing{.font = Font::named("NoSuchFamilyAnywhere", 14)};
    const TextStyle system{.font = Font::systemFont(14)};
    EXPECT_DOUBLE_EQ(TextLayout(kSentence, missing).size().width, TextLayout(kSentence, system).size().width);

    const TextStyle boldStyle{.font = Font::boldSystemFont(14)};
    EXPECT_GT(TextLayout(kSentence, boldStyle).size().width, TextLayout(kSentence, system).size().width);

    const Font font = Font::systemFont(20);
    EXPECT_GT(font.ascender(), 10);
    EXPECT_GT(font.descender(), 2);
    EXPECT_GE(font.lineHeight(), font.ascender() + font.descender() - 0.01);
    EXPECT_NEAR(TextLayout("Hg", TextStyle{.font = font}).size().height, font.lineHeight(), 0.5);
}

TEST(FontTest, IntermediateWeightsTakeTheNearerFaceAndArialItsMetricCompatibleStandIn) {
    for (const auto& [name, family, bold] :
         {std::tuple{"AvenirNext-Medium", "AvenirNext", false}, std::tuple{"Avenir-Heavy", "Avenir", true},
          std::tuple{"AvenirNext-DemiBold", "AvenirNext", true}}) {
        const Font font = Font::named(name, 12);
        EXPECT_EQ(font.familyName(), family) << name;
        EXPECT_EQ(font.isBold(), bold) << name;
    }
    // Liberation Sans has Arial's advance widths, which are narrower than DejaVu Sans'.
    const double arial = TextLayout(kSentence, TextStyle{.font = Font::named("Arial", 14)}).size().width;
    const double system = TextLayout(kSentence, TextStyle{.font = Font::systemFont(14)}).size().width;
    EXPECT_LT(arial, system * 0.95);
}

TEST(TextLayoutTest, MeasuringGrowsWithTheTextAndTheFont) {
    const TextStyle style = wrapping(1);
    double previous = 0;
    for (const char* text : {"a", "ab", "abc def", "abc def ghi jkl"}) {
        const double width = TextLayout(text, style).size().width;
        EXPECT_GT(width, previous) << text;
        previous = width;
    }
    TextStyle large = style;
    large.font = Font::systemFont(28);
    EXPECT_NEAR(TextLayout(kSentence, large).size().width, 2 * TextLayout(kSentence, style).size().width, 1);

    const TextLayout empty("", style, 100);
    EXPECT_EQ(empty.size(), (Size{0, 0}));
    EXPECT_EQ(empty.lineCount(), 0);
}

TEST(TextLayoutTest, WrapsIntoMoreLinesInANarrowerWidth) {
    const TextStyle style = wrapping();
    const TextLayout wide(kSentence, style, 400);
    const TextLayout medium(kSentence, style, 150);
    const TextLayout narrow(kSentence, style, 60);
    EXPECT_EQ(wide.lineCount(), 1);
    EXPECT_GT(medium.lineCount(), wide.lineCount());
    EXPECT_GT(narrow.lineCount(), medium.lineCount());
    EXPECT_LE(narrow.size().width, 60);
    EXPECT_GT(narrow.size().height, medium.size().height);
    EXPECT_FALSE(narrow.isTruncated());

    const TextLayout charWrapped("abcdefghijklmnopqrstuvwxyz", wrapping(0, LineBreakMode::charWrap), 50);
    EXPECT_GT(charWrapped.lineCount(), 1) << "char wrap breaks inside a word";

    const TextLayout paragraphs("one\ntwo\nthree", style, 400);
    EXPECT_EQ(paragraphs.lineCount(), 3);
}

TEST(TextLayoutTest, NumberOfLinesCapsTheLinesAndTruncates) {
    struct Case {
        LineBreakMode mode;
        int numberOfLines;
    };
    for (const Case test : {Case{LineBreakMode::wordWrap, 2}, Case{LineBreakMode::truncateTail, 2},
                            Case{LineBreakMode::truncateTail, 1}, Case{LineBreakMode::truncateHead, 1},
                            Case{LineBreakMode::truncateMiddle, 1}, Case{LineBreakMode::clip, 1}}) {
        SCOPED_TRACE(static_cast<int>(test.mode));
        const TextLayout layout(kSentence, wrapping(test.numberOfLines, test.mode), 80);
        EXPECT_EQ(layout.lineCount(), test.numberOfLines);
        EXPECT_TRUE(layout.isTruncated());
        EXPECT_LE(layout.size().width, 80);
    }
    const TextLayout twoParagraphs("first\nsecond\nthird", wrapping(2, LineBreakMode::truncateTail), 300);
    EXPECT_EQ(twoParagraphs.lineCount(), 2) << "the limit counts lines of all paragraphs";
    EXPECT_TRUE(twoParagraphs.isTruncated());
}

// Only what the lines can show of a huge text is set, however it is truncated.
TEST(TextLayoutTest, AHugeTextCostsWhatItsLinesShow) {
    std::string huge;
    while (huge.size() < 50'000'000) {
        huge += kSentence + " \xC3\xA9 ";
    }
    const auto started = std::chrono::steady_clock::now();
    for (const auto mode : {LineBreakMode::wordWrap, LineBreakMode::truncateTail, LineBreakMode::truncateHead,
                            LineBreakMode::truncateMiddle, LineBreakMode::clip}) {
        for (const int lines : {1, 3}) {
            SCOPED_TRACE(std::to_string(static_cast<int>(mode)) + " " + std::to_string(lines));
            const TextLayout layout(huge, wrapping(lines, mode), 375);
            EXPECT_EQ(layout.lineCount(), lines);
            EXPECT_TRUE(layout.isTruncated());
            EXPECT_LE(layout.size().width, 375);
        }
    }
    TextStyle shrinking = wrapping(1, LineBreakMode::truncateTail);
    shrinking.adjustsFontSizeToFitWidth = true;
    shrinking.minimumScaleFactor = 0.5;
    EXPECT_EQ(TextLayout(huge, shrinking, 375).fontScale(), 0.5);
    // About 0.2 s in a release build; laying out the whole text costs many times that. The margin is for
    // the sanitizer build on a busy machine.
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(4));
}

TEST(TextLayoutTest, ShrinksToFitDownToTheMinimumScale) {
    TextStyle style = wrapping(1, LineBreakMode::truncateTail);
    const double natural = TextLayout(kSentence, style).size().width;
    style.adjustsFontSizeToFitWidth = true;
    style.minimumScaleFactor = 0.5;

    const TextLayout shrunk(kSentence, style, natural * 0.7);
    EXPECT_LT(shrunk.fontScale(), 0.75);
    EXPECT_GT(shrunk.fontScale(), 0.6);
    EXPECT_FALSE(shrunk.isTruncated());
    EXPECT_LE(shrunk.size().width, natural * 0.7);

    const TextLayout floored(kSentence, style, natural * 0.3);
    EXPECT_DOUBLE_EQ(floored.fontScale(), 0.5);
    EXPECT_TRUE(floored.isTruncated());

    EXPECT_DOUBLE_EQ(TextLayout(kSentence, style, natural + 1).fontScale(), 1)
        << "fitting text keeps its size";
    style.minimumScaleFactor = 0;
    EXPECT_DOUBLE_EQ(TextLayout(kSentence, style, natural * 0.7).fontScale(), 1) << "0 never shrinks";
}

TEST(TextLayoutTest, AWordLongerThanALineBreaksBetweenCharacters) {
    const std::string word = "Supercalifragilisticexpialidocious";
    for (const auto mode : {LineBreakMode::wordWrap, LineBreakMode::truncateTail}) {
        SCOPED_TRACE(static_cast<int>(mode));
        const TextLayout layout(word + " and more", wrapping(0, mode), 80);
        EXPECT_GT(layout.lineCount(), 2);
        EXPECT_FALSE(layout.isTruncated());
        const Image image = drawn(layout, {200, 200}, {0, 0});
        EXPECT_LE(inkIn(image, 0, 200).right, 80.5) << "no ink past the width";
    }
    EXPECT_EQ(TextLayout("short words only", wrapping(0), 200).lineCount(), 1);
}

TEST(TextLayoutTest, ATextLimitedInHeightShrinksToFitItThenTruncates) {
    TextStyle style = wrapping(0, LineBreakMode::truncateTail);
    style.maximumHeight = 3 * style.font.lineHeight();
    const std::string twice = kSentence + " " + kSentence;
    const TextLayout unshrunk(twice, style, 120);
    EXPECT_EQ(unshrunk.lineCount(), 3) << "lines past the height are left out";
    EXPECT_TRUE(unshrunk.isTruncated());

    style.adjustsFontSizeToFitWidth = true;
    style.minimumScaleFactor = 0.5;
    const TextLayout shrunk(twice, style, 120);
    EXPECT_LT(shrunk.fontScale(), 1);
    EXPECT_GT(shrunk.fontScale(), 0.5);
    EXPECT_FALSE(shrunk.isTruncated());
    EXPECT_LE(shrunk.size().height, *style.maximumHeight * 1.05);

    const TextLayout floored(twice + " " + twice + " " + twice, style, 120);
    EXPECT_DOUBLE_EQ(floored.fontScale(), 0.5);
    EXPECT_TRUE(floored.isTruncated());
    EXPECT_LE(floored.size().height, *style.maximumHeight * 1.05);
}

TEST(TextLayoutTest, DrawsInkInsideItsBoxWithTheAlignment) {
    struct Case {
        TextAlignment alignment;
        double expectedMiddle;
    };
    for (const Case test :
         {Case{TextAlignment::left, 0}, Case{TextAlignment::center, 100}, Case{TextAlignment::right, 200}}) {
        SCOPED_TRACE(static_cast<int>(test.alignment));
        TextStyle style = wrapping(1);
        style.alignment = test.alignment;
        const TextLayout layout("Hello", style, 200);
        const Image image = drawn(layout, {240, 40}, {20, 10});
        const InkSpan line = inkIn(image, 10, 10 + layout.size().height);
        ASSERT_GT(line.pixels, 20);
        EXPECT_GE(line.left, 20);
        EXPECT_LE(line.right, 220);
        const double inkWidth = line.right - line.left;
        const double expectedLeft =
            20 + test.expectedMiddle - (test.expectedMiddle / 200) * layout.size().width;
        EXPECT_NEAR(line.left, expectedLeft, 3);
        EXPECT_LE(inkWidth, layout.size().width + 1);
        EXPECT_EQ(inkIn(image, 0, 10).pixels + inkIn(image, 10 + layout.size().height + 1, 40).pixels, 0)
            << "no ink above or below the lines";
    }
}

TEST(TextLayoutTest, JustifiedLinesReachTheWidthExceptTheLast) {
    TextStyle style = wrapping();
    style.alignment = TextAlignment::justified;
    const TextLayout justified(kSentence, style, 150);
    style.alignment = TextAlignment::left;
    const TextLayout ragged(kSentence, style, 150);
    ASSERT_GE(justified.lineCount(), 2);
    const double lineHeight = justified.size().height / justified.lineCount();
    const InkSpan justifiedFirst = inkIn(drawn(justified, {160, 100}, {0, 0}), 0, lineHeight);
    const InkSpan raggedFirst = inkIn(drawn(ragged, {160, 100}, {0, 0}), 0, lineHeight);
    EXPECT_GT(justifiedFirst.right, 147);
    EXPECT_LT(raggedFirst.right, justifiedFirst.right - 1);
}

TEST(TextLayoutTest, TruncatedTextStaysWithinItsWidthWhenDrawn) {
    const TextLayout layout(kSentence, wrapping(1, LineBreakMode::clip), 80);
    const Image image = drawn(layout, {200, 30}, {10, 5});
    const InkSpan line = inkIn(image, 0, 30);
    EXPECT_GT(line.pixels, 0);
    EXPECT_LE(line.right, 90);
}

TEST(TextLayoutTest, SurvivesTextThatIsNotUtf8) {
    const TextLayout layout(std::string("ab\xff\xfe"
                                        "cd"),
                            wrapping(), 100);
    EXPECT_EQ(layout.lineCount(), 1);
    EXPECT_GT(layout.size().width, 0);
}

} // namespace
} // namespace platform::graphics
