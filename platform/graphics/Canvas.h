#pragma once

#include "platform/graphics/Color.h"
#include "platform/graphics/Geometry.h"
#include "platform/graphics/Image.h"
#include "platform/graphics/Path.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

namespace platform::graphics {

enum class LineCap { butt, round, square };
enum class LineJoin { miter, round, bevel };
enum class FillRule { nonZero, evenOdd };
// none keeps pixels blocky when scaled (pixel art); smooth filters them.
enum class Interpolation { none, smooth };

struct StrokeStyle {
    double width = 1;
    LineCap cap = LineCap::butt;
    LineJoin join = LineJoin::miter;
    double miterLimit = 10;
    // Lengths of alternating dashes and gaps; empty for a solid line.
    std::vector<double> dashes = {};
    double dashPhase = 0;
};

// The shadow that a layer's content casts, in points. The blur is an approximation of a
// Gaussian of standard deviation blurRadius / 2.
struct Shadow {
    Color color = colors::black.withAlpha(1.0 / 3);
    Size offset{0, -3};
    double blurRadius = 3;
};

// A bitmap drawing context over cairo. Coordinates are points, y down, origin top left; the
// bitmap has size × scale pixels. Not thread-safe: one canvas is drawn by one thread at a time.
class Canvas {
public:
    // Nothing when a side is not positive, the scale is not positive or the bitmap would exceed
    // kMaxImagePixels. An opaque canvas starts black and its image has no transparency; any
    // other starts transparent.
    static std::optional<Canvas> create(Size size, double scale = 1, bool opaque = false);
    // The same, drawing into the pixels of a picture that is done with (the last frame, once
    // nothing holds it) when they are as many as needed, so that pictures drawn again and again
    // neither allocate nor fault in a new bitmap each time. It starts as a new canvas does.
    static std::optional<Canvas> create(Size size, double scale, bool opaque, Image&& finished);

    Canvas(Canvas&&) noexcept;
    Canvas& operator=(Canvas&&) noexcept;
    ~Canvas();

    Size size() const;
    double scale() const;

    // Saves and restores the transform, clip, alpha and stroke-independent state.
    void save();
    // Without a matching save, does nothing.
    void restore();

    void translate(double dx, double dy);
    void scaleBy(double sx, double sy);
    void rotate(double angle);
    void concat(const AffineTransform& transform);
    // From the current coordinates to the canvas's points.
    AffineTransform transform() const;

    // Multiplies into everything drawn from now on, until restore.
    void setAlpha(double alpha);
    double alpha() const;

    void fill(const Path& path, const Color& color, FillRule rule = FillRule::nonZero);
    void fillRect(const Rect& rect, const Color& color);
    void stroke(const Path& path, const Color& color, const StrokeStyle& style = {});
    // Makes the area transparent (black on an opaque canvas).
    void clearRect(const Rect& rect);

    // Narrows the clip; only restore widens it again.
    void clip(const Path& path, FillRule rule = FillRule::nonZero);
    void clip(const Rect& rect);
    // The clip's bounding box in current coordinates; nothing when everything is clipped away.
    std::optional<Rect> clipBounds() const;

    // The image stretched over the rectangle, its own colours.
    void drawImage(const Image& image, const Rect& rect, Interpolation interpolation = Interpolation::smooth);
    // The image's coverage painted in one colour: how template images are drawn.
    void drawImageMask(const Image& image, const Rect& rect, const Color& color,
                       Interpolation interpolation = Interpolation::smooth);

    // Everything drawn until the matching endLayer is composed first, then put down as one with
    // the alpha and with the shadow cast by its coverage (a view's opacity and shadow). Layers
    // nest; save and restore must pair up inside a layer. When the caller knows where the
    // content lies (contentBounds, current coordinates), the layer holds only that area, which
    // keeps small shadowed views cheap; content drawn outside it is lost.
    void beginLayer(double alpha = 1, std::optional<Shadow> shadow = std::nullopt,
                    std::optional<Rect> contentBounds = std::nullopt);
    // Without an open layer, does nothing.
    void endLayer();

    // What is drawn so far, at the canvas's scale. Open layers are not part of it.
    Image makeImage() const;
    // The same without copying the bitmap, for a canvas that is done: it cannot be used after.
    Image takeImage() &&;

private:
    struct Impl;
    friend struct CanvasAccess;
    explicit Canvas(std::unique_ptr<Impl> impl);
    // Draws into the bitmap's storage when it holds as many pixels as needed, else allocates.
    static std::optional<Canvas> createOver(Size size, double scale, bool opaque,
                                            std::vector<std::uint32_t> bitmap);

    std::unique_ptr<Impl> impl_;
};

} // namespace platform::graphics
