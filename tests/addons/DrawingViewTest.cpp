/*
 * Checks the drawing canvas apart from any window, by setting its fields and calling its methods
 * directly. The toolbar flags choose the tool, lastPoint and the argument of addStroke give the
 * position, strokes collects the results, and renderStrokes turns them into an image with one
 * pixel for each cell. Strokes are kept in unzoomed units, so positions are divided by the zoom on
 * the way in. The last test covers the overlay view that passes touches on.
 */
#include "addons/DrawingView.h"

#include <gtest/gtest.h>

namespace harrowmere {
namespace {

using platform::graphics::Point;

// A 40 x 40 canvas over a 4 x 4 picture: cells of 10 units.
std::shared_ptr<DrawingView> canvasOfFourCells(double zoom = 1) {
    // Frame, zoomScale and rectSize have to agree. Zoom 2 gives an 80 x 80 canvas with cells of
    // 20, which is still four cells a side.
    auto canvas = std::make_shared<DrawingView>(platform::graphics::Rect{{0, 0}, {40 * zoom, 40 * zoom}});
    canvas->zoomScale = zoom;
    canvas->rectSize = {10 * zoom, 10 * zoom};
    return canvas;
}

TEST(DrawingViewTest, GridPointsGoColumnByColumnAfterTheirZoomKey) {
    const auto canvas = canvasOfFourCells();
    // A frame of 20 x 30 holds two columns of three cells, so six points follow the key. The key
    // is {0, zoom}, here {0, 1}.
    canvas->setFrame({{0, 0}, {20, 30}});
    EXPECT_EQ(canvas->gridPoints(),
              (std::vector<Point>{{0, 1}, {0, 0}, {0, 10}, {0, 20}, {10, 0}, {10, 10}, {10, 20}}));
    // A cell size of zero must yield the key alone, with no points to step through.
    canvas->rectSize = {0, 0};
    EXPECT_EQ(canvas->gridPoints(), (std::vector<Point>{{0, 1}}));
}

// A finger anywhere on a pixel paints that pixel, also near its far corner.
TEST(DrawingViewTest, PointsSnapToTheCellTheyLieInAndBeyondTheGridToItsEdgeCells) {
    const auto canvas = canvasOfFourCells();
    struct Case {
        Point touched, snapped;
    };
    // Positions round down to their cell: {6, 14} gives {0, 10}, where rounding to the nearest
    // corner would give {10, 10}. Outside the grid they are held to the edge cells, so -50 becomes
    // 0 and 80 becomes 30, the start of the fourth cell.
    for (const auto& [touched, snapped] : std::initializer_list<Case>{{{5, 5}, {0, 0}},
                                                                      {{9.9, 9.9}, {0, 0}},
                                                                      {{10, 10}, {10, 10}},
                                                                      {{6, 14}, {0, 10}},
                                                                      {{15, 25}, {10, 20}},
                                                                      {{39, 2}, {30, 0}},
                                                                      {{-50, 80}, {0, 30}}}) {
        EXPECT_EQ(canvas->nearestGridPoint(touched.x, touched.y), snapped) << touched.x << "," << touched.y;
    }
    canvas->zoomScale = 2;
    canvas->rectSize = {20, 20};
    canvas->setFrame({{0, 0}, {80, 80}});
    // Called for its effect, not its result: after the zoom change the lookup must leave a list
    // whose first entry carries the new zoom.
    canvas->nearestGridPoint(0, 0);
    EXPECT_EQ(canvas->arrayOfPoints.front(), (Point{0, 2}));
}

TEST(DrawingViewTest, StrokesFollowTheToolsAndTheTouches) {
    const auto canvas = canvasOfFourCells(2);
    // The flags are brush, eraser and snap to grid, in that order.
    canvas->toolbarDidUpdateWithBrushEnabled(true, false, true);
    canvas->lastPoint = {25, 45};
    // With snapping on, {25, 45} lies in the zoomed cell at {20, 40}, which is stored as {10, 20}
    // after division by the zoom of 2. The argument doesn't shape this cell but becomes the next
    // lastPoint.
    canvas->addStroke({70, 70});
    // Changed between the strokes to show that the first keeps its green, and that the eraser
    // records white whatever the current colour is.
    canvas->currentColor = {0, 0, 1, 1};
    canvas->toolbarDidUpdateWithBrushEnabled(false, true, false);
    // Without snapping the stroke is a line from the previous {70, 70} to {10, 10}, stored at half
    // those values.
    canvas->addStroke({10, 10});
    ASSERT_EQ(canvas->strokes.size(), 2U);
    const auto cell = std::dynamic_pointer_cast<Rect>(canvas->strokes[0]);
    ASSERT_NE(cell, nullptr);
    EXPECT_EQ(cell->rectFrame, (platform::graphics::Rect{{10, 20}, {10, 10}}));
    EXPECT_EQ(cell->color, (platform::graphics::Color{0, 1, 0, 1}));
    const auto line = std::dynamic_pointer_cast<Line>(canvas->strokes[1]);
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(line->start, (Point{35, 35}));
    EXPECT_EQ(line->end, (Point{5, 5}));
    EXPECT_TRUE(line->erases);
    EXPECT_EQ(line->color, (platform::graphics::Color{1, 1, 1, 1}));

    canvas->toolbarDidUpdateWithBrushEnabled(false, false, true);
    canvas->touchesEnded({});
    EXPECT_FALSE(canvas->canDraw);
    EXPECT_EQ(canvas->strokes.size(), 2U);
}

TEST(DrawingViewTest, RenderingPutsEachCellOnOnePixelAndMapsTheEraser) {
    const auto canvas = canvasOfFourCells();
    canvas->toolbarDidUpdateWithBrushEnabled(true, false, true);
    // {15, 5} lies in column 1 of row 0, which is pixel 1. addStroke moves lastPoint to its
    // argument, so the test sets it again before each stroke.
    canvas->lastPoint = {15, 5};
    canvas->addStroke({});
    canvas->toolbarDidUpdateWithBrushEnabled(false, true, true);
    canvas->lastPoint = {35, 35};
    canvas->addStroke({});
    canvas->lastPoint = {15, 5};
    canvas->toolbarDidUpdateWithBrushEnabled(true, false, true);
    canvas->addStroke({});
    const auto painted = canvas->renderStrokes({4, 4}, {40, 40});
    // The map shows which tool touched a pixel: black for the brush and white for the eraser,
    // whatever colour was painted.
    const auto map = canvas->renderStrokes({4, 4}, {40, 40}, true);
    ASSERT_TRUE(painted && map);
    EXPECT_EQ(painted->premultipliedPixels()[1], 0xFF00FF00);
    EXPECT_EQ(painted->premultipliedPixels()[15], 0xFFFFFFFF);
    EXPECT_EQ(painted->premultipliedPixels()[0], 0U);
    EXPECT_EQ(map->premultipliedPixels()[1], 0xFF000000);
    EXPECT_EQ(map->premultipliedPixels()[15], 0xFFFFFFFF);
}

TEST(DrawingViewTest, ACancelledTouchLeavesTheCanvasReadyForTheNextTap) {
    const auto canvas = canvasOfFourCells();
    canvas->toolbarDidUpdateWithBrushEnabled(true, false, true);
    // Stands for a drag under way. The cancel has to undo it, as the touch that ends next must
    // count as a tap and add one stroke.
    canvas->isMoving = true;
    canvas->touchesCancelled({});
    canvas->lastPoint = {5, 5};
    canvas->touchesEnded({std::make_shared<platform::ui::Touch>(canvas, Point{5, 5}, 0)});
    EXPECT_EQ(canvas->strokes.size(), 1U);
}

TEST(IgnoreTouchesViewTest, ItsBareAreaLetsTouchesThroughAndItsSubviewsTakeTheirs) {
    auto back = std::make_shared<platform::ui::View>(platform::graphics::Rect{{0, 0}, {100, 100}});
    auto overlay = std::make_shared<IgnoreTouchesView>(platform::graphics::Rect{{0, 0}, {100, 100}});
    auto button = std::make_shared<platform::ui::View>(platform::graphics::Rect{{10, 10}, {20, 20}});
    back->addSubview(overlay);
    overlay->addSubview(button);
    // {50, 50} meets only the overlay's bare area, so the view behind gets it; {15, 15} lies in
    // the button, which is found through the overlay.
    EXPECT_EQ(back->hitTest({50, 50}), back);
    EXPECT_EQ(back->hitTest({15, 15}), button);
}

} // namespace
} // namespace harrowmere
