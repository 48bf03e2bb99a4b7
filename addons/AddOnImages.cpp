/*
 * Moves pictures between files and memory: one way reads a whole file and decodes it, the other
 * encodes to PNG and writes the bytes in one atomic step.
 */
#include "addons/AddOnImages.h"

#include "platform/core/AtomicFile.h"
#include "platform/core/FileContents.h"
#include "platform/graphics/ImageCodec.h"

namespace harrowmere {

std::optional<platform::graphics::Image> imageAtPath(const std::filesystem::path& path) {
    const auto bytes = platform::readFileContents(path);
    if (!bytes) {
        return std::nullopt;
    }
    // The span only views `bytes`, which must live until decoding is done.
    auto image = platform::graphics::decodeImage(
        std::span(reinterpret_cast<const std::uint8_t*>(bytes->data()), bytes->size()));
    if (!image) {
        return std::nullopt;
    }
    return std::move(image).value();
}

platform::Result<void> writePng(const platform::graphics::Image& image, const std::filesystem::path& path) {
    // Encoding comes before the file is touched, so a picture that cannot be encoded changes
    // nothing on disk.
    const auto png = platform::graphics::encodePng(image);
    if (!png) {
        return platform::Error{"The picture could not be encoded as PNG."};
    }
    return platform::writeFileAtomically(
        path, std::string_view(reinterpret_cast<const char*>(png->data()), png->size()));
}

} // namespace harrowmere
