#include "platform/ui/views/internal/SystemGlyph.h"

#include "platform/graphics/Canvas.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace platform::ui {

using graphics::Canvas;
using graphics::Color;
using graphics::Path;
using graphics::Point;
using graphics::Rect;

namespace {

constexpr double pi = std::numbers::pi;

// Glyphs are drawn on a 22-point square, as the platform's bar icons are.
constexpr double glyphSide = 22;

graphics::StrokeStyle line(double width = 1.8) {
    graphics::StrokeStyle style;
    style.width = width;
    style.cap = graphics::LineCap::round;
    style.join = graphics::LineJoin::round;
    return style;
}

Path polyline(std::initializer_list<Point> points) {
    Path path;
    for (const Point& point : points) {
        path.lineTo(point);
    }
    return path;
}

void drawArrowHead(Canvas& canvas, Point tip, double angle, const Color& color) {
    // Two strokes 6 points long either side of the reversed direction.
    const double spread = pi / 5;
    const double length = 6;
    const Point left{tip.x - length * std::cos(angle - spread), tip.y - length * std::sin(angle - spread)};
    const Point right{tip.x - length * std::cos(angle + spread), tip.y - length * std::sin(angle + spread)};
    canvas.stroke(polyline({left, tip, right}), color, line());
}

// Each draws in a 22 × 22 box whose top left corner is the origin.
void drawGlyph(Canvas& canvas, SystemItem item, const Color& color) {
    switch (item) {
    case SystemItem::Add:
        canvas.stroke(polyline({{11, 2}, {11, 20}}), color, line(2));
        canvas.stroke(polyline({{2, 11}, {20, 11}}), color, line(2));
        return;
    case SystemItem::Refresh: {
        Path arc;
        arc.addArc({11, 12}, 8, -pi / 3, 1.5 * pi, true);
        canvas.stroke(arc, color, line());
        drawArrowHead(canvas, {11 + 8 * std::cos(-pi / 3), 12 + 8 * std::sin(-pi / 3)}, -pi / 3 + pi / 2,
                      color);
        return;
    }
    case SystemItem::Action:
        canvas.stroke(polyline({{7, 8}, {3, 8}, {3, 21}, {19, 21}, {19, 8}, {15, 8}}), color, line());
        canvas.stroke(polyline({{11, 1}, {11, 14}}), color, line());
        drawArrowHead(canvas, {11, 1}, -pi / 2, color);
        return;
    case SystemItem::Compose:
        canvas.stroke(polyline({{12, 4}, {2, 4}, {2, 20}, {18, 20}, {18, 10}}), color, line());
        canvas.stroke(polyline({{9, 13}, {20, 2}}), color, line(2));
        return;
    case SystemItem::Reply:
        canvas.stroke(polyline({{9, 4}, {2, 11}, {9, 18}}), color, line());
        canvas.stroke(polyline({{2, 11}, {14, 11}, {20, 17}}), color, line());
        return;
    case SystemItem::Search:
        canvas.stroke(Path::ellipse({2, 2, 13, 13}), color, line());
        canvas.stroke(polyline({{13, 13}, {20, 20}}), color, line(2.2));
        return;
    case SystemItem::Stop:
        canvas.stroke(polyline({{4, 4}, {18, 18}}), color, line(2));
        canvas.stroke(polyline({{18, 4}, {4, 18}}), color, line(2));
        return;
    case SystemItem::Trash:
        canvas.stroke(polyline({{2, 5}, {20, 5}}), color, line());
        canvas.stroke(polyline({{8, 5}, {8, 2}, {14, 2}, {14, 5}}), color, line());
        canvas.stroke(polyline({{4, 5}, {5, 21}, {17, 21}, {18, 5}}), color, line());
        return;
    case SystemItem::Camera:
        canvas.stroke(Path::roundedRect({1, 6, 20, 14}, 3), color, line());
        canvas.stroke(Path::ellipse({7, 9, 8, 8}), color, line());
        canvas.stroke(polyline({{7, 6}, {9, 3}, {13, 3}, {15, 6}}), color, line());
        return;
    case SystemItem::Play:
        canvas.fill(polyline({{5, 3}, {19, 11}, {5, 19}}), color);
        return;
    case SystemItem::Pause:
        canvas.fillRect({5, 3, 4, 16}, color);
        canvas.fillRect({13, 3, 4, 16}, color);
        return;
    case SystemItem::Rewind:
        canvas.fill(polyline({{11, 4}, {1, 11}, {11, 18}}), color);
        canvas.fill(polyline({{21, 4}, {11, 11}, {21, 18}}), color);
        return;
    case SystemItem::FastForward:
        canvas.fill(polyline({{1, 4}, {11, 11}, {1, 18}}), color);
        canvas.fill(polyline({{11, 4}, {21, 11}, {11, 18}}), color);
        return;
    case SystemItem::Organize:
        canvas.stroke(polyline({{1, 5}, {8, 5}, {10, 8}, {21, 8}, {21, 19}, {1, 19}, {1, 5}}), color, line());
        return;
    case SystemItem::Bookmarks:
        canvas.stroke(polyline({{4, 2}, {18, 2}, {18, 20}, {11, 15}, {4, 20}, {4, 2}}), color, line());
        return;
    default:
        return;
    }
}

} // namespace

bool hasSystemGlyph(SystemItem item) {
    switch (item) {
    case SystemItem::Add:
    case SystemItem::Refresh:
    case SystemItem::Action:
    case SystemItem::Compose:
    case SystemItem::Reply:
    case SystemItem::Search:
    case SystemItem::Stop:
    case SystemItem::Trash:
    case SystemItem::Camera:
    case SystemItem::Play:
    case SystemItem::Pause:
    case SystemItem::Rewind:
    case SystemItem::FastForward:
    case SystemItem::Organize:
    case SystemItem::Bookmarks:
        return true;
    default:
        return false;
    }
}

void drawSystemGlyph(Canvas& canvas, SystemItem item, const Rect& rect, const Color& color) {
    const double side = std::min({glyphSide, rect.width(), rect.height()});
    if (side <= 0) {
        return;
    }
    canvas.save();
    canvas.translate(rect.midX() - side / 2, rect.midY() - side / 2);
    canvas.scaleBy(side / glyphSide, side / glyphSide);
    drawGlyph(canvas, item, color);
    canvas.restore();
}

void drawBackChevron(Canvas& canvas, const Rect& rect, const Color& color) {
    const double height = std::min(rect.height(), 21.0);
    const double top = rect.midY() - height / 2;
    const double width = height * 0.55;
    canvas.stroke(polyline({{rect.minX() + width, top},
                            {rect.minX(), top + height / 2},
                            {rect.minX() + width, top + height}}),
                  color, line(3));
}

} // namespace platform::ui
