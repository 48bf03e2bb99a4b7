#include "platform/graphics/ImageCodec.h"

#include <cstring>
#include <png.h>

// libpng's simplified interface keeps its setjmp/longjmp error handling inside libpng, so no
// C++ frame is ever jumped over here.
namespace platform::graphics {

namespace {

class PngImage {
public:
    PngImage() {
        std::memset(&image_, 0, sizeof image_);
        image_.version = PNG_IMAGE_VERSION;
    }
    ~PngImage() { png_image_free(&image_); }
    PngImage(const PngImage&) = delete;
    PngImage& operator=(const PngImage&) = delete;

    png_image* operator->() { return &image_; }
    png_image* get() { return &image_; }
    std::string failure(const char* what) const { return std::string(what) + ": " + image_.message; }

private:
    png_image image_;
};

} // namespace

Result<Image> decodePng(std::span<const std::uint8_t> bytes, double scale) {
    PngImage png;
    if (!png_image_begin_read_from_memory(png.get(), bytes.data(), bytes.size())) {
        return Error{png.failure("unreadable PNG header")};
    }
    const std::int64_t pixelCount = std::int64_t{png->width} * png->height;
    if (png->width == 0 || png->height == 0 || pixelCount > kMaxImagePixels) {
        return Error{"PNG is " + std::to_string(png->width) + "×" + std::to_string(png->height) +
                     " pixels, beyond the image budget"};
    }
    png->format = PNG_FORMAT_RGBA;
    std::vector<std::uint8_t> rgba(static_cast<std::size_t>(pixelCount) * 4);
    if (!png_image_finish_read(png.get(), nullptr, rgba.data(), 0, nullptr)) {
        return Error{png.failure("corrupt PNG data")};
    }
    std::vector<std::uint32_t> pixels(static_cast<std::size_t>(pixelCount));
    for (std::size_t i = 0; i < pixels.size(); ++i) {
        pixels[i] = premultipliedPixel(rgba[4 * i], rgba[4 * i + 1], rgba[4 * i + 2], rgba[4 * i + 3]);
    }
    auto image = Image::fromPremultipliedPixels(static_cast<int>(png->width), static_cast<int>(png->height),
                                                std::move(pixels), scale);
    if (!image) {
        return Error{"PNG decoded to an unusable bitmap"};
    }
    return std::move(*image);
}

std::optional<std::vector<std::uint8_t>> encodePng(const Image& image) {
    std::vector<std::uint8_t> rgba;
    rgba.reserve(image.premultipliedPixels().size() * 4);
    for (const std::uint32_t pixel : image.premultipliedPixels()) {
        const StraightRgba straight = straightComponents(pixel);
        rgba.insert(rgba.end(), {straight.red, straight.green, straight.blue, straight.alpha});
    }
    PngImage png;
    png->width = static_cast<png_uint_32>(image.pixelWidth());
    png->height = static_cast<png_uint_32>(image.pixelHeight());
    png->format = PNG_FORMAT_RGBA;
    png_alloc_size_t size = 0;
    if (!png_image_write_to_memory(png.get(), nullptr, &size, 0, rgba.data(), 0, nullptr)) {
        return std::nullopt;
    }
    std::vector<std::uint8_t> encoded(size);
    if (!png_image_write_to_memory(png.get(), encoded.data(), &size, 0, rgba.data(), 0, nullptr)) {
        return std::nullopt;
    }
    encoded.resize(size);
    return encoded;
}

} // namespace platform::graphics
