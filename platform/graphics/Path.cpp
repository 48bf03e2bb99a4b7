#include "platform/graphics/Path.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace platform::graphics {

Path Path::rect(const Rect& rect) {
    Path path;
    path.addRect(rect);
    return path;
}

Path Path::roundedRect(const Rect& rect, double radius, Corners corners) {
    Path path;
    path.addRoundedRect(rect, radius, corners);
    return path;
}

Path Path::ellipse(const Rect& rect) {
    Path path;
    path.addEllipse(rect);
    return path;
}

void Path::moveTo(Point point) {
    elements_.push_back(MoveTo{point});
    currentPoint_ = point;
    subpathStart_ = point;
}

void Path::lineTo(Point point) {
    if (!currentPoint_) {
        moveTo(point);
        return;
    }
    elements_.push_back(LineTo{point});
    currentPoint_ = point;
}

void Path::quadCurveTo(Point end, Point control) {
    const Point start = currentPoint_.value_or(control);
    if (!currentPoint_) {
        moveTo(start);
    }
    // The cubic with control points two thirds of the way to the quadratic's control point
    // traces the same curve.
    const Point control1{start.x + 2.0 / 3 * (control.x - start.x),
                         start.y + 2.0 / 3 * (control.y - start.y)};
    const Point control2{end.x + 2.0 / 3 * (control.x - end.x), end.y + 2.0 / 3 * (control.y - end.y)};
    curveTo(end, control1, control2);
}

void Path::curveTo(Point end, Point control1, Point control2) {
    if (!currentPoint_) {
        moveTo(control1);
    }
    elements_.push_back(CurveTo{control1, control2, end});
    currentPoint_ = end;
}

void Path::addArc(Point center, double radius, double startAngle, double endAngle, bool clockwise) {
    const Point start{center.x + radius * std::cos(startAngle), center.y + radius * std::sin(startAngle)};
    if (!currentPoint_) {
        subpathStart_ = start;
    }
    elements_.push_back(Arc{center, radius, startAngle, endAngle, clockwise});
    currentPoint_ = Point{center.x + radius * std::cos(endAngle), center.y + radius * std::sin(endAngle)};
}

void Path::addRect(const Rect& rect) {
    const Rect r = rect.standardized();
    moveTo({r.minX(), r.minY()});
    lineTo({r.maxX(), r.minY()});
    lineTo({r.maxX(), r.maxY()});
    lineTo({r.minX(), r.maxY()});
    close();
}

void Path::addRoundedRect(const Rect& rect, double radius, Corners corners) {
    const Rect r = rect.standardized();
    const double limited = std::clamp(radius, 0.0, std::min(r.width(), r.height()) / 2);
    if (limited == 0 || corners == Corners::none) {
        addRect(r);
        return;
    }
    constexpr double kQuarter = std::numbers::pi / 2;
    const auto cornerRadius = [&](Corners corner) { return contains(corners, corner) ? limited : 0.0; };
    const double topLeft = cornerRadius(Corners::topLeft);
    const double topRight = cornerRadius(Corners::topRight);
    const double bottomRight = cornerRadius(Corners::bottomRight);
    const double bottomLeft = cornerRadius(Corners::bottomLeft);

    moveTo({r.minX() + topLeft, r.minY()});
    lineTo({r.maxX() - topRight, r.minY()});
    if (topRight > 0) {
        addArc({r.maxX() - topRight, r.minY() + topRight}, topRight, -kQuarter, 0, true);
    }
    lineTo({r.maxX(), r.maxY() - bottomRight});
    if (bottomRight > 0) {
        addArc({r.maxX() - bottomRight, r.maxY() - bottomRight}, bottomRight, 0, kQuarter, true);
    }
    lineTo({r.minX() + bottomLeft, r.maxY()});
    if (bottomLeft > 0) {
        addArc({r.minX() + bottomLeft, r.maxY() - bottomLeft}, bottomLeft, kQuarter, 2 * kQuarter, true);
    }
    lineTo({r.minX(), r.minY() + topLeft});
    if (topLeft > 0) {
        addArc({r.minX() + topLeft, r.minY() + topLeft}, topLeft, 2 * kQuarter, 3 * kQuarter, true);
    }
    close();
}

void Path::addEllipse(const Rect& rect) {
    // Four cubic quarters; kappa places their control points so each is close to a true quarter.
    constexpr double kKappa = 0.5522847498307936;
    const Rect r = rect.standardized();
    const double rx = r.width() / 2;
    const double ry = r.height() / 2;
    const double cx = r.midX();
    const double cy = r.midY();
    moveTo({cx + rx, cy});
    curveTo({cx, cy + ry}, {cx + rx, cy + kKappa * ry}, {cx + kKappa * rx, cy + ry});
    curveTo({cx - rx, cy}, {cx - kKappa * rx, cy + ry}, {cx - rx, cy + kKappa * ry});
    curveTo({cx, cy - ry}, {cx - rx, cy - kKappa * ry}, {cx - kKappa * rx, cy - ry});
    curveTo({cx + rx, cy}, {cx + kKappa * rx, cy - ry}, {cx + rx, cy - kKappa * ry});
    close();
}

void Path::close() {
    if (!currentPoint_) {
        return;
    }
    elements_.push_back(Close{});
    currentPoint_ = subpathStart_;
}

} // namespace platform::graphics
