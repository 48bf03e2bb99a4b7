/*
 * Covers the drawing sheet from stroke widths to its archive. The width function is checked with
 * plain numbers; the sheet is then given command lists and its buffer is read pixel by pixel. The
 * buffer appears with the first execute call and goes with reset, so a test must draw before it
 * reads a colour. An archived sheet gets its picture back later than its frame, which is why the
 * archive test drains the queues first.
 */
#include "builder/screens/UltimateHomeScreenDrawingView.h"
#include "builder/screens/VelkDrawing.h"
#include "platform/core/BackgroundQueue.h"
#include "platform/core/KeyedArchiver.h"
#include "platform/core/KeyedUnarchiver.h"
#include "platform/core/RunLoop.h"
#include "tests/support/FreshHomeTest.h"

#include <gtest/gtest.h>

namespace harrowmere {
namespace {

using platform::graphics::Color;
using platform::graphics::Point;
namespace colors = platform::graphics::colors;

TEST(DrawingTest, StrokeWidthsFollowTheFingersSpeedWithinTheirLimits) {
    struct Case {
        double base;
        Point velocity;
        Point previousVelocity;
        double previousWidth;
        double expected;
    };
    // The expected widths show the limits. From 4 the width grows to 5, which is 1.25 times the
    // previous one; from 13 it falls to 9.75, which is 0.75 times. At speed 6000 the result is
    // 2.6, a fifth of the base 13, although three quarters of 3 would be 2.25.
    for (const Case& each : {
             Case{13, {0, 0}, {0, 0}, 13, 13},
             Case{13, {600, 0}, {0, 0}, 4, 5},
             Case{13, {300, 400}, {300, 400}, 13, 9.75},
             Case{13, {6000, 0}, {6000, 0}, 3, 2.6},
         }) {
        EXPECT_NEAR(modulatedStrokeWidth(each.base, each.velocity, each.previousVelocity, each.previousWidth),
                    each.expected, 1e-9)
            << each.velocity.x << "," << each.velocity.y << " after " << each.previousWidth;
    }
}

class DrawingSheetTest : public testsupport::FreshHomeTest {
protected:
    std::shared_ptr<UltimateHomeScreenDrawingView> sheet() {
        auto view = std::make_shared<UltimateHomeScreenDrawingView>();
        view->setFrame({0, 0, 200, 200});
        return view;
    }
    // Reads through the optional buffer, so the sheet must have one.
    static Color at(const UltimateHomeScreenDrawingView& view, int x, int y) {
        return view.buffer()->pixelColor(x, y);
    }
};

TEST_F(DrawingSheetTest, DotsLinesAndStrokesLandOnTheSheetsPicture) {
    const auto view = sheet();
    EXPECT_FALSE(view->isUserInteractionEnabled()) << "touches go through until a panel draws";
    // With radius 6.5 the disc ends at x = 106.5, so the pixel at 105 is red and the one at 108
    // stays clear.
    view->execute({std::make_shared<VelkCircleDrawCommand>(Point{100, 100}, 6.5, colors::red)});
    view->execute({std::make_shared<VelkLineDrawCommand>(VelkSegment{{10, 20}, {150, 20}, 0}, std::nullopt, 4,
                                                         colors::blue)});
    auto stroke = std::make_shared<VelkComposedCommand>();
    auto inner = std::make_shared<VelkComposedCommand>();
    // The second piece curves from the first piece's midpoint to its own, through (60, 160).
    inner->commands.push_back(std::make_shared<VelkLineDrawCommand>(
        VelkSegment{{60, 160}, {100, 160}, 0}, VelkSegment{{20, 160}, {60, 160}, 0}, 6, colors::green));
    stroke->commands.push_back(inner);
    // The stroke holds another composed command, so execution has to go down the nesting, and an
    // empty composed command must do no harm.
    view->execute({stroke, std::make_shared<VelkComposedCommand>()});

    ASSERT_TRUE(view->buffer());
    EXPECT_EQ(view->buffer()->pixelWidth(), 200) << "one pixel a point";
    EXPECT_EQ(at(*view, 100, 100), colors::red);
    EXPECT_EQ(at(*view, 105, 100), colors::red);
    EXPECT_EQ(at(*view, 108, 100).alpha, 0) << "a disc of diameter 13";
    EXPECT_EQ(at(*view, 80, 20), colors::blue);
    EXPECT_GT(at(*view, 10, 20).alpha, 0.5) << "round caps reach the end points";
    EXPECT_EQ(at(*view, 60, 160), colors::green);
    EXPECT_EQ(at(*view, 30, 160).alpha, 0) << "the curve starts at the previous midpoint";
    EXPECT_EQ(at(*view, 90, 160).alpha, 0) << "and ends at its own";
    EXPECT_EQ(at(*view, 150, 150).alpha, 0) << "transparent where nothing was drawn";

    view->reset();
    EXPECT_FALSE(view->buffer());
    // Even an empty command list creates a new buffer, and it holds nothing of the red disc drawn
    // before the reset.
    view->execute({});
    EXPECT_EQ(at(*view, 100, 100).alpha, 0);
}

TEST_F(DrawingSheetTest, TheArchivedSheetComesBackWithItsPictureAndTakesNoTouches) {
    platform::KeyedClasses classes;
    classes.allow<UltimateHomeScreenDrawingView>("UltimateHomeScreenDrawingView");
    for (const bool drawn : {true, false}) {
        const auto view = sheet();
        // Switched on in the original, so that the copy's false comes from restoring and not from
        // the archive's contents.
        view->setUserInteractionEnabled(true);
        if (drawn) {
            view->execute({std::make_shared<VelkCircleDrawCommand>(Point{50, 50}, 10, colors::red)});
        }
        const auto restored = platform::KeyedUnarchiver::unarchivedObject(
            platform::KeyedArchiver::archivedData(*view), classes);
        ASSERT_TRUE(restored);
        const auto copy = std::dynamic_pointer_cast<UltimateHomeScreenDrawingView>(*restored);
        EXPECT_EQ(copy->frame(), view->frame());
        EXPECT_FALSE(copy->isUserInteractionEnabled());
        // The background work comes first and the main loop second, so that whatever the first
        // posts to the second has run before the buffer is read.
        platform::BackgroundQueue::global().waitUntilIdle();
        platform::RunLoop::main().runPending();
        ASSERT_EQ(copy->buffer().has_value(), drawn);
        if (drawn) {
            EXPECT_EQ(at(*copy, 50, 50), colors::red);
        }
    }
}

} // namespace
} // namespace harrowmere
