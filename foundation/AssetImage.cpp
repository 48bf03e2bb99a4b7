#include "foundation/AssetImage.h"

#include "platform/core/Bundle.h"
#include "platform/graphics/ImageCodec.h"

#include <string>

namespace harrowmere {
namespace {

std::optional<platform::graphics::Image> readResource(const std::string& fileName, double scale) {
    const auto path = platform::Bundle::main().pathForResource(fileName, "png");
    if (!path) {
        return std::nullopt;
    }
    auto image = platform::graphics::readImageFile(*path, scale);
    if (!image) {
        return std::nullopt;
    }
    return std::move(*image);
}

} // namespace

std::optional<platform::graphics::Image> assetImage(std::string_view name) {
    if (auto doubleSize = readResource(std::string(name) + "@2x", 2)) {
        return doubleSize;
    }
    return readResource(std::string(name), 1);
}

} // namespace harrowmere
