#pragma once

#include "platform/graphics/Geometry.h"

#include <optional>
#include <variant>
#include <vector>

namespace platform::graphics {

// Corners of a rectangle, combined with |.
enum class Corners : unsigned {
    none = 0,
    topLeft = 1,
    topRight = 2,
    bottomLeft = 4,
    bottomRight = 8,
    all = 15,
};
constexpr Corners operator|(Corners a, Corners b) {
    return static_cast<Corners>(static_cast<unsigned>(a) | static_cast<unsigned>(b));
}
constexpr bool contains(Corners set, Corners corner) {
    return (static_cast<unsigned>(set) & static_cast<unsigned>(corner)) != 0;
}

// A shape made of subpaths of lines, curves and arcs, in the coordinates of whatever it is drawn
// into. A value: drawing never changes it.
class Path {
public:
    struct MoveTo {
        Point point;
    };
    struct LineTo {
        Point point;
    };
    struct CurveTo {
        Point control1;
        Point control2;
        Point end;
    };
    // Angles in radians from the positive x axis; clockwise as seen on screen (y down).
    struct Arc {
        Point center;
        double radius;
        double startAngle;
        double endAngle;
        bool clockwise;
    };
    struct Close {};
    using Element = std::variant<MoveTo, LineTo, CurveTo, Arc, Close>;

    static Path rect(const Rect& rect);
    // The radius is limited to half the shorter side, as a view's rounded corners are.
    static Path roundedRect(const Rect& rect, double radius, Corners corners = Corners::all);
    static Path ellipse(const Rect& rect);

    void moveTo(Point point);
    // A segment without a current point starts the subpath at its end point.
    void lineTo(Point point);
    void quadCurveTo(Point end, Point control);
    void curveTo(Point end, Point control1, Point control2);
    // Joins the current point, if any, to the arc's start with a line.
    void addArc(Point center, double radius, double startAngle, double endAngle, bool clockwise);
    void addRect(const Rect& rect);
    void addRoundedRect(const Rect& rect, double radius, Corners corners = Corners::all);
    void addEllipse(const Rect& rect);
    void close();

    bool isEmpty() const { return elements_.empty(); }
    const std::vector<Element>& elements() const { return elements_; }
    std::optional<Point> currentPoint() const { return currentPoint_; }

private:
    std::vector<Element> elements_;
    std::optional<Point> currentPoint_;
    std::optional<Point> subpathStart_;
};

} // namespace platform::graphics
