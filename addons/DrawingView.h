#pragma once

#include "platform/graphics/Canvas.h"
#include "platform/ui/views/View.h"

#include <memory>
#include <vector>

namespace harrowmere {

// A painted stroke of the canvas, in unzoomed units.
class Stroke {
public:
    virtual ~Stroke() = default;
    std::optional<platform::graphics::Color> color;
    bool erases = false;
    virtual void draw(platform::graphics::Canvas& /*canvas*/,
                      const platform::graphics::Color& /*color*/) const {}
};

// One filled grid cell.
class Rect : public Stroke {
public:
    platform::graphics::Rect rectFrame;
    void draw(platform::graphics::Canvas& canvas, const platform::graphics::Color& color) const override;
};

// One segment, 10 units wide with round caps.
class Line : public Stroke {
public:
    platform::graphics::Point start;
    platform::graphics::Point end;
    void draw(platform::graphics::Canvas& canvas, const platform::graphics::Color& color) const override;
};

// What the image editor tells its canvas about its tools.
class VelkImageEditorDelegate {
public:
    virtual void toolbarDidUpdateWithBrushEnabled(bool brush, bool eraser, bool snapToGrid) = 0;

protected:
    ~VelkImageEditorDelegate() = default;
};

// The canvas over the image in the pixel editor: whole grid cells or free lines, in the brush
// colour or as the eraser (shown opaque white), kept in unzoomed units and drawn at the
// editor's zoom.
class DrawingView : public platform::ui::View, public VelkImageEditorDelegate {
public:
    static constexpr double lineWidth = 10;

    using View::View;

    platform::graphics::Color currentColor{0, 1, 0, 1};
    bool isMoving = false;
    std::vector<platform::graphics::Point> arrayOfPoints;
    double zoomScale = 1;
    platform::graphics::Size rectSize{0, 0};
    bool snapToGrid = true;
    std::vector<std::shared_ptr<Stroke>> strokes;
    platform::graphics::Point lastPoint{-10, -10};
    bool eraserOn = false;
    bool brushOn = false;
    bool canDraw = false;

    void draw(platform::graphics::Canvas& canvas) const override;
    std::vector<platform::graphics::Point> gridPoints() const;
    platform::graphics::Point nearestGridPoint(double x, double y);
    void addStroke(platform::graphics::Point point);

    void touchesBegan(const platform::ui::TouchSet& touches) override;
    void touchesMoved(const platform::ui::TouchSet& touches) override;
    void touchesEnded(const platform::ui::TouchSet& touches) override;
    // A cancelled touch leaves the canvas ready for the next one.
    void touchesCancelled(const platform::ui::TouchSet& touches) override;

    void toolbarDidUpdateWithBrushEnabled(bool brush, bool eraser, bool snap) override;

    // The strokes drawn into a transparent bitmap of `size`, the unzoomed canvas of `strokeSpace`
    // scaled onto it; with `eraserMap`, eraser strokes in opaque white and brush strokes in opaque
    // black, so that white marks the pixels the eraser painted last.
    std::optional<platform::graphics::Image> renderStrokes(platform::graphics::Size size,
                                                           platform::graphics::Size strokeSpace,
                                                           bool eraserMap = false) const;
};

// A view whose own area lets touches through to the views behind it; its subviews still take
// theirs.
class IgnoreTouchesView : public platform::ui::View {
public:
    using View::View;
    std::shared_ptr<platform::ui::View> hitTest(platform::graphics::Point point) override;
};

} // namespace harrowmere
