#include "platform/graphics/ImageCodec.h"

#include "platform/graphics/internal/GifDecoder.h"

#include <algorithm>
#include <fstream>
#include <numeric>

namespace platform::graphics {

namespace {

// No supported file of an image within the pixel budget comes near this size.
constexpr std::uintmax_t kMaxImageFileBytes = 256u * 1024 * 1024;

bool startsWith(std::span<const std::uint8_t> bytes, std::initializer_list<std::uint8_t> magic) {
    return bytes.size() >= magic.size() && std::equal(magic.begin(), magic.end(), bytes.begin());
}

} // namespace

std::optional<ImageFormat> detectImageFormat(std::span<const std::uint8_t> bytes) {
    if (startsWith(bytes, {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'})) {
        return ImageFormat::png;
    }
    if (startsWith(bytes, {0xFF, 0xD8, 0xFF})) {
        return ImageFormat::jpeg;
    }
    if (startsWith(bytes, {'G', 'I', 'F', '8', '7', 'a'}) ||
        startsWith(bytes, {'G', 'I', 'F', '8', '9', 'a'})) {
        return ImageFormat::gif;
    }
    return std::nullopt;
}

Result<Image> decodeImage(std::span<const std::uint8_t> bytes, double scale) {
    const auto format = detectImageFormat(bytes);
    if (!format) {
        return Failure{"not a PNG, JPEG or GIF image"};
    }
    switch (*format) {
    case ImageFormat::png:
        return decodePng(bytes, scale);
    case ImageFormat::jpeg:
        return decodeJpeg(bytes, scale);
    case ImageFormat::gif:
        break;
    }
    auto animation = GifDecoder::decode(bytes, scale, 1);
    if (!animation) {
        return Failure{animation.error()};
    }
    return std::move(animation).value().frames.front().image;
}

Result<Image> readImageFile(const std::filesystem::path& path, double scale) {
    std::error_code error;
    const std::uintmax_t size = std::filesystem::file_size(path, error);
    if (error) {
        return Failure{"cannot read " + path.string() + ": " + error.message()};
    }
    if (size > kMaxImageFileBytes) {
        return Failure{path.string() + " is too large for an image"};
    }
    std::ifstream file(path, std::ios::binary);
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(size));
    if (!file.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()))) {
        return Failure{"cannot read " + path.string()};
    }
    return decodeImage(bytes, scale);
}

Result<AnimatedImage> decodeGif(std::span<const std::uint8_t> bytes, double scale) {
    return GifDecoder::decode(bytes, scale, std::numeric_limits<std::size_t>::max());
}

double AnimatedImage::duration() const {
    return std::accumulate(frames.begin(), frames.end(), 0.0,
                           [](double sum, const AnimationFrame& frame) { return sum + frame.delay; });
}

} // namespace platform::graphics
