/*
 * Walks a view tree and turns it into canvas calls, back to front. Views and free-standing layers
 * take parallel paths: the canvas is moved to the element, composited() wraps it in its mask,
 * opacity and shadow, and the callback paints background, contents, children and border.
 * drawView() places a view and hands over to drawInOwnCoordinates(), which calls drawView() for
 * the subviews, so position and clip travel down the recursion in the canvas state and are undone
 * by restore() before the next sibling. The image functions run the same path on a canvas of their
 * own.
 */
#include "platform/ui/rendering/Renderer.h"

#include "platform/graphics/ContentMode.h"
#include "platform/ui/views/Layer.h"
#include "platform/ui/views/View.h"

#include <algorithm>
#include <optional>

namespace platform::ui {

using graphics::Canvas;
using graphics::Path;
using graphics::Rect;

namespace {

// Callers test this before touching the canvas, so a hidden or fully transparent element takes its
// whole subtree with it.
bool drawsNothing(const Layer& layer) {
    return layer.isHidden() || layer.opacity() <= 0;
}

Path outline(const Layer& layer, const Rect& bounds) {
    return layer.cornerRadius() > 0 ? Path::roundedRect(bounds, layer.cornerRadius()) : Path::rect(bounds);
}

std::optional<graphics::Shadow> shadowOf(const Layer& layer) {
    const auto& color = layer.shadowColor();
    if (!color || layer.shadowOpacity() <= 0) {
        return std::nullopt;
    }
    // The two opacities multiply: a colour of alpha 0.5 with a shadow opacity of 0.5 gives a
    // shadow of alpha 0.25.
    return graphics::Shadow{color->withAlpha(color->alpha * layer.shadowOpacity()), layer.shadowOffset(),
                            layer.shadowRadius()};
}

// Only the mask's filled area shows: a shape layer's path, any other layer's frame.
void clipToMask(const Layer& layer, Canvas& canvas) {
    const auto& mask = layer.mask();
    if (!mask) {
        return;
    }
    if (const auto* shape = dynamic_cast<const ShapeLayer*>(mask.get())) {
        // A shape's path is relative to the mask's own origin, so the canvas moves there to set
        // the clip and then moves back; otherwise everything drawn afterwards would be shifted by
        // the mask's position.
        canvas.translate(mask->frame().origin.x, mask->frame().origin.y);
        canvas.clip(shape->path(), shape->fillRule());
        canvas.translate(-mask->frame().origin.x, -mask->frame().origin.y);
    } else {
        canvas.clip(mask->frame());
    }
}

void drawBackgroundAndContents(const Layer& layer, const Rect& bounds, Canvas& canvas) {
    if (const auto& background = layer.backgroundColor(); background && background->alpha > 0) {
        if (layer.cornerRadius() > 0) {
            canvas.fill(outline(layer, bounds), *background);
        } else {
            canvas.fillRect(bounds, *background);
        }
    }
    if (const auto& contents = layer.contents()) {
        // The clip gets its own save and restore so that it cuts only the image, not the sublayers
        // and border drawn later. Without masksToBounds, contents placed beyond the bounds stay
        // visible.
        canvas.save();
        if (layer.masksToBounds()) {
            canvas.clip(outline(layer, bounds));
        }
        canvas.drawImage(*contents, graphics::contentRect(layer.contentsMode(), contents->size(), bounds));
        canvas.restore();
    }
}

void drawShape(const ShapeLayer& shape, Canvas& canvas) {
    if (shape.path().isEmpty()) {
        return;
    }
    // The fill comes first, so the stroke, which straddles the path, covers the fill's edge.
    if (const auto& fill = shape.fillColor(); fill && fill->alpha > 0) {
        canvas.fill(shape.path(), *fill, shape.fillRule());
    }
    if (const auto& stroke = shape.strokeColor(); stroke && stroke->alpha > 0 && shape.lineWidth() > 0) {
        canvas.stroke(shape.path(), *stroke, {.width = shape.lineWidth()});
    }
}

void drawBorder(const Layer& layer, const Rect& bounds, Canvas& canvas) {
    // A border wider than half the view fills it, and stays inside it.
    const double width = std::min(layer.borderWidth(), std::min(bounds.width(), bounds.height()) / 2);
    // The negated test also turns away a NaN border width, besides the zero width that empty
    // bounds give.
    if (!(width > 0) || layer.borderColor().alpha <= 0) {
        return;
    }
    // The border lies inside the bounds, following the rounded corners.
    const Rect inner = bounds.insetBy(width / 2, width / 2);
    // A stroke is centred on its path, so the path runs half a width inside the edge. With radius
    // 10 and width 4 it is inset by 2 with radius 8, which puts the stroke's outer edge back on
    // the radius 10 outline.
    const Path path = layer.cornerRadius() > 0
                          ? Path::roundedRect(inner, std::max(0.0, layer.cornerRadius() - width / 2))
                          : Path::rect(inner);
    canvas.stroke(path, layer.borderColor(), {.width = width});
}

// Declared ahead because drawLayer() and drawSublayers() call each other.
void drawLayer(const Layer& layer, Canvas& canvas);

void drawSublayers(const Layer& layer, Canvas& canvas) {
    for (const auto& sublayer : layer.sublayers()) {
        drawLayer(*sublayer, canvas);
    }
}

// Opacity, shadow and mask apply to what `drawContent` draws as one picture, which lies within
// `extent` (current coordinates) when that is known.
template <typename DrawContent>
void composited(const Layer& layer, const std::optional<Rect>& extent, Canvas& canvas,
                DrawContent drawContent) {
    const auto shadow = shadowOf(layer);
    // An opaque element without a shadow is drawn straight onto the canvas, as grouping would
    // change nothing.
    const bool grouped = layer.opacity() < 1 || shadow;
    canvas.save();
    // The mask is set before the group begins and lasts until after it ends, so it applies to the
    // finished picture.
    clipToMask(layer, canvas);
    if (grouped) {
        canvas.beginLayer(layer.opacity(), shadow, extent);
    }
    drawContent();
    if (grouped) {
        canvas.endLayer();
    }
    canvas.restore();
}

// Where a view and its visible subviews lie, in the view's bounds' coordinates, so that an
// opacity group holds only that area rather than the whole canvas.
Rect extentOf(const View& view) {
    // Grows from the view's own bounds by the extent of each visible subview, found recursively
    // and converted back. Bounds 100 wide with a subview reaching from 80 to 130 give an extent
    // 130 wide.
    Rect extent = view.bounds();
    // Subviews are clipped to the bounds here, so nothing below needs to be measured.
    if (view.clipsToBounds()) {
        return extent;
    }
    for (const auto& subview : view.subviews()) {
        if (!drawsNothing(subview->layer())) {
            const Rect inSubview = extentOf(*subview);
            extent = extent.unionWith(subview->convertRectTo(inSubview, &view));
        }
    }
    return extent;
}

// A free-standing layer, placed by its frame in its superlayer's bounds.
void drawLayer(const Layer& layer, Canvas& canvas) {
    if (drawsNothing(layer)) {
        return;
    }
    canvas.save();
    canvas.translate(layer.frame().origin.x, layer.frame().origin.y);
    // No extent is worked out for a layer, so its group is opened without one.
    composited(layer, std::nullopt, canvas, [&] {
        const Rect bounds = layer.bounds();
        drawBackgroundAndContents(layer, bounds, canvas);
        if (const auto* shape = dynamic_cast<const ShapeLayer*>(&layer)) {
            drawShape(*shape, canvas);
        }
        // This clip covers the sublayers only; it is lifted before the border, which goes on top
        // of them.
        canvas.save();
        if (layer.masksToBounds()) {
            canvas.clip(outline(layer, bounds));
        }
        drawSublayers(layer, canvas);
        canvas.restore();
        drawBorder(layer, bounds, canvas);
    });
    canvas.restore();
}

} // namespace

void Renderer::drawInOwnCoordinates(const View& view, Canvas& canvas) {
    const Layer& layer = view.layer();
    if (drawsNothing(layer)) {
        return;
    }
    // This is the test composited() makes. It is repeated here because extentOf() walks the whole
    // subtree, which is wasted work when no group will be opened.
    const bool grouped = layer.opacity() < 1 || shadowOf(layer);
    composited(layer, grouped ? std::optional(extentOf(view)) : std::nullopt, canvas, [&] {
        const Rect& bounds = view.bounds();
        drawBackgroundAndContents(layer, bounds, canvas);
        canvas.save();
        if (view.clipsToBounds()) {
            canvas.clip(outline(layer, bounds));
        }
        // The view's own drawing lies beneath its extra sublayers, and those beneath its subviews;
        // all three share the bounds clip.
        view.draw(canvas);
        drawSublayers(layer, canvas);
        for (const auto& subview : view.subviews()) {
            Renderer::drawView(*subview, canvas);
        }
        canvas.restore();
        drawBorder(layer, bounds, canvas);
    });
}

void Renderer::drawView(const View& view, Canvas& canvas) {
    if (drawsNothing(view.layer())) {
        return;
    }
    canvas.save();
    // Read from the last step up: the middle of the bounds moves to the origin, the transform acts
    // around it, and the result moves to the centre. With no transform, bounds of 20 by 10 at zero
    // and a centre of (50, 40) put the view's corner at (40, 35).
    canvas.translate(view.center().x, view.center().y);
    canvas.concat(view.transform());
    canvas.translate(-view.bounds().midX(), -view.bounds().midY());
    drawInOwnCoordinates(view, canvas);
    canvas.restore();
}

namespace {

std::optional<graphics::Image> renderOn(std::optional<Canvas> canvas, const View& view) {
    if (!canvas) {
        return std::nullopt;
    }
    // Brings the bounds' origin to the picture's corner: with an origin of (0, 100), the content
    // at y 100 becomes the top row. The view's own centre and transform play no part.
    canvas->translate(-view.bounds().origin.x, -view.bounds().origin.y);
    Renderer::drawInOwnCoordinates(view, *canvas);
    return std::move(*canvas).takeImage();
}

} // namespace

std::optional<graphics::Image> Renderer::render(const View& view, double scale) {
    return renderOn(Canvas::create(view.bounds().size, scale), view);
}

std::optional<graphics::Image> RenderTarget::render(const View& view, double scale) {
    // The last picture is moved into the new canvas, not copied, so that this object does not
    // itself keep a hold on the bitmap to be reused.
    auto canvas = lastFrame_ ? Canvas::create(view.bounds().size, scale, false, *std::move(lastFrame_))
                             : Canvas::create(view.bounds().size, scale);
    // Replaces the moved-from picture. If no canvas could be made this stores nothing, and the
    // next call starts without a bitmap to reuse.
    lastFrame_ = renderOn(std::move(canvas), view);
    return lastFrame_;
}

} // namespace platform::ui
