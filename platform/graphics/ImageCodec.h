#pragma once

#include "platform/core/Result.h"
#include "platform/graphics/Image.h"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <vector>

// Decoding and encoding of image files. Every decoder takes untrusted bytes: a corrupt,
// truncated or oversized file gives an error text, never a crash, and no decoder allocates for a
// header's claimed size before checking it against kMaxImagePixels. Safe on any thread.
namespace platform::graphics {

enum class ImageFormat { png, jpeg, gif };

// From the file's leading bytes, whatever its name says.
std::optional<ImageFormat> detectImageFormat(std::span<const std::uint8_t> bytes);

struct PixelDimensions {
    int width = 0;
    int height = 0;
};

// A PNG's, JPEG's or GIF's size in pixels, read from its header alone, so that a caller can
// refuse a picture by its size before anything is decoded.
Result<PixelDimensions> readImageDimensions(std::span<const std::uint8_t> bytes);

// A PNG, JPEG or GIF (its first frame) at the given scale.
Result<Image> decodeImage(std::span<const std::uint8_t> bytes, double scale = 1);
Result<Image> readImageFile(const std::filesystem::path& path, double scale = 1);
Result<Image> decodePng(std::span<const std::uint8_t> bytes, double scale = 1);
Result<Image> decodeJpeg(std::span<const std::uint8_t> bytes, double scale = 1);

struct AnimationFrame {
    Image image;
    double delay; // seconds this frame stays up; 0 when the file gives none
};

// Every frame of a GIF, each the full logical screen composed with the earlier frames as their
// disposal methods leave it.
struct AnimatedImage {
    std::vector<AnimationFrame> frames;
    // Repetitions given by the file's looping extension: 0 means forever. Absent when the file
    // has no looping extension.
    std::optional<int> loopCount;

    double duration() const;
};

// All frames of the composed animation together may hold at most this many pixels.
inline constexpr std::int64_t kMaxAnimationPixels = 2 * kMaxImagePixels;
// However small its screen, an animation may have at most this many frames.
inline constexpr std::size_t kMaxAnimationFrames = 10000;

Result<AnimatedImage> decodeGif(std::span<const std::uint8_t> bytes, double scale = 1);

// Nothing only when the encoder fails.
std::optional<std::vector<std::uint8_t>> encodePng(const Image& image);
// Quality from 0 (smallest) to 1 (best). JPEG has no alpha: transparent areas come out black.
std::optional<std::vector<std::uint8_t>> encodeJpeg(const Image& image, double quality);

} // namespace platform::graphics
