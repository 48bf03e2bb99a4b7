#pragma once

#include <optional>

// Geometry in points, y growing downwards, as views lay themselves out.
namespace platform::graphics {

struct Point {
    double x = 0;
    double y = 0;

    friend bool operator==(const Point&, const Point&) = default;
    Point operator+(const Point& other) const { return {x + other.x, y + other.y}; }
    Point operator-(const Point& other) const { return {x - other.x, y - other.y}; }
};

struct Size {
    double width = 0;
    double height = 0;

    friend bool operator==(const Size&, const Size&) = default;
};

// Insets of a rectangle's four edges; positive values shrink it.
struct EdgeInsets {
    double top = 0;
    double left = 0;
    double bottom = 0;
    double right = 0;

    friend bool operator==(const EdgeInsets&, const EdgeInsets&) = default;
};

struct Rect {
    Point origin;
    Size size;

    Rect() = default;
    Rect(Point origin, Size size) : origin(origin), size(size) {}
    Rect(double x, double y, double width, double height) : origin{x, y}, size{width, height} {}

    friend bool operator==(const Rect&, const Rect&) = default;

    double width() const { return size.width; }
    double height() const { return size.height; }

    // Edges are those of the standardized rectangle, so a negative size reads the same as the
    // positive one grown from the other corner.
    double minX() const;
    double midX() const { return origin.x + size.width / 2; }
    double maxX() const;
    double minY() const;
    double midY() const { return origin.y + size.height / 2; }
    double maxY() const;
    Point center() const { return {midX(), midY()}; }

    // Same area with a non-negative size.
    Rect standardized() const;
    bool isEmpty() const { return size.width == 0 || size.height == 0; }

    // Half-open on the far edges: a point on maxX or maxY lies outside, so that tiling rectangles
    // never both contain one point.
    bool contains(Point point) const;
    bool contains(const Rect& other) const;
    // True only when the overlap has an area; touching edges do not intersect.
    bool intersects(const Rect& other) const;
    // The overlap, or nothing when the two do not intersect.
    std::optional<Rect> intersection(const Rect& other) const;
    // The smallest rectangle holding both; an empty rectangle adds nothing.
    Rect unionWith(const Rect& other) const;

    Rect insetBy(double dx, double dy) const;
    Rect inset(const EdgeInsets& insets) const;
    Rect offsetBy(double dx, double dy) const;
};

// The affine map  x' = a·x + c·y + tx,  y' = b·x + d·y + ty.
struct AffineTransform {
    double a = 1;
    double b = 0;
    double c = 0;
    double d = 1;
    double tx = 0;
    double ty = 0;

    friend bool operator==(const AffineTransform&, const AffineTransform&) = default;

    static AffineTransform identity() { return {}; }
    static AffineTransform translation(double dx, double dy) { return {1, 0, 0, 1, dx, dy}; }
    static AffineTransform scale(double sx, double sy) { return {sx, 0, 0, sy, 0, 0}; }
    // Radians; positive angles turn clockwise on screen because y grows downwards.
    static AffineTransform rotation(double angle);

    bool isIdentity() const { return *this == identity(); }

    // This transform applied first, then `then`.
    AffineTransform concat(const AffineTransform& then) const;
    // The translation, scale or rotation applied before this transform, as a view's transform
    // composes with the one it already has.
    AffineTransform translatedBy(double dx, double dy) const { return translation(dx, dy).concat(*this); }
    AffineTransform scaledBy(double sx, double sy) const { return scale(sx, sy).concat(*this); }
    AffineTransform rotatedBy(double angle) const { return rotation(angle).concat(*this); }
    // Nothing when the transform is singular (collapses the plane onto a line or a point).
    std::optional<AffineTransform> inverted() const;

    Point apply(Point point) const;
    // Sizes are distances: the translation does not move them.
    Size apply(Size size) const;
    // The bounding box of the transformed rectangle.
    Rect apply(const Rect& rect) const;
};

} // namespace platform::graphics
