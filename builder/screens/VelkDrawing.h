#pragma once

#include "platform/graphics/Canvas.h"
#include "platform/graphics/Color.h"
#include "platform/graphics/Geometry.h"

#include <memory>
#include <optional>
#include <vector>

namespace harrowmere {

class VelkCanvas;

// One step of a finger drawing, drawn into a canvas's context.
class VelkDrawCommand {
public:
    virtual ~VelkDrawCommand() = default;
    virtual void execute(VelkCanvas& canvas) const = 0;
};

// Where commands draw. ctx exists only while the canvas runs commands.
class VelkCanvas {
public:
    virtual platform::graphics::Canvas& ctx() = 0;
    // Forgets everything drawn so far.
    virtual void reset() = 0;

protected:
    ~VelkCanvas() = default;
};

// Runs commands in order and keeps what they drew.
class VelkDrawCommandReceiver {
public:
    virtual void execute(const std::vector<std::shared_ptr<const VelkDrawCommand>>& commands) = 0;

protected:
    ~VelkDrawCommandReceiver() = default;
};

// One piece of a stroke.
struct VelkSegment {
    platform::graphics::Point a;
    platform::graphics::Point b;
    double width = 0;

    platform::graphics::Point midPoint() const { return {(a.x + b.x) / 2, (a.y + b.y) / 2}; }
};

// A dot: a filled circle.
struct VelkCircleDrawCommand final : VelkDrawCommand {
    VelkCircleDrawCommand(platform::graphics::Point center, double radius, platform::graphics::Color color)
        : center(center), radius(radius), color(color) {}
    void execute(VelkCanvas& canvas) const override;

    platform::graphics::Point center;
    double radius;
    platform::graphics::Color color;
};

// One drawn piece of a stroke: a straight round-capped line for the first piece, else a curve
// from the previous piece's midpoint to this one's, bending through the touch point between
// them. The segments' own widths are not read.
struct VelkLineDrawCommand final : VelkDrawCommand {
    VelkLineDrawCommand(VelkSegment currentSegment, std::optional<VelkSegment> previousSegment, double width,
                        platform::graphics::Color color)
        : currentSegment(currentSegment), previousSegment(previousSegment), width(width), color(color) {}
    void execute(VelkCanvas& canvas) const override;

    VelkSegment currentSegment;
    std::optional<VelkSegment> previousSegment;
    double width;
    platform::graphics::Color color;
};

// The pieces of one stroke, drawn in the order appended.
struct VelkComposedCommand final : VelkDrawCommand {
    void execute(VelkCanvas& canvas) const override;

    std::vector<std::shared_ptr<const VelkDrawCommand>> commands;
};

// The width of a stroke's next piece: thinner the faster the finger, at most a quarter thinner
// or thicker than the piece before, and between a fifth of the base width and the base width.
// The previous speed is not scaled down as the current one is; the numbers are kept as they
// are.
double modulatedStrokeWidth(double baseWidth, platform::graphics::Point velocity,
                            platform::graphics::Point previousVelocity, double previousWidth);

} // namespace harrowmere
