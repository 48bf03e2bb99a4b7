#include "platform/graphics/Canvas.h"

#include "platform/graphics/internal/CairoOwners.h"
#include "platform/graphics/internal/CanvasAccess.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>

namespace platform::graphics {

namespace {

// One drawing target: the canvas's own bitmap, or an open layer above it.
struct Level {
    Level(cairo::Surface surface, cairo::Context context)
        : surface(std::move(surface)), context(std::move(context)) {}

    cairo::Surface surface;
    cairo::Context context;
    double alpha = 1;
    std::vector<double> savedAlphas;
    // Only for layers: how the layer is put down on the level below.
    double layerAlpha = 1;
    std::optional<Shadow> shadow;
};

void setColor(cairo_t* context, const Color& color, double alpha) {
    cairo_set_source_rgba(context, color.red, color.green, color.blue, color.alpha * alpha);
}

// The largest scale of the current coordinates, device units per point.
double largestScale(cairo_t* context) {
    cairo_matrix_t matrix;
    cairo_get_matrix(context, &matrix);
    return std::max(std::hypot(matrix.xx, matrix.yx), std::hypot(matrix.xy, matrix.yy));
}

// Lengths in current coordinates that stay within reach in device units.
double reachableLength(cairo_t* context, double length) {
    const double scale = largestScale(context);
    const double longest = scale > 0 ? CanvasAccess::kDeviceReach / scale : 0;
    return std::isfinite(length) ? std::clamp(length, -longest, longest) : 0;
}

// Nothing drawn at this level from now on, until restore: what follows a transform that
// cairo cannot take, which would otherwise stop the whole canvas.
void drawNothingMore(cairo_t* context) {
    cairo_new_path(context);
    cairo_rectangle(context, 0, 0, 0, 0);
    cairo_clip(context);
}

} // namespace

Point CanvasAccess::withinReach(cairo_t* context, Point point) {
    double x = std::isfinite(point.x) ? point.x : 0;
    double y = std::isfinite(point.y) ? point.y : 0;
    cairo_user_to_device(context, &x, &y);
    if (std::abs(x) <= kDeviceReach && std::abs(y) <= kDeviceReach) {
        return {std::isfinite(point.x) ? point.x : 0, std::isfinite(point.y) ? point.y : 0};
    }
    x = std::clamp(x, -kDeviceReach, kDeviceReach);
    y = std::clamp(y, -kDeviceReach, kDeviceReach);
    cairo_device_to_user(context, &x, &y);
    return {x, y};
}

bool CanvasAccess::isWithinReach(cairo_t* context, Point point) {
    double x = point.x;
    double y = point.y;
    cairo_user_to_device(context, &x, &y);
    return std::abs(x) <= kDeviceReach && std::abs(y) <= kDeviceReach;
}

void CanvasAccess::addPath(cairo_t* context, const Path& path) {
    struct Adder {
        cairo_t* context;
        Point at(Point point) const { return withinReach(context, point); }
        void operator()(const Path::MoveTo& e) const {
            const Point p = at(e.point);
            cairo_move_to(context, p.x, p.y);
        }
        void operator()(const Path::LineTo& e) const {
            const Point p = at(e.point);
            cairo_line_to(context, p.x, p.y);
        }
        void operator()(const Path::CurveTo& e) const {
            const Point c1 = at(e.control1);
            const Point c2 = at(e.control2);
            const Point end = at(e.end);
            cairo_curve_to(context, c1.x, c1.y, c2.x, c2.y, end.x, end.y);
        }
        void operator()(const Path::Arc& e) const {
            const Point center = at(e.center);
            const double radius = std::max(0.0, reachableLength(context, e.radius));
            if (!std::isfinite(e.startAngle) || !std::isfinite(e.endAngle)) {
                return;
            }
            (e.clockwise ? cairo_arc : cairo_arc_negative)(context, center.x, center.y, radius, e.startAngle,
                                                           e.endAngle);
        }
        void operator()(const Path::Close&) const { cairo_close_path(context); }
    };
    cairo_new_path(context);
    for (const Path::Element& element : path.elements()) {
        std::visit(Adder{context}, element);
    }
}

namespace {

void addPath(cairo_t* context, const Path& path) {
    CanvasAccess::addPath(context, path);
}

cairo_fill_rule_t cairoRule(FillRule rule) {
    return rule == FillRule::evenOdd ? CAIRO_FILL_RULE_EVEN_ODD : CAIRO_FILL_RULE_WINDING;
}

cairo_filter_t cairoFilter(Interpolation interpolation) {
    return interpolation == Interpolation::none ? CAIRO_FILTER_NEAREST : CAIRO_FILTER_GOOD;
}

// A cairo view of the image's pixels, which cairo only reads from as a source.
cairo::Surface sourceSurface(const Image& image) {
    auto* data =
        reinterpret_cast<unsigned char*>(const_cast<std::uint32_t*>(image.premultipliedPixels().data()));
    return cairo::Surface(cairo_image_surface_create_for_data(data, CAIRO_FORMAT_ARGB32, image.pixelWidth(),
                                                              image.pixelHeight(), image.pixelWidth() * 4));
}

// A pattern of the image's pixels, read through the filter.
cairo::Pattern imagePattern(cairo_surface_t* surface, Interpolation interpolation) {
    cairo::Pattern pattern(cairo_pattern_create_for_surface(surface));
    cairo_pattern_set_filter(pattern.get(), cairoFilter(interpolation));
    return pattern;
}

// Whether the current coordinates map the image's pixels one to one onto whole device pixels.
bool landsPixelForPixel(const cairo_matrix_t& matrix) {
    return matrix.xx == 1 && matrix.yy == 1 && matrix.xy == 0 && matrix.yx == 0 &&
           matrix.x0 == std::floor(matrix.x0) && matrix.y0 == std::floor(matrix.y0);
}

bool isWhole(double value) {
    return value == std::floor(value);
}

// An image resampled to a size in device pixels with smoothing, kept with its source so that
// those pixels stay alive and unchanged while the entry lasts.
struct Resampled {
    Image source;
    Image picture;
};

// How much a thread keeps: the resampled pictures' pixels, and the pictures, each of which keeps
// its source alive too. Beyond either it starts over.
constexpr std::int64_t kKeptResampledPixels = 4LL * 1024 * 1024;
constexpr std::size_t kKeptResampledPictures = 64;

// The image smoothly resampled to width × height device pixels, made once per thread and kept:
// pixman's resampling filters are the dearest thing a screen draws, and a screen puts the same
// icons down at the same size frame after frame.
const Image& resampled(const Image& image, int width, int height) {
    thread_local std::vector<Resampled> kept;
    thread_local std::int64_t keptPixels = 0;
    for (const Resampled& entry : kept) {
        if (entry.source.premultipliedPixels().data() == image.premultipliedPixels().data() &&
            entry.picture.pixelWidth() == width && entry.picture.pixelHeight() == height) {
            return entry.picture;
        }
    }
    std::vector<std::uint32_t> pixels(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
    { // cairo lets go of the pixels before they move into the picture
        const cairo::Surface target(cairo_image_surface_create_for_data(
            reinterpret_cast<unsigned char*>(pixels.data()), CAIRO_FORMAT_ARGB32, width, height, width * 4));
        const cairo::Context context(cairo_create(target.get()));
        cairo_scale(context.get(), static_cast<double>(width) / image.pixelWidth(),
                    static_cast<double>(height) / image.pixelHeight());
        const cairo::Surface surface = sourceSurface(image);
        const cairo::Pattern pattern = imagePattern(surface.get(), Interpolation::smooth);
        cairo_pattern_set_extend(pattern.get(), CAIRO_EXTEND_PAD);
        cairo_set_source(context.get(), pattern.get());
        cairo_paint(context.get());
    }
    const std::int64_t count = std::int64_t{width} * height;
    if (keptPixels + count > kKeptResampledPixels || kept.size() >= kKeptResampledPictures) {
        kept.clear();
        keptPixels = 0;
    }
    keptPixels += count;
    kept.push_back({image, *Image::fromPremultipliedPixels(width, height, std::move(pixels))});
    return kept.back().picture;
}

// Paints the image's pixels spanning the rectangle, clipped to it, with `paint` given a pattern
// of the pixels in the current coordinates.
template <class Paint>
void paintImage(cairo_t* context, const Image& image, const Rect& rect, Interpolation interpolation,
                Paint paint) {
    if (rect.isEmpty()) {
        return;
    }
    if (!std::isfinite(rect.minX()) || !std::isfinite(rect.minY()) || !std::isfinite(rect.width()) ||
        !std::isfinite(rect.height())) {
        return;
    }
    cairo_save(context);
    addPath(context, Path::rect(rect));
    cairo_clip(context);
    cairo_translate(context, rect.minX(), rect.minY());
    cairo_scale(context, rect.width() / image.pixelWidth(), rect.height() / image.pixelHeight());
    cairo_matrix_t matrix;
    cairo_get_matrix(context, &matrix);
    const double deviceWidth = matrix.xx * image.pixelWidth();
    const double deviceHeight = matrix.yy * image.pixelHeight();
    // Scaled only, onto whole device pixels: the same picture as resampling the image to that
    // size and putting that down pixel for pixel.
    const bool resamples = interpolation == Interpolation::smooth && !landsPixelForPixel(matrix) &&
                           matrix.xy == 0 && matrix.yx == 0 && matrix.xx > 0 && matrix.yy > 0 &&
                           isWhole(matrix.x0) && isWhole(matrix.y0) && isWhole(deviceWidth) &&
                           isWhole(deviceHeight) &&
                           deviceWidth * deviceHeight <= static_cast<double>(kKeptResampledPixels);
    const Image& shown =
        resamples ? resampled(image, static_cast<int>(deviceWidth), static_cast<int>(deviceHeight)) : image;
    if (resamples) {
        cairo_identity_matrix(context);
        cairo_translate(context, matrix.x0, matrix.y0);
    }
    const cairo::Surface surface = sourceSurface(shown);
    const cairo::Pattern pattern = imagePattern(surface.get(), interpolation);
    // Stretched edges stay crisp instead of fading into the transparency beyond the bitmap. An
    // image put down pixel for pixel samples nothing beyond its edges, so it needs no padding,
    // which would keep pixman off its fast copying paths.
    if (!resamples && !landsPixelForPixel(matrix)) {
        cairo_pattern_set_extend(pattern.get(), CAIRO_EXTEND_PAD);
    }
    paint(context, pattern.get());
    cairo_restore(context);
}

// The rounded mean of a box window of bytes from their sum, as a multiply and a shift where a
// division would cost far more: the blur takes one for every pixel of every pass. With
// 2^shift >= 256 × window², the multiplier's excess never reaches the next whole number, so the
// result is the exact rounded quotient for every sum a window of bytes can reach.
class WindowMean {
public:
    explicit WindowMean(int window)
        : half_(static_cast<std::uint64_t>(window / 2)),
          shift_(8 + 2 * static_cast<int>(std::bit_width(static_cast<unsigned>(window - 1)))),
          multiplier_(((std::uint64_t{1} << shift_) + static_cast<std::uint64_t>(window) - 1) /
                      static_cast<std::uint64_t>(window)) {}

    std::uint8_t operator()(std::uint32_t sum) const {
        return static_cast<std::uint8_t>(((sum + half_) * multiplier_) >> shift_);
    }

private:
    std::uint64_t half_;
    int shift_;
    std::uint64_t multiplier_;
};

// Wider blurs than this cannot occur on a bitmap cairo can hold; the cap keeps WindowMean's
// products within 64 bits.
constexpr double kMaxBlurRadius = 16383;

struct PixelBox {
    int x;
    int y;
    int width;
    int height;
};

// A coverage bitmap of width × height bytes, rows packed; beyond its edges is transparent.
struct Coverage {
    int width;
    int height;
    std::vector<std::uint8_t> values;

    std::uint8_t* row(int y) {
        return values.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(width);
    }
    const std::uint8_t* row(int y) const {
        return values.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(width);
    }
};

std::uint8_t alphaAt(const unsigned char* pixels, int stride, int x, int y) {
    std::uint32_t pixel = 0;
    std::memcpy(&pixel, pixels + static_cast<std::ptrdiff_t>(y) * stride + static_cast<std::ptrdiff_t>(x) * 4,
                sizeof pixel);
    return static_cast<std::uint8_t>(pixel >> 24);
}

// The smallest box holding every pixel of the layer that is not transparent; nothing when all are.
std::optional<PixelBox> inkBox(const unsigned char* pixels, int stride, int width, int height) {
    int left = width;
    int top = height;
    int right = -1;
    int bottom = -1;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            if (alphaAt(pixels, stride, x, y) != 0) {
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
                bottom = y;
            }
        }
    }
    if (right < 0) {
        return std::nullopt;
    }
    return PixelBox{left, top, right - left + 1, bottom - top + 1};
}

// One box pass along every row. Sizes and the divider are copied to locals: the byte stores
// could alias them, which would have them reloaded for every pixel.
void blurRows(const Coverage& in, Coverage& out, int radius, const WindowMean& windowMean) {
    const WindowMean mean = windowMean;
    const int width = in.width;
    for (int y = 0; y < in.height; ++y) {
        const std::uint8_t* source = in.row(y);
        std::uint8_t* target = out.row(y);
        std::uint32_t sum = 0;
        for (int x = 0; x < std::min(radius, width); ++x) {
            sum += source[x];
        }
        for (int x = 0; x < width; ++x) {
            if (x + radius < width) {
                sum += source[x + radius];
            }
            if (x - radius - 1 >= 0) {
                sum -= source[x - radius - 1];
            }
            target[x] = mean(sum);
        }
    }
}

// One box pass down every column, a whole row of running sums at a time so that memory is read
// in order.
void blurColumns(const Coverage& in, Coverage& out, int radius, const WindowMean& windowMean,
                 std::vector<std::uint32_t>& columnSums) {
    const WindowMean mean = windowMean;
    const int width = in.width;
    const int height = in.height;
    std::uint32_t* sums = columnSums.data();
    std::fill(sums, sums + width, 0u);
    for (int y = 0; y < std::min(radius, height); ++y) {
        const std::uint8_t* source = in.row(y);
        for (int x = 0; x < width; ++x) {
            sums[x] += source[x];
        }
    }
    for (int y = 0; y < height; ++y) {
        if (y + radius < height) {
            const std::uint8_t* entering = in.row(y + radius);
            for (int x = 0; x < width; ++x) {
                sums[x] += entering[x];
            }
        }
        if (y - radius - 1 >= 0) {
            const std::uint8_t* leaving = in.row(y - radius - 1);
            for (int x = 0; x < width; ++x) {
                sums[x] -= leaving[x];
            }
        }
        std::uint8_t* target = out.row(y);
        for (int x = 0; x < width; ++x) {
            target[x] = mean(sums[x]);
        }
    }
}

// Three box passes each way approximate a Gaussian.
void blur(Coverage& coverage, int radius) {
    const WindowMean mean(2 * radius + 1);
    Coverage scratch{coverage.width, coverage.height, std::vector<std::uint8_t>(coverage.values.size())};
    std::vector<std::uint32_t> sums(static_cast<std::size_t>(coverage.width));
    for (int pass = 0; pass < 3; ++pass) {
        blurRows(coverage, scratch, radius, mean);
        blurColumns(scratch, coverage, radius, mean, sums);
    }
}

// The layer's coverage blurred, as a mask placed over the layer; nothing when the layer is
// transparent throughout. Three passes of a radius spread the ink by three radii at most, so
// only the ink's box grown by that much is blurred and becomes the mask: around a small view on
// a large layer, most of the layer stays untouched.
cairo::Surface blurredCoverage(cairo_surface_t* layer, double sigma) {
    const int width = cairo_image_surface_get_width(layer);
    const int height = cairo_image_surface_get_height(layer);
    const int stride = cairo_image_surface_get_stride(layer);
    const unsigned char* pixels = cairo_image_surface_get_data(layer);
    const auto ink = pixels ? inkBox(pixels, stride, width, height) : std::nullopt;
    if (!ink) {
        return nullptr;
    }
    const int radius =
        static_cast<int>(std::lround(std::min(kMaxBlurRadius, (std::sqrt(4 * sigma * sigma + 1) - 1) / 2)));
    const int spread = 3 * std::max(radius, 0);
    const int left = std::max(0, ink->x - spread);
    const int top = std::max(0, ink->y - spread);
    const int right = std::min(width, ink->x + ink->width + spread);
    const int bottom = std::min(height, ink->y + ink->height + spread);
    Coverage coverage{right - left, bottom - top, {}};
    coverage.values.resize(static_cast<std::size_t>(coverage.width) *
                           static_cast<std::size_t>(coverage.height));
    for (int y = 0; y < coverage.height; ++y) {
        std::uint8_t* row = coverage.row(y);
        for (int x = 0; x < coverage.width; ++x) {
            row[x] = alphaAt(pixels, stride, left + x, top + y);
        }
    }
    if (radius > 0) {
        blur(coverage, radius);
    }
    cairo::Surface mask(cairo_image_surface_create(CAIRO_FORMAT_A8, coverage.width, coverage.height));
    cairo_surface_flush(mask.get());
    unsigned char* maskData = cairo_image_surface_get_data(mask.get());
    if (maskData == nullptr) {
        return nullptr;
    }
    const int maskStride = cairo_image_surface_get_stride(mask.get());
    for (int y = 0; y < coverage.height; ++y) {
        std::memcpy(maskData + static_cast<std::ptrdiff_t>(y) * maskStride, coverage.row(y),
                    static_cast<std::size_t>(coverage.width));
    }
    cairo_surface_mark_dirty(mask.get());
    double offsetX = 0;
    double offsetY = 0;
    cairo_surface_get_device_offset(layer, &offsetX, &offsetY);
    cairo_surface_set_device_offset(mask.get(), offsetX - left, offsetY - top);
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
    // After the pixels, so the surfaces go before the bitmap they draw into.
    std::vector<Level> levels;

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
    return canvas.impl_->top().context.get();
}

namespace {

struct PixelSize {
    int width;
    int height;
};

std::optional<PixelSize> bitmapSize(Size size, double scale) {
    if (!(size.width > 0 && size.height > 0 && scale > 0)) {
        return std::nullopt;
    }
    const double width = std::ceil(size.width * scale - 1e-9);
    const double height = std::ceil(size.height * scale - 1e-9);
    if (!(width * height <= static_cast<double>(kMaxImagePixels))) {
        return std::nullopt;
    }
    return PixelSize{static_cast<int>(width), static_cast<int>(height)};
}

} // namespace

std::optional<Canvas> Canvas::create(Size size, double scale, bool opaque) {
    return createOver(size, scale, opaque, {});
}

std::optional<Canvas> Canvas::create(Size size, double scale, bool opaque, Image&& finished) {
    return createOver(size, scale, opaque,
                      std::move(finished).reclaimPixels().value_or(std::vector<std::uint32_t>()));
}

std::optional<Canvas> Canvas::createOver(Size size, double scale, bool opaque,
                                         std::vector<std::uint32_t> bitmap) {
    const auto pixelSize = bitmapSize(size, scale);
    if (!pixelSize) {
        return std::nullopt;
    }
    auto impl = std::make_unique<Impl>();
    impl->size = size;
    impl->scale = scale;
    impl->opaque = opaque;
    impl->pixelWidth = pixelSize->width;
    impl->pixelHeight = pixelSize->height;
    const std::size_t pixelCount =
        static_cast<std::size_t>(impl->pixelWidth) * static_cast<std::size_t>(impl->pixelHeight);
    if (bitmap.size() == pixelCount) {
        std::fill(bitmap.begin(), bitmap.end(), 0u);
    } else {
        bitmap.assign(pixelCount, 0u);
    }
    impl->pixels = std::move(bitmap);
    // Pixels of 32 bits make cairo's row stride exactly the width in words.
    cairo::Surface surface(
        cairo_image_surface_create_for_data(reinterpret_cast<unsigned char*>(impl->pixels.data()),
                                            opaque ? CAIRO_FORMAT_RGB24 : CAIRO_FORMAT_ARGB32,
                                            impl->pixelWidth, impl->pixelHeight, impl->pixelWidth * 4));
    if (cairo_surface_status(surface.get()) != CAIRO_STATUS_SUCCESS) {
        return std::nullopt;
    }
    cairo::Context context(cairo_create(surface.get()));
    cairo_scale(context.get(), scale, scale);
    impl->levels.emplace_back(std::move(surface), std::move(context));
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
    cairo_save(level.context.get());
    level.savedAlphas.push_back(level.alpha);
}

void Canvas::restore() {
    Level& level = impl_->top();
    if (level.savedAlphas.empty()) {
        return;
    }
    cairo_restore(level.context.get());
    level.alpha = level.savedAlphas.back();
    level.savedAlphas.pop_back();
}

void Canvas::translate(double dx, double dy) {
    concat(AffineTransform::translation(dx, dy));
}
void Canvas::scaleBy(double sx, double sy) {
    concat(AffineTransform::scale(sx, sy));
}
void Canvas::rotate(double angle) {
    if (!std::isfinite(angle)) {
        drawNothingMore(impl_->top().context.get());
        return;
    }
    cairo_rotate(impl_->top().context.get(), angle);
}

void Canvas::concat(const AffineTransform& transform) {
    cairo_t* context = impl_->top().context.get();
    cairo_matrix_t matrix{transform.a, transform.b, transform.c, transform.d, transform.tx, transform.ty};
    cairo_matrix_t combined;
    cairo_get_matrix(context, &combined);
    cairo_matrix_multiply(&combined, &matrix, &combined);
    const double values[] = {combined.xx, combined.yx, combined.xy, combined.yy, combined.x0, combined.y0};
    // Cairo refuses a transform that flattens the plane (a view scaled to nothing) by stopping
    // the whole canvas; such a view draws nothing, and everything else still does.
    if (!std::ranges::all_of(values, [](double value) { return std::isfinite(value); }) ||
        cairo_matrix_invert(&combined) != CAIRO_STATUS_SUCCESS) {
        drawNothingMore(context);
        return;
    }
    cairo_transform(context, &matrix);
}

AffineTransform Canvas::transform() const {
    cairo_matrix_t matrix;
    cairo_get_matrix(impl_->top().context.get(), &matrix);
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
    cairo_t* context = impl_->top().context.get();
    addPath(context, path);
    cairo_set_fill_rule(context, cairoRule(rule));
    setColor(context, color, alpha());
    cairo_fill(context);
}

void Canvas::fillRect(const Rect& rect, const Color& color) {
    fill(Path::rect(rect), color);
}

void Canvas::stroke(const Path& path, const Color& color, const StrokeStyle& style) {
    cairo_t* context = impl_->top().context.get();
    if (!std::isfinite(style.width)) {
        return;
    }
    addPath(context, path);
    cairo_set_line_width(context, std::max(0.0, reachableLength(context, style.width)));
    cairo_set_line_cap(context, style.cap == LineCap::round    ? CAIRO_LINE_CAP_ROUND
                                : style.cap == LineCap::square ? CAIRO_LINE_CAP_SQUARE
                                                               : CAIRO_LINE_CAP_BUTT);
    cairo_set_line_join(context, style.join == LineJoin::round   ? CAIRO_LINE_JOIN_ROUND
                                 : style.join == LineJoin::bevel ? CAIRO_LINE_JOIN_BEVEL
                                                                 : CAIRO_LINE_JOIN_MITER);
    cairo_set_miter_limit(context, std::isfinite(style.miterLimit) ? std::max(1.0, style.miterLimit) : 10.0);
    // Cairo stops the canvas for dashes that are negative, no number or all nothing: such a line
    // is drawn solid.
    const bool dashed =
        std::ranges::all_of(style.dashes, [](double dash) { return std::isfinite(dash) && dash >= 0; }) &&
        std::ranges::any_of(style.dashes, [](double dash) { return dash > 0; });
    cairo_set_dash(context, dashed ? style.dashes.data() : nullptr,
                   dashed ? static_cast<int>(style.dashes.size()) : 0,
                   std::isfinite(style.dashPhase) ? style.dashPhase : 0);
    setColor(context, color, alpha());
    cairo_stroke(context);
}

void Canvas::clearRect(const Rect& rect) {
    cairo_t* context = impl_->top().context.get();
    cairo_save(context);
    cairo_set_operator(context, CAIRO_OPERATOR_CLEAR);
    addPath(context, Path::rect(rect));
    cairo_fill(context);
    cairo_restore(context);
}

void Canvas::clip(const Path& path, FillRule rule) {
    cairo_t* context = impl_->top().context.get();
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
    cairo_clip_extents(impl_->top().context.get(), &x1, &y1, &x2, &y2);
    if (x2 <= x1 || y2 <= y1) {
        return std::nullopt;
    }
    return Rect{x1, y1, x2 - x1, y2 - y1};
}

void Canvas::drawImage(const Image& image, const Rect& rect, Interpolation interpolation) {
    const double alpha = this->alpha();
    paintImage(impl_->top().context.get(), image, rect, interpolation,
               [alpha](cairo_t* context, cairo_pattern_t* pattern) {
                   cairo_set_source(context, pattern);
                   cairo_paint_with_alpha(context, alpha);
               });
}

void Canvas::drawImageMask(const Image& image, const Rect& rect, const Color& color,
                           Interpolation interpolation) {
    const double alpha = this->alpha();
    paintImage(impl_->top().context.get(), image, rect, interpolation,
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
    cairo_save(parent.context.get());
    cairo_identity_matrix(parent.context.get());
    cairo_clip_extents(parent.context.get(), &x1, &y1, &x2, &y2);
    cairo_restore(parent.context.get());
    Rect area{x1 - margin, y1 - margin, x2 - x1 + 2 * margin, y2 - y1 + 2 * margin};
    if (contentBounds) {
        cairo_save(parent.context.get());
        addPath(parent.context.get(), Path::rect(*contentBounds));
        cairo_identity_matrix(parent.context.get());
        cairo_path_extents(parent.context.get(), &x1, &y1, &x2, &y2);
        cairo_new_path(parent.context.get());
        cairo_restore(parent.context.get());
        area = area.intersection(Rect{x1, y1, x2 - x1, y2 - y1}.insetBy(-margin, -margin)).value_or(Rect{});
    }
    const double left = std::floor(area.minX());
    const double top = std::floor(area.minY());
    const int width = static_cast<int>(std::max(1.0, std::ceil(area.maxX()) - left));
    const int height = static_cast<int>(std::max(1.0, std::ceil(area.maxY()) - top));

    cairo::Surface surface(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height));
    cairo_surface_set_device_offset(surface.get(), -left, -top);
    cairo::Context context(cairo_create(surface.get()));
    cairo_matrix_t matrix;
    cairo_get_matrix(parent.context.get(), &matrix);
    cairo_set_matrix(context.get(), &matrix);
    Level layer(std::move(surface), std::move(context));
    layer.layerAlpha = std::clamp(alpha, 0.0, 1.0) * parent.alpha;
    layer.shadow = shadow;
    impl_->levels.push_back(std::move(layer));
}

void Canvas::endLayer() {
    if (impl_->levels.size() < 2) {
        return;
    }
    const Level layer = std::move(impl_->levels.back());
    impl_->levels.pop_back();
    cairo_surface_flush(layer.surface.get());
    cairo_t* context = impl_->top().context.get();
    cairo_save(context);
    cairo_identity_matrix(context);
    if (layer.shadow && layer.shadow->color.alpha > 0) {
        const double scale = impl_->scale;
        if (const cairo::Surface mask =
                blurredCoverage(layer.surface.get(), layer.shadow->blurRadius * scale / 2)) {
            setColor(context, layer.shadow->color, layer.layerAlpha);
            cairo_mask_surface(context, mask.get(), layer.shadow->offset.width * scale,
                               layer.shadow->offset.height * scale);
        }
    }
    cairo_set_source_surface(context, layer.surface.get(), 0, 0);
    cairo_paint_with_alpha(context, layer.layerAlpha);
    cairo_restore(context);
}

Image Canvas::makeImage() const {
    cairo_surface_flush(impl_->levels.front().surface.get());
    return impl_->imageOf(impl_->pixels);
}

Image Canvas::takeImage() && {
    cairo_surface_flush(impl_->levels.front().surface.get());
    impl_->levels.clear();
    const Image image = impl_->imageOf(std::move(impl_->pixels));
    impl_.reset();
    return image;
}

} // namespace platform::graphics
