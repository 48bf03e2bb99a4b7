/*
 * Measures and draws a label 120 points wide to check wrapping, shrinking and alignment. Sizes are
 * compared with multiples of the font's line height, with a small tolerance for rounding.
 * Alignment is judged from the pixels, by drawing into a canvas and finding the outermost columns
 * with ink.
 */
#include "platform/ui/views/Label.h"

#include "platform/graphics/Canvas.h"
#include "tests/support/FreshHomeTest.h"

#include <gtest/gtest.h>

namespace platform::ui {
namespace {

using graphics::Rect;

// The columns of the drawing that hold any ink.
std::pair<int, int> inkColumns(const Label& label) {
    auto canvas = graphics::Canvas::create(label.bounds().size);
    label.draw(*canvas);
    const graphics::Image image = canvas->makeImage();
    // Start values beyond either end, so the first inked pixel replaces both. A blank drawing
    // returns them unchanged, and a last column of -1 means no ink.
    int first = image.pixelWidth();
    int last = -1;
    for (int y = 0; y < image.pixelHeight(); ++y) {
        for (int x = 0; x < image.pixelWidth(); ++x) {
            // The threshold leaves out the faint edge pixels of smoothed glyphs.
            if (image.pixelColor(x, y).alpha > 0.3) {
                first = std::min(first, x);
                last = std::max(last, x);
            }
        }
    }
    return {first, last};
}

class LabelTest : public testsupport::FreshHomeTest {
protected:
    std::shared_ptr<Label> label = std::make_shared<Label>(Rect{0, 0, 120, 60});
    const std::string sentence = "The quick brown fox jumps over the lazy dog";
};

TEST_F(LabelTest, SizeThatFitsWrapsWithinTheWidthAndTheLineLimit) {
    label->setText(sentence);
    const double lineHeight = label->font().lineHeight();
    // The proposed height of 0 sets no limit; only the width matters here.
    const auto oneLine = label->sizeThatFits({120, 0});
    EXPECT_GT(oneLine.width, 120) << "a one-line label asks for its whole text";
    EXPECT_NEAR(oneLine.height, lineHeight, 2);

    label->setNumberOfLines(0);
    const auto wrapped = label->sizeThatFits({120, 0});
    EXPECT_LE(wrapped.width, 120);
    EXPECT_GE(wrapped.height, 3 * lineHeight - 2);

    label->setNumberOfLines(2);
    EXPECT_NEAR(label->sizeThatFits({120, 0}).height, 2 * lineHeight, 2);
    EXPECT_EQ(std::make_shared<Label>()->sizeThatFits({100, 0}), (graphics::Size{0, 0}))
        << "no text, no size";
}

TEST_F(LabelTest, ShrinksToFitItsWidthButNoFurtherThanTheMinimumScale) {
    label->setText(sentence);
    EXPECT_EQ(label->fittedFont(), label->font()) << "only a label that adjusts shrinks";

    label->setAdjustsFontSizeToFitWidth(true);
    label->setMinimumScaleFactor(0.2);
    const double fitted = label->fittedFont().pointSize();
    EXPECT_LT(fitted, Label::defaultFontSize);
    EXPECT_GE(fitted, Label::defaultFontSize * 0.2);

    label->setMinimumScaleFactor(0.8);
    // The sentence is still too wide at 0.8 of the default size, so the minimum scale decides the
    // result, not the width.
    EXPECT_NEAR(label->fittedFont().pointSize(), Label::defaultFontSize * 0.8, 0.5);

    label->setText("Hi");
    EXPECT_EQ(label->fittedFont().pointSize(), Label::defaultFontSize) << "text that fits keeps its size";
}

TEST_F(LabelTest, AlignmentPlacesTheInkAndNoTextDrawsNothing) {
    label->setText("Hi");
    const auto [leftStart, leftEnd] = inkColumns(*label);
    EXPECT_LT(leftStart, 5);
    EXPECT_LT(leftEnd, 60);

    label->setTextAlignment(TextAlignment::right);
    const auto [rightStart, rightEnd] = inkColumns(*label);
    EXPECT_GT(rightStart, 60);
    // Right-aligned ink must end within about 10 points of the 120-point edge.
    EXPECT_GT(rightEnd, 110);

    label->setText("");
    EXPECT_EQ(inkColumns(*label).second, -1);
    EXPECT_FALSE(label->isUserInteractionEnabled()) << "labels let touches through to what is under them";
}

} // namespace
} // namespace platform::ui
