#include "platform/graphics/Canvas.h"

#include "platform/graphics/CanvasAccess.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace platform::graphics {

namespace {

// One drawing target: the canvas's own bitmap, or an open layer above it.
struct Level {
    Level(cairo_t* context, cairo_surface_t* surface) : context(context), surface(surface) {}

    cairo_t* context;
    cairo_surface_t* surface;
    double alpha = 1;
    std::vector<double> savedAlphas;
    // Only for layers: how the layer is put down on the level below.
    double layerAlpha = 1;
    std::optional<Shadow> shadow;
};

void release(Level& level) {
    cairo_destroy(level.context);
    cairo_surface_destroy(level.surface);
}

void setColor(cairo_t* context, const Color& color, double alpha) {
    cairo_set_source_rgba(context, color.red, color.green, color.blue, color.alpha * alpha);
}

void addPath(cairo_t* context, const Path& path) {
    struct Adder {
        cairo_t* context;
        void operator()(const Path::MoveTo& e) const { cairo_move_to(context, e.point.x, e.point.y); }
        void operator()(const Path::LineTo& e) const { cairo_line_to(context, e.point.x, e.point.y); }
        void operator()(const Path::CurveTo& e) const {
            cairo_curve_to(context, e.control1.x, e.control1.y, e.control2.x, e.control2.y, e.end.x, e.end.y);
        }
        void operator()(const Path::Arc& e) const {
            (e.clockwise ? cairo_arc : cairo_arc_negative)(context, e.center.x, e.center.y, e.radius,
                                                           e.startAngle, e.endAngle);
        }
        void operator()(const Path::Close&) const { cairo_close_path(context); }
    };
    cairo_new_path(context);
    for (const Path::Element& element : path.elements()) {
        std::visit(Adder{context}, element);
    }
}

cairo_fill_rule_t cairoRule(FillRule rule) {
    return rule == FillRule::evenOdd ? CAIRO_FILL_RULE_EVEN_ODD : CAIRO_FILL_RULE_WINDING;
}

cairo_filter_t cairoFilter(Interpolation interpolation) {
    return interpolation == Interpolation::none ? CAIRO_FILTER_NEAREST : CAIRO_FILTER_GOOD;
}

// A cairo view of the image's pixels, which cairo only reads from as a source.
cairo_surface_t* sourceSurface(const Image& image) {
    auto* data =
        reinterpret_cast<unsigned char*>(const_cast<std::uint32_t*>(image.premultipliedPixels().data()));
    return cairo_image_surface_create_for_data(data, CAIRO_FORMAT_ARGB32, image.pixelWidth(),
                                               image.pixelHeight(), image.pixelWidth() * 4);
}

// Paints the image's pixels spanning the rectangle, clipped to it, with `paint` given a pattern
// of the pixels in the current coordinates.
template <class Paint>
void paintImage(cairo_t* context, const Image& image, const Rect& rect, Interpolation interpolation,
                Paint paint) {
    if (rect.isEmpty()) {
        return;
    }
    cairo_surface_t* surface = sourceSurface(image);
    cairo_pattern_t* pattern = cairo_pattern_create_for_surface(surface);
    cairo_pattern_set_filter(pattern, cairoFilter(interpolation));
    // Stretched edges stay crisp instead of fading into the transparency beyond the bitmap.
    cairo_pattern_set_extend(pattern, CAIRO_EXTEND_PAD);
    cairo_save(context);
    cairo_rectangle(context, rect.minX(), rect.minY(), rect.width(), rect.height());
    cairo_clip(context);
    cairo_translate(context, rect.minX(), rect.minY());
    cairo_scale(context, rect.width() / image.pixelWidth(), rect.height() / image.pixelHeight());
    paint(context, pattern);
    cairo_restore(context);
    cairo_pattern_destroy(pattern);
    cairo_surface_destroy(surface);
}

// One pass of a box blur of the given radius along a line of `count` values `step` apart;
// beyond the ends is transparent.
void boxBlurLine(const std::uint8_t* in, std::uint8_t* out, int count, int step, int radius) {
    const int window = 2 * radius + 1;
    int sum = 0;
    for (int i = 0; i < std::min(radius, count); ++i) {
        sum += in[i * step];
    }
    for (int i = 0; i < count; ++i) {
        if (i + radius < count) {
            sum += in[(i + radius) * step];
        }
        if (i - radius - 1 >= 0) {
            sum -= in[(i - radius - 1) * step];
        }
        out[i * step] = static_cast<std::uint8_t>((sum + window / 2) / window);
    }
}

// The layer's coverage blurred: three box passes each way approximate a Gaussian.
cairo_surface_t* blurredCoverage(cairo_surface_t* layer, double sigma) {
    const int width = cairo_image_surface_get_width(layer);
    const int height = cairo_image_surface_get_height(layer);
    const int stride = cairo_image_surface_get_stride(layer);
    const unsigned char* pixels = cairo_image_surface_get_data(layer);
    std::vector<std::uint8_t> coverage(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            std::uint32_t pixel = 0;
            std::memcpy(&pixel, pixels + static_cast<std::ptrdiff_t>(y) * stride + x * 4, sizeof pixel);
            coverage[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
                     static_cast<std::size_t>(x)] = static_cast<std::uint8_t>(pixel >> 24);
        }
    }
    const int radius = static_cast<int>(std::lround((std::sqrt(4 * sigma * sigma + 1) - 1) / 2));
    if (radius > 0) {
        std::vector<std::uint8_t> scratch(coverage.size());
        for (int pass = 0; pass < 3; ++pass) {
            for (int y = 0; y < height; ++y) {
                const std::size_t row = static_cast<std::size_t>(y) * static_cast<std::size_t>(width);
                boxBlurLine(coverage.data() + row, scratch.data() + row, width, 1, radius);
            }
            for (int x = 0; x < width; ++x) {
                boxBlurLine(scratch.data() + x, coverage.data() + x, height, width, radius);
            }
        }
    }
    cairo_surface_t* mask = cairo_image_surface_create(CAIRO_FORMAT_A8, width, height);
    cairo_surface_flush(mask);
    unsigned char* maskData = cairo_image_surface_get_data(mask);
    const int maskStride = cairo_image_surface_get_stride(mask);
    for (int y = 0; y < height; ++y) {
        std::memcpy(maskData + static_cast<std::ptrdiff_t>(y) * maskStride,
                    coverage.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(width),
                    static_cast<std::size_t>(width));
    }
    cairo_surface_mark_dirty(mask);
    double offsetX = 0;
    double offsetY = 0;
    cairo_surface_get_device_offset(layer, &offsetX, &offsetY);
    cairo_surface_set_device_offset(mask, offsetX, offsetY);
    return mask;
}

} // namespace

struct Canvas::Impl {
    Size size;
    double scale;
    bool opaque;
    int pixelWidth;
    int pixelHeight;
    // The canvas's own bitmap, which its base cairo surface draws into.
    std::vector<std::uint32_t> pixels;
    std::vector<Level> levels;

    ~Impl() { releaseLevels(); }
    void releaseLevels() {
        for (Level& level : levels) {
            release(level);
        }
        levels.clear();
    }
    // The bitmap as an image's pixels: an opaque bitmap's unused top byte becomes full alpha.
    std::vector<std::uint32_t> imagePixels(std::vector<std::uint32_t> bitmap) const {
        if (opaque) {
            for (std::uint32_t& pixel : bitmap) {
                pixel |= 0xFF000000u;
            }
        }
        return bitmap;
    }
    Image imageOf(std::vector<std::uint32_t> bitmap) const {
        // The canvas was made within the same pixel budget, so the image always forms.
        return std::move(
            *Image::fromPremultipliedPixels(pixelWidth, pixelHeight, imagePixels(std::move(bitmap)), scale));
    }
    Level& top() { return levels.back(); }
    const Level& top() const { return levels.back(); }
};

cairo_t* CanvasAccess::context(Canvas& canvas) {
    return canvas.impl_->top().context;
}

std::optional<Canvas> Canvas::create(Size size, double scale, bool opaque) {
    if (!(size.width > 0 && size.height > 0 && scale > 0)) {
        return std::nullopt;
    }
    const double pixelWidth = std::ceil(size.width * scale - 1e-9);
    const double pixelHeight = std::ceil(size.height * scale - 1e-9);
    if (!(pixelWidth * pixelHeight <= static_cast<double>(kMaxImagePixels))) {
        return std::nullopt;
    }
    auto impl = std::make_unique<Impl>();
    impl->size = size;
    impl->scale = scale;
    impl->opaque = opaque;
    impl->pixelWidth = static_cast<int>(pixelWidth);
    impl->pixelHeight = static_cast<int>(pixelHeight);
    // Pixels of 32 bits make cairo's row stride exactly the width in words.
    impl->pixels.resize(static_cast<std::size_t>(impl->pixelWidth) *
                        static_cast<std::size_t>(impl->pixelHeight));
    cairo_surface_t* surface =
        cairo_image_surface_create_for_data(reinterpret_cast<unsigned char*>(impl->pixels.data()),
                                            opaque ? CAIRO_FORMAT_RGB24 : CAIRO_FORMAT_ARGB32,
                                            impl->pixelWidth, impl->pixelHeight, impl->pixelWidth * 4);
    if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(surface);
        return std::nullopt;
    }
    cairo_t* context = cairo_create(surface);
    cairo_scale(context, scale, scale);
    impl->levels.emplace_back(context, surface);
    return Canvas(std::move(impl));
}

Canvas::Canvas(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
Canvas::Canvas(Canvas&&) noexcept = default;
Canvas& Canvas::operator=(Canvas&&) noexcept = default;
Canvas::~Canvas() = default;

Size Canvas::size() const {
    return impl_->size;
}
double Canvas::scale() const {
    return impl_->scale;
}

void Canvas::save() {
    Level& level = impl_->top();
    cairo_save(level.context);
    level.savedAlphas.push_back(level.alpha);
}

void Canvas::restore() {
    Level& level = impl_->top();
    if (level.savedAlphas.empty()) {
        return;
    }
    cairo_restore(level.context);
    level.alpha = level.savedAlphas.back();
    level.savedAlphas.pop_back();
}

void Canvas::translate(double dx, double dy) {
    cairo_translate(impl_->top().context, dx, dy);
}
void Canvas::scaleBy(double sx, double sy) {
    cairo_scale(impl_->top().context, sx, sy);
}
void Canvas::rotate(double angle) {
    cairo_rotate(impl_->top().context, angle);
}

void Canvas::concat(const AffineTransform& transform) {
    const cairo_matrix_t matrix{transform.a, transform.b,  transform.c,
                                transform.d, transform.tx, transform.ty};
    cairo_transform(impl_->top().context, &matrix);
}

AffineTransform Canvas::transform() const {
    cairo_matrix_t matrix;
    cairo_get_matrix(impl_->top().context, &matrix);
    const double toPoints = 1 / impl_->scale;
    return {matrix.xx * toPoints, matrix.yx * toPoints, matrix.xy * toPoints,
            matrix.yy * toPoints, matrix.x0 * toPoints, matrix.y0 * toPoints};
}

void Canvas::setAlpha(double alpha) {
    impl_->top().alpha = std::clamp(alpha, 0.0, 1.0);
}
double Canvas::alpha() const {
    return impl_->top().alpha;
}

void Canvas::fill(const Path& path, const Color& color, FillRule rule) {
    cairo_t* context = impl_->top().context;
    addPath(context, path);
    cairo_set_fill_rule(context, cairoRule(rule));
    setColor(context, color, alpha());
    cairo_fill(context);
}

void Canvas::fillRect(const Rect& rect, const Color& color) {
    fill(Path::rect(rect), color);
}

void Canvas::stroke(const Path& path, const Color& color, const StrokeStyle& style) {
    cairo_t* context = impl_->top().context;
    addPath(context, path);
    cairo_set_line_width(context, style.width);
    cairo_set_line_cap(context, style.cap == LineCap::round    ? CAIRO_LINE_CAP_ROUND
                                : style.cap == LineCap::square ? CAIRO_LINE_CAP_SQUARE
                                                               : CAIRO_LINE_CAP_BUTT);
    cairo_set_line_join(context, style.join == LineJoin::round   ? CAIRO_LINE_JOIN_ROUND
                                 : style.join == LineJoin::bevel ? CAIRO_LINE_JOIN_BEVEL
                                                                 : CAIRO_LINE_JOIN_MITER);
    cairo_set_miter_limit(context, style.miterLimit);
    cairo_set_dash(context, style.dashes.data(), static_cast<int>(style.dashes.size()), style.dashPhase);
    setColor(context, color, alpha());
    cairo_stroke(context);
}

void Canvas::clearRect(const Rect& rect) {
    cairo_t* context = impl_->top().context;
    cairo_save(context);
    cairo_set_operator(context, CAIRO_OPERATOR_CLEAR);
    cairo_new_path(context);
    cairo_rectangle(context, rect.minX(), rect.minY(), rect.width(), rect.height());
    cairo_fill(context);
    cairo_restore(context);
}

void Canvas::clip(const Path& path, FillRule rule) {
    cairo_t* context = impl_->top().context;
    addPath(context, path);
    cairo_set_fill_rule(context, cairoRule(rule));
    cairo_clip(context);
}

void Canvas::clip(const Rect& rect) {
    clip(Path::rect(rect));
}

std::optional<Rect> Canvas::clipBounds() const {
    double x1 = 0;
    double y1 = 0;
    double x2 = 0;
    double y2 = 0;
    cairo_clip_extents(impl_->top().context, &x1, &y1, &x2, &y2);
    if (x2 <= x1 || y2 <= y1) {
        return std::nullopt;
    }
    return Rect{x1, y1, x2 - x1, y2 - y1};
}

void Canvas::drawImage(const Image& image, const Rect& rect, Interpolation interpolation) {
    const double alpha = this->alpha();
    paintImage(impl_->top().context, image, rect, interpolation,
               [alpha](cairo_t* context, cairo_pattern_t* pattern) {
                   cairo_set_source(context, pattern);
                   cairo_paint_with_alpha(context, alpha);
               });
}

void Canvas::drawImageMask(const Image& image, const Rect& rect, const Color& color,
                           Interpolation interpolation) {
    const double alpha = this->alpha();
    paintImage(impl_->top().context, image, rect, interpolation,
               [&color, alpha](cairo_t* context, cairo_pattern_t* pattern) {
                   setColor(context, color, alpha);
                   cairo_mask(context, pattern);
               });
}

void Canvas::beginLayer(double alpha, std::optional<Shadow> shadow, std::optional<Rect> contentBounds) {
    Level& parent = impl_->top();
    const double scale = impl_->scale;
    // The layer holds, in device pixels, the visible area and the content that may cast a
    // shadow into it, together with the room the shadow's blur and offset take.
    const double margin =
        shadow ? 3 * shadow->blurRadius * scale +
                     std::max(std::abs(shadow->offset.width), std::abs(shadow->offset.height)) * scale
               : 0;
    double x1 = 0;
    double y1 = 0;
    double x2 = 0;
    double y2 = 0;
    cairo_save(parent.context);
    cairo_identity_matrix(parent.context);
    cairo_clip_extents(parent.context, &x1, &y1, &x2, &y2);
    cairo_restore(parent.context);
    Rect area{x1 - margin, y1 - margin, x2 - x1 + 2 * margin, y2 - y1 + 2 * margin};
    if (contentBounds) {
        cairo_save(parent.context);
        cairo_new_path(parent.context);
        cairo_rectangle(parent.context, contentBounds->minX(), contentBounds->minY(), contentBounds->width(),
                        contentBounds->height());
        cairo_identity_matrix(parent.context);
        cairo_path_extents(parent.context, &x1, &y1, &x2, &y2);
        cairo_new_path(parent.context);
        cairo_restore(parent.context);
        area = area.intersection(Rect{x1, y1, x2 - x1, y2 - y1}.insetBy(-margin, -margin)).value_or(Rect{});
    }
    const double left = std::floor(area.minX());
    const double top = std::floor(area.minY());
    const int width = static_cast<int>(std::max(1.0, std::ceil(area.maxX()) - left));
    const int height = static_cast<int>(std::max(1.0, std::ceil(area.maxY()) - top));

    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
    cairo_surface_set_device_offset(surface, -left, -top);
    cairo_t* context = cairo_create(surface);
    cairo_matrix_t matrix;
    cairo_get_matrix(parent.context, &matrix);
    cairo_set_matrix(context, &matrix);
    Level layer(context, surface);
    layer.layerAlpha = std::clamp(alpha, 0.0, 1.0) * parent.alpha;
    layer.shadow = shadow;
    impl_->levels.push_back(std::move(layer));
}

void Canvas::endLayer() {
    if (impl_->levels.size() < 2) {
        return;
    }
    Level layer = std::move(impl_->levels.back());
    impl_->levels.pop_back();
    cairo_surface_flush(layer.surface);
    cairo_t* context = impl_->top().context;
    cairo_save(context);
    cairo_identity_matrix(context);
    if (layer.shadow && layer.shadow->color.alpha > 0) {
        const double scale = impl_->scale;
        cairo_surface_t* mask = blurredCoverage(layer.surface, layer.shadow->blurRadius * scale / 2);
        setColor(context, layer.shadow->color, layer.layerAlpha);
        cairo_mask_surface(context, mask, layer.shadow->offset.width * scale,
                           layer.shadow->offset.height * scale);
        cairo_surface_destroy(mask);
    }
    cairo_set_source_surface(context, layer.surface, 0, 0);
    cairo_paint_with_alpha(context, layer.layerAlpha);
    cairo_restore(context);
    release(layer);
}

Image Canvas::makeImage() const {
    cairo_surface_flush(impl_->levels.front().surface);
    return impl_->imageOf(impl_->pixels);
}

Image Canvas::takeImage() && {
    cairo_surface_flush(impl_->levels.front().surface);
    impl_->releaseLevels();
    const Image image = impl_->imageOf(std::move(impl_->pixels));
    impl_.reset();
    return image;
}

} // namespace platform::graphics
