/*
 * Draws small view trees into images and compares single pixels with the expected colours. A test
 * adds boxes to a transparent root of 100 × 100 points, sets layer or view properties, renders and
 * samples places where a wrong order, clip or transform would show another colour. Rendering reads
 * the tree as it stands, so a change needs a new render, and earlier images serve as the state
 * before it. The last tests cover a reusable render target and a view without a size.
 */
#include "platform/ui/rendering/Renderer.h"

#include "platform/graphics/Image.h"
#include "platform/ui/views/Layer.h"
#include "platform/ui/views/View.h"
#include "tests/support/FreshHomeTest.h"

#include <cmath>
#include <cstdint>
#include <gtest/gtest.h>
#include <vector>

namespace platform::ui {
namespace {

using graphics::AffineTransform;
using graphics::Color;
using graphics::Image;
using graphics::Rect;
namespace colors = graphics::colors;

// Channels compared in 8-bit steps, with room for rounding.
void expectColor(const Image& image, int x, int y, const Color& expected, const char* where) {
    // The position is in pixels, not points, so at scale 2 it is twice the coordinate in the view.
    // The tolerance of 3 steps is about 0.012.
    const Color actual = image.pixelColor(x, y);
    const double tolerance = 3.0 / 255;
    EXPECT_NEAR(actual.alpha, expected.alpha, tolerance) << where;
    // A fully transparent pixel has no meaningful colour, so only its alpha is compared.
    if (expected.alpha > 0) {
        EXPECT_NEAR(actual.red, expected.red, tolerance) << where;
        EXPECT_NEAR(actual.green, expected.green, tolerance) << where;
        EXPECT_NEAR(actual.blue, expected.blue, tolerance) << where;
    }
}

class RendererTest : public testsupport::FreshHomeTest {
protected:
    // Returns a value, so it cannot use gtest's `ASSERT_TRUE`, which needs a void function. A
    // failed render is reported by the expectation, and the 1 × 1 transparent image lets the test
    // run on without dereferencing an empty optional.
    Image render(double scale = 1) {
        auto image = Renderer::render(*root, scale);
        EXPECT_TRUE(image.has_value());
        return image ? *image : *Image::fromPremultipliedPixels(1, 1, {0});
    }

    // The frame is in the parent's coordinates, and without a parent the box goes into the root.
    // Boxes added later lie above their earlier siblings.
    std::shared_ptr<View> addBox(const Rect& frame, std::optional<Color> background,
                                 const std::shared_ptr<View>& parent = nullptr) {
        auto box = std::make_shared<View>(frame);
        box->setBackgroundColor(background);
        (parent ? parent : root)->addSubview(box);
        return box;
    }

    std::shared_ptr<View> root = std::make_shared<View>(Rect{0, 0, 100, 100});
};

TEST_F(RendererTest, BackgroundsPaintInTreeOrderAtTheScale) {
    root->setBackgroundColor(colors::white);
    addBox({10, 10, 30, 30}, colors::red);
    addBox({20, 20, 30, 30}, colors::blue);
    // At scale 2 pixel 50 is point 25, which lies in both boxes (10 to 40 and 20 to 50), so the
    // later blue must win. Pixel 25 is point 12.5, in the red box alone, and pixel 110 is point
    // 55, beyond both.
    const Image image = render(2);
    EXPECT_EQ(image.pixelWidth(), 200);
    expectColor(image, 2, 2, colors::white, "root background");
    expectColor(image, 25, 25, colors::red, "first box");
    expectColor(image, 50, 50, colors::blue, "second box above the first");
    expectColor(image, 110, 110, colors::white, "outside both");
}

TEST_F(RendererTest, ViewWithoutBackgroundLeavesTheCanvasTransparent) {
    addBox({0, 0, 50, 50}, std::nullopt);
    expectColor(render(), 10, 10, colors::clear, "no colour");
}

TEST_F(RendererTest, HiddenAndFullyTransparentViewsDrawNothingOfTheirSubtree) {
    root->setBackgroundColor(colors::white);
    const auto hidden = addBox({0, 0, 50, 50}, colors::red);
    // The subview is visible in its own right; it must vanish because its parent is hidden.
    addBox({0, 0, 10, 10}, colors::green, hidden);
    hidden->setHidden(true);
    const auto transparent = addBox({50, 50, 50, 50}, colors::red);
    // The view itself is not hidden, so this covers alpha 0 as a separate reason for drawing
    // nothing.
    transparent->setAlpha(0);
    const Image image = render();
    expectColor(image, 5, 5, colors::white, "hidden view's subview");
    expectColor(image, 25, 25, colors::white, "hidden view");
    expectColor(image, 75, 75, colors::white, "alpha 0");
}

TEST_F(RendererTest, AlphaBlendsTheWholeSubtreeOnce) {
    root->setBackgroundColor(colors::white);
    const auto translucent = addBox({0, 0, 50, 50}, colors::blue);
    addBox({0, 0, 20, 20}, colors::blue, translucent);
    // Lies outside its parent's 50 × 50 bounds. It is still drawn, as the parent does not clip,
    // and takes part in the parent's alpha.
    addBox({60, 60, 20, 20}, colors::red, translucent);
    translucent->setAlpha(0.5);
    const Image image = render();
    // Blue over blue inside one half-transparent group stays a single 50 % blend over white.
    expectColor(image, 10, 10, {0.5, 0.5, 1, 1}, "overlapping subview");
    expectColor(image, 30, 30, {0.5, 0.5, 1, 1}, "group only");
    // Red at one half over white gives 0.5 + 0.5 = 1 for red and 0.5 for the other two channels.
    expectColor(image, 70, 70, {1, 0.5, 0.5, 1}, "subview outside the group's bounds");
}

TEST_F(RendererTest, CornerRadiusRoundsTheBackgroundAndClipsSubviews) {
    const auto rounded = addBox({0, 0, 60, 60}, colors::red);
    // The corner's arc has its centre at (20, 20). The middle of pixel (1, 1) is about 26 away
    // from it, more than the radius of 20, so it falls outside the rounded shape.
    rounded->layer().setCornerRadius(20);
    addBox({0, 0, 60, 10}, colors::green, rounded);
    const Image unclipped = render();
    expectColor(unclipped, 1, 1, colors::green, "subview over a corner, no clipping");
    expectColor(unclipped, 1, 58, colors::clear, "rounded background corner");
    expectColor(unclipped, 30, 30, colors::red, "middle");

    // The radius alone shapes only the background. With clipping on, the green bar loses its
    // corner too but keeps its middle.
    rounded->setClipsToBounds(true);
    const Image clipped = render();
    expectColor(clipped, 1, 1, colors::clear, "subview clipped by the corner");
    expectColor(clipped, 30, 5, colors::green, "subview inside");
}

TEST_F(RendererTest, BorderIsDrawnInsideTheBoundsAboveSubviews) {
    const auto bordered = addBox({10, 10, 40, 40}, colors::white);
    bordered->layer().setBorderWidth(4);
    bordered->layer().setBorderColor(colors::blue);
    // Covers the parent's whole bounds, so blue can show at the edges only if the border is
    // painted after the subviews.
    addBox({0, 0, 40, 40}, colors::red, bordered);
    const Image image = render();
    // The box spans 10 to 50, and a border of 4 inside it covers 10 to 14 and 46 to 50. Pixel 8
    // would turn blue if the border were drawn outwards.
    expectColor(image, 11, 30, colors::blue, "left edge");
    expectColor(image, 48, 30, colors::blue, "right edge");
    expectColor(image, 30, 30, colors::red, "inside");
    expectColor(image, 8, 30, colors::clear, "outside");
}

TEST_F(RendererTest, SubviewTransformsApplyAboutTheirCentre) {
    root->setBackgroundColor(colors::white);
    const auto parent = addBox({20, 20, 40, 40}, std::nullopt);
    const auto scaled = addBox({10, 10, 20, 20}, colors::red, parent);
    scaled->setTransform(AffineTransform::scale(2, 2));
    const Image image = render();
    // The child's centre is (40, 40) in the root; doubled it spans 20…60.
    expectColor(image, 22, 22, colors::red, "grown to the top left");
    expectColor(image, 58, 58, colors::red, "grown to the bottom right");
    expectColor(image, 62, 40, colors::white, "beyond");

    // Replaces the scaling and does not add to it. The 20-point square turned by 45 degrees
    // reaches about 14.1 from its centre, up to y = 25.9, so (40, 27) is red. Its sides stay 10
    // from the centre, and (31, 31) is about 12 away along the diagonal, so it turns white.
    scaled->setTransform(AffineTransform::rotation(M_PI / 4));
    const Image rotated = render();
    expectColor(rotated, 40, 27, colors::red, "a corner turned upwards");
    expectColor(rotated, 31, 31, colors::white, "the old corner");
}

TEST_F(RendererTest, ShadowIsCastOutsideTheView) {
    root->setBackgroundColor(colors::white);
    const auto box = addBox({20, 20, 40, 40}, colors::white);
    box->layer().setShadowOpacity(1);
    box->layer().setShadowRadius(0.5);
    // Moves the shadow down to y = 30 to 70, so it shows below the box, which ends at 60, and not
    // above it. The small radius keeps the edge sharp enough for y = 65 to be dark.
    box->layer().setShadowOffset({0, 10});
    const Image image = render();
    expectColor(image, 40, 30, colors::white, "the view itself");
    EXPECT_LT(image.pixelColor(40, 65).red, 0.2) << "shadow below";
    expectColor(image, 40, 15, colors::white, "nothing above");
}

TEST_F(RendererTest, MaskKeepsOnlyTheShapesArea) {
    const auto box = addBox({0, 0, 100, 100}, colors::red);
    auto mask = std::make_shared<ShapeLayer>(Rect{0, 0, 100, 100});
    // The mask layer covers the whole box but its path only the left half. The box must follow the
    // path and not the layer's frame.
    mask->setPath(graphics::Path::rect({0, 0, 50, 100}));
    box->layer().setMask(mask);
    const Image image = render();
    expectColor(image, 25, 50, colors::red, "inside the mask");
    expectColor(image, 75, 50, colors::clear, "outside the mask");
}

TEST_F(RendererTest, LayerContentsArePlacedByTheContentMode) {
    // A 2×1 bitmap: red on the left, blue on the right.
    const std::vector<std::uint32_t> pixels{0xFFFF0000u, 0xFF0000FFu};
    const auto bitmap = Image::fromPremultipliedPixels(2, 1, pixels);
    ASSERT_TRUE(bitmap);
    const auto box = addBox({0, 0, 100, 100}, colors::white);
    box->layer().setContents(*bitmap);
    // Fitting the 2 × 1 bitmap into 100 × 100 gives 100 × 50, from y = 25 to 75. The colours
    // therefore meet at x = 50, and y = 10 shows the box's white background.
    box->setContentMode(graphics::ContentMode::scaleAspectFit);
    const Image image = render();
    expectColor(image, 10, 50, colors::red, "left half");
    expectColor(image, 90, 50, colors::blue, "right half");
    expectColor(image, 50, 10, colors::white, "letterbox above");
}

TEST_F(RendererTest, ShapeSublayersStrokeTheirPaths) {
    root->setBackgroundColor(colors::white);
    // The path is in the layer's own coordinates, so its start at x = 0 falls on x = 10 in the
    // root, and pixel 5 stays white. The width of 4 covers y from 48 to 52.
    auto line = std::make_shared<ShapeLayer>(Rect{10, 0, 80, 100});
    graphics::Path path;
    path.moveTo({0, 50});
    path.lineTo({80, 50});
    line->setPath(path);
    line->setFillColor(std::nullopt);
    line->setStrokeColor(colors::black);
    line->setLineWidth(4);
    root->layer().addSublayer(line);
    const Image image = render();
    expectColor(image, 50, 50, colors::black, "on the line");
    expectColor(image, 5, 50, colors::white, "before the layer's frame");
    expectColor(image, 50, 40, colors::white, "off the line");
}

TEST_F(RendererTest, ATargetDrawsFramesAsScreenshotsWithoutTouchingOnesStillHeld) {
    RenderTarget target;
    const auto box = addBox({10, 10, 30, 30}, colors::red);
    const std::optional<Image> held = target.render(*root, 2);
    ASSERT_TRUE(held.has_value());
    // A frame from the target must equal, pixel for pixel, one made by the plain renderer at the
    // same scale.
    EXPECT_EQ(held->premultipliedPixels(), render(2).premultipliedPixels());

    box->setBackgroundColor(colors::blue);
    // `held` still owns the first frame, so the target has to draw this one into other memory.
    std::optional<Image> next = target.render(*root, 2);
    ASSERT_TRUE(next.has_value());
    expectColor(*held, 40, 40, colors::red, "the held frame as it was");
    expectColor(*next, 40, 40, colors::blue, "the next frame");

    // A frame let go of is drawn over, transparent again where nothing covers it.
    const auto released = reinterpret_cast<std::uintptr_t>(next->premultipliedPixels().data());
    // Lets go of the frame so that its memory can be drawn into again. The address was noted
    // beforehand as a number, which does not keep the frame alive.
    next.reset();
    box->removeFromSuperview();
    const std::optional<Image> redrawn = target.render(*root, 2);
    ASSERT_TRUE(redrawn.has_value());
    // The same address shows that the memory was reused and not allocated anew, so the check for a
    // clear pixel below also proves that the old blue was wiped.
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(redrawn->premultipliedPixels().data()), released);
    expectColor(*redrawn, 40, 40, colors::clear, "where the box was");
}

TEST_F(RendererTest, EmptyBoundsRenderNothing) {
    // A view made without a frame has empty bounds, and the renderer answers with an empty
    // optional instead of an image without pixels. Callers have to check for it.
    const auto empty = std::make_shared<View>();
    EXPECT_FALSE(Renderer::render(*empty, 2).has_value());
}

} // namespace
} // namespace platform::ui
