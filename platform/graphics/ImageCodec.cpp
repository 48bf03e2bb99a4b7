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

std::uint32_t bigEndian(std::span<const std::uint8_t> bytes, std::size_t at, std::size_t count) {
    std::uint32_t value = 0;
    for (std::size_t i = 0; i < count; ++i) {
        value = value << 8 | bytes[at + i];
    }
    return value;
}

Result<PixelDimensions> pngDimensions(std::span<const std::uint8_t> bytes) {
    // The signature, then the IHDR chunk's length and type, then width and height.
    if (bytes.size() < 24 || !std::equal(bytes.begin() + 12, bytes.begin() + 16, "IHDR")) {
        return Error{"a PNG without its header"};
    }
    const std::uint32_t width = bigEndian(bytes, 16, 4);
    const std::uint32_t height = bigEndian(bytes, 20, 4);
    if (width == 0 || height == 0 || width > 0x7FFFFFFF || height > 0x7FFFFFFF) {
        return Error{"a PNG with an impossible size"};
    }
    return PixelDimensions{static_cast<int>(width), static_cast<int>(height)};
}

Result<PixelDimensions> gifDimensions(std::span<const std::uint8_t> bytes) {
    if (bytes.size() < 10) {
        return Error{"a GIF without its logical screen"};
    }
    return PixelDimensions{bytes[6] | bytes[7] << 8, bytes[8] | bytes[9] << 8};
}

// The first start-of-frame segment gives the size; the segments before it are skipped by
// their lengths.
Result<PixelDimensions> jpegDimensions(std::span<const std::uint8_t> bytes) {
    std::size_t at = 2;
    while (at + 4 <= bytes.size()) {
        if (bytes[at] != 0xFF) {
            return Error{"a JPEG whose segments do not read"};
        }
        const std::uint8_t marker = bytes[at + 1];
        if (marker == 0xFF) {
            ++at;
            continue;
        }
        if (marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7)) {
            at += 2;
            continue;
        }
        const std::size_t length = bigEndian(bytes, at + 2, 2);
        const bool startOfFrame =
            marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
        if (startOfFrame) {
            if (at + 9 > bytes.size()) {
                break;
            }
            return PixelDimensions{static_cast<int>(bigEndian(bytes, at + 7, 2)),
                                   static_cast<int>(bigEndian(bytes, at + 5, 2))};
        }
        if (length < 2) {
            return Error{"a JPEG whose segments do not read"};
        }
        at += 2 + length;
    }
    return Error{"a JPEG without a frame header"};
}

} // namespace

Result<PixelDimensions> readImageDimensions(std::span<const std::uint8_t> bytes) {
    const auto format = detectImageFormat(bytes);
    if (!format) {
        return Error{"not a PNG, JPEG or GIF image"};
    }
    switch (*format) {
    case ImageFormat::png:
        return pngDimensions(bytes);
    case ImageFormat::jpeg:
        return jpegDimensions(bytes);
    case ImageFormat::gif:
        break;
    }
    return gifDimensions(bytes);
}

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
        return Error{"not a PNG, JPEG or GIF image"};
    }
    switch (*format) {
    case ImageFormat::png:
        return decodePng(bytes, scale);
    case ImageFormat::jpeg:
        return decodeJpeg(bytes, scale);
    case ImageFormat::gif:
        break;
    }
    return TRY(GifDecoder::decode(bytes, scale, 1)).frames.front().image;
}

Result<Image> readImageFile(const std::filesystem::path& path, double scale) {
    std::error_code error;
    const std::uintmax_t size = std::filesystem::file_size(path, error);
    if (error) {
        return Error{"cannot read " + path.string() + ": " + error.message()};
    }
    if (size > kMaxImageFileBytes) {
        return Error{path.string() + " is too large for an image"};
    }
    std::ifstream file(path, std::ios::binary);
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(size));
    if (!file.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()))) {
        return Error{"cannot read " + path.string()};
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
