/*
 * Turns touches into strokes and paints them, on screen or into a bitmap. The toolbar call sets
 * the tools and with them canDraw, which gates both touches and screen drawing. Touch points
 * arrive zoomed, and addStroke divides them by the zoom before storing, so one stroke list serves
 * any zoom. The list keeps painting order, and later strokes cover earlier ones.
 */
#include "addons/DrawingView.h"

#include "platform/graphics/Path.h"
#include "platform/ui/events/Touch.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <span>

namespace harrowmere {
namespace {

const platform::graphics::Color eraserWhite{1, 1, 1, 1};

// In the eraser map a brush stroke over an erased spot turns it black again, because strokes are
// painted in order. Outside the map, a stroke without a colour is painted clear.
void drawStrokes(platform::graphics::Canvas& canvas, const std::vector<std::shared_ptr<Stroke>>& strokes,
                 bool eraserMap) {
    for (const auto& stroke : strokes) {
        const auto color = eraserMap ? (stroke->erases ? eraserWhite : platform::graphics::colors::black)
                                     : stroke->color.value_or(platform::graphics::colors::clear);
        stroke->draw(canvas, color);
    }
}

// The greatest grid coordinate not past the wanted one; before the grid, its first.
double cellStartAlong(std::span<const platform::graphics::Point> grid,
                      double platform::graphics::Point::*axis, double wanted) {
    // The grid must not be empty. With coordinates 0, 16 and 32, a wanted 20 gives 16 and a wanted
    // -3 gives 0; the order of the points does not matter.
    double first = grid.front().*axis;
    std::optional<double> start;
    for (const auto& point : grid) {
        const double coordinate = point.*axis;
        first = std::min(first, coordinate);
        if (coordinate <= wanted && (!start || coordinate > *start)) {
            start = coordinate;
        }
    }
    return start.value_or(first);
}

} // namespace

void Rect::draw(platform::graphics::Canvas& canvas, const platform::graphics::Color& color) const {
    canvas.fillRect(rectFrame, color);
}

void Line::draw(platform::graphics::Canvas& canvas, const platform::graphics::Color& color) const {
    platform::graphics::Path path;
    path.moveTo(start);
    path.lineTo(end);
    // The width is in unzoomed units, so at zoom 2 the line looks 20 wide. Round caps close the
    // joints between the segments of a drag.
    canvas.stroke(path, color, {.width = DrawingView::lineWidth, .cap = platform::graphics::LineCap::round});
}

// With both tools off the strokes stay in the list but are not shown.
void DrawingView::draw(platform::graphics::Canvas& canvas) const {
    if (!canDraw) {
        return;
    }
    canvas.save();
    canvas.scaleBy(zoomScale, zoomScale);
    drawStrokes(canvas, strokes, false);
    canvas.restore();
}

std::optional<platform::graphics::Image> DrawingView::renderStrokes(platform::graphics::Size size,
                                                                    platform::graphics::Size strokeSpace,
                                                                    bool eraserMap) const {
    auto canvas = platform::graphics::Canvas::create(size, 1, false);
    // An empty stroke space would mean dividing by zero below.
    if (!canvas || strokeSpace.width <= 0 || strokeSpace.height <= 0) {
        return std::nullopt;
    }
    // The editor's zoom plays no part here. A 320 by 320 space drawn into 16 by 16 pixels scales
    // by 0.05, so a cell of 20 units fills one pixel.
    canvas->scaleBy(size.width / strokeSpace.width, size.height / strokeSpace.height);
    drawStrokes(*canvas, strokes, eraserMap);
    return std::move(*canvas).takeImage();
}

std::vector<platform::graphics::Point> DrawingView::gridPoints() const {
    // The first entry is no corner: its y holds the zoom the grid was built for, which
    // nearestGridPoint compares to know when to build it again.
    std::vector<platform::graphics::Point> points{{0, zoomScale}};
    const double cellWidth = rectSize.width / zoomScale;
    const double cellHeight = rectSize.height / zoomScale;
    // Written as a negation so that NaN is caught as well as zero and negative sizes; the list
    // then holds the first entry alone.
    if (!(cellWidth > 0) || !(cellHeight > 0)) {
        return points;
    }
    // A part cell at the edge is dropped: a width of 330 with cells of 20 gives 16 columns.
    const auto columns = static_cast<long>(std::trunc(frame().size.width / cellWidth));
    const auto rows = static_cast<long>(std::trunc(frame().size.height / cellHeight));
    for (long column = 0; column < columns; ++column) {
        for (long row = 0; row < rows; ++row) {
            points.push_back(
                {cellWidth * static_cast<double>(column), cellHeight * static_cast<double>(row)});
        }
    }
    return points;
}

// Axis by axis, the corner of the cell the point lies in, so that a finger anywhere on a pixel
// paints that pixel (the nearest corner would be a neighbour's for most of the pixel).
platform::graphics::Point DrawingView::nearestGridPoint(double x, double y) {
    if (arrayOfPoints.empty() || arrayOfPoints.front().y != zoomScale) {
        arrayOfPoints = gridPoints();
    }
    if (arrayOfPoints.size() < 2) {
        return {0, 0};
    }
    // Skips the zoom entry, whose y would otherwise pass for a row of the grid.
    const std::span grid(std::next(arrayOfPoints.begin()), arrayOfPoints.end());
    return {cellStartAlong(grid, &platform::graphics::Point::x, x),
            cellStartAlong(grid, &platform::graphics::Point::y, y)};
}

// A snapped stroke fills the cell under lastPoint, while a line runs from lastPoint to `point`. At
// zoom 2 with a rectSize of 40 by 40, a lastPoint of {50, 30} becomes {25, 15} and fills the 20 by
// 20 cell at {20, 0}.
void DrawingView::addStroke(platform::graphics::Point point) {
    const double zoom = zoomScale;
    std::shared_ptr<Stroke> stroke;
    if (snapToGrid) {
        const auto cell = nearestGridPoint(lastPoint.x / zoom, lastPoint.y / zoom);
        auto rect = std::make_shared<Rect>();
        rect->rectFrame = {cell, {rectSize.width / zoom, rectSize.height / zoom}};
        stroke = rect;
    } else {
        auto line = std::make_shared<Line>();
        line->start = {lastPoint.x / zoom, lastPoint.y / zoom};
        line->end = {point.x / zoom, point.y / zoom};
        stroke = line;
    }
    // Kept apart from the colour, since a white brush stroke looks the same as the eraser.
    stroke->erases = eraserOn;
    stroke->color = eraserOn ? eraserWhite : currentColor;
    strokes.push_back(std::move(stroke));
    // Makes the next segment start where this one ended.
    lastPoint = point;
}

void DrawingView::touchesBegan(const platform::ui::TouchSet& touches) {
    if (canDraw && !touches.empty()) {
        lastPoint = touches.front()->locationIn(this);
    }
}

void DrawingView::touchesMoved(const platform::ui::TouchSet& touches) {
    if (canDraw && !touches.empty()) {
        isMoving = true;
        addStroke(touches.front()->locationIn(this));
    }
}

void DrawingView::touchesEnded(const platform::ui::TouchSet& touches) {
    if (canDraw && !touches.empty()) {
        // A touch that never moved has added nothing yet, so a tap gets its one stroke here.
        if (!isMoving) {
            addStroke(lastPoint);
        }
        isMoving = false;
    }
}

// Strokes already added by the touch stay.
void DrawingView::touchesCancelled(const platform::ui::TouchSet& /*touches*/) {
    isMoving = false;
}

void DrawingView::toolbarDidUpdateWithBrushEnabled(bool brush, bool eraser, bool snap) {
    brushOn = brush;
    eraserOn = eraser;
    snapToGrid = snap;
    canDraw = brush || eraser;
}

std::shared_ptr<platform::ui::View> IgnoreTouchesView::hitTest(platform::graphics::Point point) {
    auto found = View::hitTest(point);
    // Answering null for itself lets the search go on to the views behind, while a subview that
    // was hit is returned as found.
    return found.get() == this ? nullptr : found;
}

} // namespace harrowmere
