/*
 * Draws small scenes on bitmap canvases and checks the result by sampling single pixels at points
 * given in canvas units. A scene goes through makeCanvas, some drawing calls, and then either
 * makeImage, which leaves the canvas usable, or takeImage, which is called on a moved canvas and
 * ends its use. Sample points mostly sit clear of shape edges, so that antialiasing does not blur
 * the expected colours.
 */
#include "platform/graphics/Canvas.h"

#include "ImageTestSupport.h"

#include <cstdint>
#include <gtest/gtest.h>
#include <numbers>

namespace platform::graphics {
namespace {

using fixtures::colorNear;
using fixtures::rgba8;

// The colour of the pixel under a point of the canvas.
Color at(const Image& image, double x, double y) {
    // The cast truncates, so at scale 2 the point (20, 0.2) reads pixel (40, 0) and 39.5 reads
    // pixel 79, the last one of a 40-unit side.
    return image.pixelColor(static_cast<int>(x * image.scale()), static_cast<int>(y * image.scale()));
}

Canvas makeCanvas(Size size, double scale = 2, bool opaque = false) {
    auto canvas = Canvas::create(size, scale, opaque);
    EXPECT_TRUE(canvas.has_value());
    return std::move(*canvas);
}

TEST(CanvasTest, RefusesEmptyAndOversizedBitmaps) {
    EXPECT_FALSE(Canvas::create({0, 10}).has_value());
    EXPECT_FALSE(Canvas::create({10, -1}).has_value());
    EXPECT_FALSE(Canvas::create({10, 10}, 0).has_value());
    EXPECT_FALSE(Canvas::create({100000, 100000}).has_value());
    EXPECT_FALSE(Canvas::create({9000, 9000}).has_value());

    // Pixel dimensions are units times scale, 375 × 2 = 750 and 667 × 2 = 1334, while size() still
    // answers in units.
    const Image image = makeCanvas({375, 667}, 2).makeImage();
    EXPECT_EQ(image.pixelWidth(), 750);
    EXPECT_EQ(image.pixelHeight(), 1334);
    EXPECT_EQ(image.size(), (Size{375, 667}));
}

TEST(CanvasTest, OpaqueCanvasesStartBlackAndOthersTransparent) {
    EXPECT_TRUE(colorNear(at(makeCanvas({4, 4}, 1, true).makeImage(), 1, 1), colors::black));
    EXPECT_TRUE(colorNear(at(makeCanvas({4, 4}, 1, false).makeImage(), 1, 1), colors::clear));

    Canvas opaque = makeCanvas({4, 4}, 1, true);
    // Half-transparent white over opaque black gives 0.5 × 255 = 127.5 in each channel, which
    // rounds to 128.
    opaque.fillRect({0, 0, 4, 4}, colors::white.withAlpha(0.5));
    const Image copy = opaque.makeImage();
    EXPECT_TRUE(colorNear(at(copy, 1, 1), rgba8(128, 128, 128)));
    // The copy has to be made first, because taking the image consumes the canvas.
    EXPECT_EQ(std::move(opaque).takeImage().premultipliedPixels(), copy.premultipliedPixels());
}

TEST(CanvasTest, ACanvasOverAFinishedPictureReusesItsPixelsOnlyWhenNothingElseHoldsThem) {
    // Buffer identity is compared as an integer, which can be kept after the picture that owned
    // the pixels has been moved away.
    const auto address = [](const Image& image) {
        return reinterpret_cast<std::uintptr_t>(image.premultipliedPixels().data());
    };
    Canvas first = makeCanvas({4, 4}, 1);
    first.fillRect({0, 0, 4, 4}, colors::red);
    Image picture = std::move(first).takeImage();
    const auto pixels = address(picture);

    // The temporary copy shares its pixels with picture, so the new canvas has to get a buffer of
    // its own.
    auto beside = Canvas::create({4, 4}, 1, false, Image(picture));
    ASSERT_TRUE(beside.has_value());
    const Image besideImage = std::move(*beside).takeImage();
    EXPECT_NE(address(besideImage), pixels);
    EXPECT_TRUE(colorNear(at(besideImage, 1, 1), colors::clear));
    EXPECT_TRUE(colorNear(at(picture, 1, 1), colors::red)) << "a picture still held is never drawn over";

    // Moving hands over the last hold on the pixels, so the buffer is reused. Its old red content
    // must still be replaced by the black an opaque canvas starts with.
    auto over = Canvas::create({4, 4}, 1, true, std::move(picture));
    ASSERT_TRUE(over.has_value());
    const Image overImage = std::move(*over).takeImage();
    EXPECT_EQ(address(overImage), pixels);
    EXPECT_TRUE(colorNear(at(overImage, 1, 1), colors::black)) << "starts as a new opaque canvas";

    // A picture of another size does not dictate the canvas size, and supplying one does not make
    // an empty size acceptable.
    auto larger = Canvas::create({8, 8}, 1, false, Image(overImage));
    ASSERT_TRUE(larger.has_value());
    EXPECT_EQ(std::move(*larger).takeImage().pixelWidth(), 8);
    EXPECT_FALSE(Canvas::create({0, 8}, 1, false, Image(overImage)).has_value());
}

TEST(CanvasTest, RoundedRectLeavesItsCornersTransparent) {
    Canvas canvas = makeCanvas({40, 40});
    canvas.fill(Path::roundedRect({0, 0, 40, 40}, 10), colors::red);
    const Image image = canvas.makeImage();
    EXPECT_TRUE(colorNear(at(image, 20, 20), colors::red));
    EXPECT_TRUE(colorNear(at(image, 20, 0.2), colors::red)) << "the straight edge reaches the top";
    // The corner arc is centred on (10, 10) with radius 10. This point is about 13.4 away and so
    // outside, while (4, 4) below is about 8.5 away and inside.
    EXPECT_TRUE(colorNear(at(image, 0.5, 0.5), colors::clear));
    EXPECT_TRUE(colorNear(at(image, 39.5, 39.5), colors::clear));
    EXPECT_TRUE(colorNear(at(image, 4, 4), colors::red)) << "inside the corner's arc";

    Canvas oneCorner = makeCanvas({40, 40});
    // A radius of 100 on a 40-unit side becomes 20, centred on (20, 20). The point (39, 1) is
    // about 26.9 from there and is cut off; the corners not named stay square.
    oneCorner.fill(Path::roundedRect({0, 0, 40, 40}, 100, Corners::topRight), colors::blue);
    const Image cut = oneCorner.makeImage();
    EXPECT_TRUE(colorNear(at(cut, 39, 1), colors::clear)) << "the radius is limited to half a side";
    EXPECT_TRUE(colorNear(at(cut, 0.5, 0.5), colors::blue));
    EXPECT_TRUE(colorNear(at(cut, 39.5, 39.5), colors::blue));
}

TEST(CanvasTest, ShapesOfCurvesArcsAndEllipses) {
    Canvas canvas = makeCanvas({40, 40});
    Path quarter;
    quarter.moveTo({20, 20});
    // Starting at the centre and closing back to it turns the arc into a pie slice. With y
    // pointing down, angles from 0 to π/2 cover the lower right, so (27, 27), about 9.9 from the
    // centre, is filled.
    quarter.addArc({20, 20}, 15, 0, std::numbers::pi / 2, true);
    quarter.close();
    canvas.fill(quarter, colors::green);
    Path bulge;
    bulge.moveTo({0, 10});
    // Halfway along, the curve is at y = 0.25 × 10 + 0.5 × (−10) + 0.25 × 10 = 0, so (10, 3) lies
    // inside. At x = 2 it has only risen to y = 6.4, which leaves (2, 3) outside.
    bulge.quadCurveTo({20, 10}, {10, -10});
    bulge.close();
    canvas.fill(bulge, colors::blue);
    const Image image = canvas.makeImage();
    EXPECT_TRUE(colorNear(at(image, 27, 27), colors::green)) << "clockwise from 0 sweeps the lower right";
    EXPECT_TRUE(colorNear(at(image, 27, 13), colors::clear));
    EXPECT_TRUE(colorNear(at(image, 10, 3), colors::blue)) << "the curve bulges up towards its control";
    EXPECT_TRUE(colorNear(at(image, 2, 3), colors::clear)) << "above the curve near its start";

    Canvas round = makeCanvas({40, 20});
    round.fill(Path::ellipse({0, 0, 40, 20}), colors::red);
    const Image ellipse = round.makeImage();
    EXPECT_TRUE(colorNear(at(ellipse, 20, 10), colors::red));
    EXPECT_TRUE(colorNear(at(ellipse, 1, 10), colors::red));
    // For this point the ellipse equation gives 0.81 + 0.64 = 1.45, more than 1, so it is outside
    // although within the bounding box.
    EXPECT_TRUE(colorNear(at(ellipse, 2, 2), colors::clear));
}

TEST(CanvasTest, TransformsMoveWhatIsDrawn) {
    Canvas canvas = makeCanvas({40, 40});
    canvas.save();
    canvas.translate(10, 5);
    // The later transform acts on points first: (5, 5) is scaled to (10, 10) and then moved to
    // (20, 15). Swapping the two calls would double the translation as well.
    canvas.scaleBy(2, 2);
    canvas.fillRect({0, 0, 5, 5}, colors::red); // lands on (10, 5)–(20, 15)
    EXPECT_TRUE(canvas.transform().apply(Point{5, 5}) == (Point{20, 15}));
    canvas.restore();
    canvas.save();
    canvas.concat(AffineTransform::translation(30, 30));
    // A quarter turn maps (x, y) to (−y, x), so the corner (8, 4) goes to (−4, 8) and, after the
    // translation, to (26, 38).
    canvas.rotate(std::numbers::pi / 2);
    canvas.fillRect({0, 0, 8, 4}, colors::blue); // turned to (26, 30)–(30, 38)
    canvas.restore();
    EXPECT_TRUE(canvas.transform().isIdentity());

    const Image image = canvas.makeImage();
    EXPECT_TRUE(colorNear(at(image, 12, 7), colors::red));
    EXPECT_TRUE(colorNear(at(image, 21, 7), colors::clear));
    EXPECT_TRUE(colorNear(at(image, 28, 35), colors::blue));
    // This point would be blue if the rotation were lost, since the unturned rectangle covers (30,
    // 30)–(38, 34).
    EXPECT_TRUE(colorNear(at(image, 33, 32), colors::clear));
}

TEST(CanvasTest, ClipsUntilRestoreAndReportsTheirBounds) {
    Canvas canvas = makeCanvas({40, 40});
    canvas.save();
    canvas.clip(Path::ellipse({0, 0, 20, 20}));
    // The bounds are the box around the clip, not its shape; the fill that follows shows that the
    // circle itself still limits drawing.
    EXPECT_EQ(canvas.clipBounds(), Rect(0, 0, 20, 20));
    canvas.fillRect({0, 0, 40, 40}, colors::red);
    canvas.restore();
    EXPECT_EQ(canvas.clipBounds(), Rect(0, 0, 40, 40));
    canvas.save();
    canvas.clip(Rect{0, 0, 5, 5});
    // Clips within one saved state intersect, so a second clip can only shrink the area; restore
    // is what widens it again.
    canvas.clip(Rect{10, 10, 5, 5});
    EXPECT_FALSE(canvas.clipBounds().has_value()) << "disjoint clips leave nothing";
    canvas.restore();
    canvas.restore(); // unmatched: ignored
    canvas.fillRect({30, 30, 10, 10}, colors::blue);

    const Image image = canvas.makeImage();
    EXPECT_TRUE(colorNear(at(image, 10, 10), colors::red));
    EXPECT_TRUE(colorNear(at(image, 1, 1), colors::clear)) << "outside the round clip";
    EXPECT_TRUE(colorNear(at(image, 25, 10), colors::clear));
    EXPECT_TRUE(colorNear(at(image, 35, 35), colors::blue));
}

TEST(CanvasTest, StrokesHonourWidthCapsAndDashes) {
    struct Case {
        LineCap cap;
        bool paintsBeyondTheEnd;
    };
    for (const Case test :
         {Case{LineCap::butt, false}, Case{LineCap::round, true}, Case{LineCap::square, true}}) {
        Canvas canvas = makeCanvas({40, 20});
        Path line;
        line.moveTo({10, 10});
        line.lineTo({30, 10});
        canvas.stroke(line, colors::black, StrokeStyle{.width = 6, .cap = test.cap});
        const Image image = canvas.makeImage();
        // A width of 6 centred on y = 10 covers 7 to 13, so 12 is painted and 14 is not.
        EXPECT_TRUE(colorNear(at(image, 20, 12), colors::black));
        EXPECT_TRUE(colorNear(at(image, 20, 14), colors::clear)) << "half the width each side";
        // The line ends at x = 30, and round or square caps add half the width, reaching 33 on the
        // axis. A butt cap stops at 30.
        EXPECT_EQ(at(image, 31.5, 10).alpha > 0.9, test.paintsBeyondTheEnd);
    }

    Canvas dashed = makeCanvas({40, 20});
    Path line;
    line.moveTo({0, 10});
    line.lineTo({40, 10});
    // Five units on and five off: 0–5 is painted, 5–10 is a gap and 10–15 is painted again, which
    // the samples at 2, 7 and 12 hit.
    dashed.stroke(line, colors::black, StrokeStyle{.width = 4, .dashes = {5, 5}});
    const Image image = dashed.makeImage();
    EXPECT_TRUE(colorNear(at(image, 2, 10), colors::black));
    EXPECT_TRUE(colorNear(at(image, 7, 10), colors::clear));
    EXPECT_TRUE(colorNear(at(image, 12, 10), colors::black));
}

TEST(CanvasTest, AlphaMultipliesIntoDrawingAndIsSaved) {
    Canvas canvas = makeCanvas({20, 10});
    canvas.save();
    canvas.setAlpha(0.5);
    canvas.fillRect({0, 0, 10, 10}, colors::white);
    // Restoring brings back the alpha of 1 along with the rest of the saved state, so the second
    // rectangle is fully opaque.
    canvas.restore();
    canvas.fillRect({10, 0, 10, 10}, colors::white);
    const Image image = canvas.makeImage();
    EXPECT_TRUE(colorNear(at(image, 5, 5), colors::white.withAlpha(0.5)));
    EXPECT_TRUE(colorNear(at(image, 15, 5), colors::white));
    EXPECT_DOUBLE_EQ(canvas.alpha(), 1);
}

Image quadrants() {
    // Red, green / blue, clear.
    return *Image::fromPremultipliedPixels(2, 2,
                                           {premultipliedPixel(255, 0, 0, 255),
                                            premultipliedPixel(0, 255, 0, 255),
                                            premultipliedPixel(0, 0, 255, 255), 0});
}

TEST(CanvasTest, DrawsImagesStretchedAndAsMasks) {
    Canvas canvas = makeCanvas({40, 20});
    // Without interpolation each source pixel becomes a flat 10 by 10 block, so samples close to
    // the block edges still show pure colours.
    canvas.drawImage(quadrants(), {0, 0, 20, 20}, Interpolation::none);
    // A mask uses the image's coverage and ignores its colours: the three opaque pixels all paint
    // white, and the transparent one paints nothing.
    canvas.drawImageMask(quadrants(), {20, 0, 20, 20}, colors::white, Interpolation::none);
    const Image image = canvas.makeImage();
    EXPECT_TRUE(colorNear(at(image, 1, 1), colors::red));
    EXPECT_TRUE(colorNear(at(image, 19, 1), colors::green));
    EXPECT_TRUE(colorNear(at(image, 9, 19), colors::blue));
    EXPECT_TRUE(colorNear(at(image, 15, 15), colors::clear));
    EXPECT_TRUE(colorNear(at(image, 25, 5), colors::white)) << "the mask paints every covered pixel";
    EXPECT_TRUE(colorNear(at(image, 35, 5), colors::white));
    EXPECT_TRUE(colorNear(at(image, 35, 15), colors::clear));

    Canvas smooth = makeCanvas({20, 20}, 1);
    smooth.drawImage(quadrants(), {0, 0, 20, 20});
    // x = 10 is the seam between the red and green columns, where the default interpolation has to
    // mix both.
    const Color middle = at(smooth.makeImage(), 10, 5);
    EXPECT_GT(middle.red, 0.1);
    EXPECT_GT(middle.green, 0.1) << "smooth interpolation blends neighbouring pixels";
}

TEST(CanvasTest, ImagesScaledOntoWholePixelsLookAsIfDrawnDirectlyEveryTime) {
    const auto drawn = [](const Image& image, double shift) {
        Canvas canvas = makeCanvas({30, 30}, 2);
        // A shift far below what cairo's fixed-point coordinates resolve draws the same pixels
        // without landing on whole pixels, so it takes the direct path.
        canvas.translate(shift, 0);
        canvas.drawImage(image, {3, 4, 17, 11});
        canvas.drawImageMask(image, {3, 16, 13, 13}, colors::purple);
        return std::move(canvas).takeImage();
    };
    const Image four = quadrants();
    const Image direct = drawn(four, 1e-12);
    EXPECT_EQ(drawn(four, 0).premultipliedPixels(), direct.premultipliedPixels());
    // Repeating the draw holds any scaled result kept from the first one to the same pixels.
    EXPECT_EQ(drawn(four, 0).premultipliedPixels(), direct.premultipliedPixels()) << "drawn again";

    // Same pixel dimensions and same target as the four-colour image, so a scaled result matched
    // by size alone would show red here instead of blue.
    const Image blue = *Image::fromPremultipliedPixels(2, 2, std::vector<std::uint32_t>(4, 0xFF0000FFu));
    EXPECT_TRUE(colorNear(at(drawn(blue, 0), 10, 8), colors::blue))
        << "an image of the same size shows its own";
}

TEST(CanvasTest, LayerAlphaAppliesToTheComposedGroup) {
    Canvas canvas = makeCanvas({30, 10});
    canvas.beginLayer(0.5);
    canvas.fillRect({0, 0, 20, 10}, colors::red);
    // Inside the layer both fills are opaque, so blue hides red from 10 to 20 before the 0.5
    // applies once to the whole. Fading each fill separately would leave the overlap at alpha 0.75
    // with red showing through.
    canvas.fillRect({10, 0, 20, 10}, colors::blue);
    canvas.endLayer();
    canvas.endLayer(); // none open: ignored
    const Image image = canvas.makeImage();
    EXPECT_TRUE(colorNear(at(image, 5, 5), colors::red.withAlpha(0.5)));
    EXPECT_TRUE(colorNear(at(image, 15, 5), colors::blue.withAlpha(0.5))) << "overlap is not doubled";
}

TEST(CanvasTest, LayersCastShadowsOffsetAndBlurred) {
    for (const bool bounded : {false, true}) {
        SCOPED_TRACE(bounded ? "bounded layer" : "whole canvas layer");
        Canvas canvas = makeCanvas({60, 60});
        canvas.fillRect({0, 0, 60, 60}, colors::white);
        const std::optional<Rect> bounds = bounded ? std::optional<Rect>(Rect{10, 10, 20, 20}) : std::nullopt;
        // The bounds enclose only the shape, while its shadow covers (20, 20)–(40, 40). The black
        // expected at (35, 35) therefore shows that bounds do not cut the shadow off.
        canvas.beginLayer(1, Shadow{colors::black, {10, 10}, 0}, bounds);
        canvas.fillRect({10, 10, 20, 20}, colors::red);
        canvas.endLayer();
        const std::optional<Rect> dotBounds =
            bounded ? std::optional<Rect>(Rect{40, 5, 10, 10}) : std::nullopt;
        canvas.beginLayer(1, Shadow{colors::black, {0, 0}, 4}, dotBounds);
        canvas.fill(Path::ellipse({40, 5, 10, 10}), colors::blue);
        canvas.endLayer();

        const Image image = canvas.makeImage();
        EXPECT_TRUE(colorNear(at(image, 20, 20), colors::red));
        EXPECT_TRUE(colorNear(at(image, 35, 35), colors::black)) << "the shadow falls at the offset";
        EXPECT_TRUE(colorNear(at(image, 45, 35), colors::white));
        EXPECT_TRUE(colorNear(at(image, 45, 10), colors::blue));
        // The dot ends at y = 15, so this sample is 2 units below it, within reach of the blur. On
        // white, a red channel between 0.2 and 0.95 means a partial shadow, neither absent nor
        // solid.
        const Color halo = at(image, 45, 17);
        EXPECT_LT(halo.red, 0.95) << "the blurred shadow spreads beyond the shape";
        EXPECT_GT(halo.red, 0.2);
    }
}

} // namespace
} // namespace platform::graphics
