/*
 * Draws finger strokes: a command builds a path and fills or strokes it on the canvas's context,
 * and a composed command runs its parts in order, so later pieces cover earlier ones.
 * modulatedStrokeWidth works out a piece's width from the finger's speed.
 */
#include "builder/screens/VelkDrawing.h"

#include "platform/graphics/Path.h"

#include <cmath>
#include <limits>
#include <numbers>

namespace harrowmere {

void VelkCircleDrawCommand::execute(VelkCanvas& canvas) const {
    platform::graphics::Path path;
    path.addArc(center, radius, 0, 2 * std::numbers::pi, true);
    canvas.ctx().fill(path, color, platform::graphics::FillRule::nonZero);
}

void VelkLineDrawCommand::execute(VelkCanvas& canvas) const {
    platform::graphics::Path path;
    if (previousSegment) {
        path.moveTo(previousSegment->midPoint());
        // Ending at the midpoint lets a next piece that gets this segment as its previous one
        // start exactly there, so the curves join without a gap.
        path.quadCurveTo(currentSegment.midPoint(), currentSegment.a);
    } else {
        path.moveTo(currentSegment.a);
        path.lineTo(currentSegment.b);
    }
    platform::graphics::StrokeStyle style;
    style.width = width;
    style.cap = platform::graphics::LineCap::round;
    canvas.ctx().stroke(path, color, style);
}

void VelkComposedCommand::execute(VelkCanvas& canvas) const {
    for (const auto& command : commands) {
        command->execute(canvas);
    }
}

double modulatedStrokeWidth(double baseWidth, platform::graphics::Point velocity,
                            platform::graphics::Point previousVelocity, double previousWidth) {
    const double speed = std::hypot(velocity.x, velocity.y) / 600;
    const double previousSpeed = std::hypot(previousVelocity.x, previousVelocity.y);
    const double divisor = 0.6 * speed + 0.4 * previousSpeed;
    // With both speeds at 0 the infinite width falls to the upper limit: base 10 and previous
    // width 4 give 1.25 * 4 = 5.
    const double modulated = divisor == 0 ? std::numeric_limits<double>::infinity() : baseWidth / divisor;
    double limited = modulated;
    if (modulated < 0.75 * previousWidth) {
        limited = 0.75 * previousWidth;
    } else if (1.25 * previousWidth < modulated) {
        limited = 1.25 * previousWidth;
    }
    if (limited < 0.2 * baseWidth) {
        return 0.2 * baseWidth;
    }
    return limited > baseWidth ? baseWidth : limited;
}

} // namespace harrowmere
