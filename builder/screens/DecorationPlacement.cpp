/*
 * Corrects a decoration's geometry in a fixed order: transform scales, bounds, size of the frame,
 * then position. The order matters because the frame follows from the transform and bounds, and
 * the final move is measured on the frame the earlier steps leave. A canvas without area changes
 * nothing.
 */
#include "builder/screens/DecorationPlacement.h"

#include "builder/screens/CustomViewStuff.h"

#include <algorithm>
#include <cmath>

namespace harrowmere {
namespace {

using platform::graphics::AffineTransform;

// The transform with the scale of each axis multiplied so that it lies within the bounds.
AffineTransform withScalesWithin(AffineTransform transform, double smallest, double largest) {
    // The length of each axis vector is its scale whatever the rotation. Multiplying both its
    // components by one factor keeps the direction: a length of 30 gets the factor 20/30.
    const double horizontal = std::hypot(transform.a, transform.b);
    const double vertical = std::hypot(transform.c, transform.d);
    // A collapsed axis has no direction to scale back up and would divide by zero, so scale and
    // rotation are dropped and only the translation stays.
    if (horizontal == 0 || vertical == 0) {
        return AffineTransform::translation(transform.tx, transform.ty);
    }
    const double horizontalFactor = std::clamp(horizontal, smallest, largest) / horizontal;
    const double verticalFactor = std::clamp(vertical, smallest, largest) / vertical;
    transform.a *= horizontalFactor;
    transform.b *= horizontalFactor;
    transform.c *= verticalFactor;
    transform.d *= verticalFactor;
    return transform;
}

// How far a span from `low` to `high` must move so that `needed` of it lies in 0 to `length`.
double shortestMoveInside(double low, double high, double length) {
    // For a span from -90 to 10 on a length of 300, 44 points are needed and 10 are inside, so the
    // move is 34.
    const double needed = std::min({reachablePoints, high - low, length});
    if (high < needed) {
        return needed - high;
    }
    if (low > length - needed) {
        return length - needed - low;
    }
    return 0;
}

} // namespace

void keepDecorationReachable(platform::ui::View& decoration, platform::graphics::Size canvas) {
    if (canvas.width <= 0 || canvas.height <= 0) {
        return;
    }
    decoration.setTransform(withScalesWithin(decoration.transform(), CustomViewStuff::minimumScale,
                                             CustomViewStuff::maximumScale));
    auto bounds = decoration.bounds();
    bounds.size = {std::min(bounds.width(), canvas.width), std::min(bounds.height(), canvas.height)};
    decoration.setBounds(bounds);
    const auto shown = decoration.frame();
    // Bounds that fit can still show too large once turned or scaled: a 300 point square turned by
    // 45 degrees has a frame about 424 wide.
    if (shown.width() > canvas.width || shown.height() > canvas.height) {
        const double shrink = std::min(canvas.width / shown.width(), canvas.height / shown.height());
        auto transform = decoration.transform();
        transform.a *= shrink;
        transform.b *= shrink;
        transform.c *= shrink;
        transform.d *= shrink;
        decoration.setTransform(transform);
    }
    const auto placed = decoration.frame();
    const platform::graphics::Point move{shortestMoveInside(placed.minX(), placed.maxX(), canvas.width),
                                         shortestMoveInside(placed.minY(), placed.maxY(), canvas.height)};
    decoration.setCenter({decoration.center().x + move.x, decoration.center().y + move.y});
}

} // namespace harrowmere
