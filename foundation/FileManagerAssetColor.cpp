#include "foundation/FileManagerAssetColor.h"

namespace harrowmere {
namespace {

AssetColorSource& installedSource() {
    static AssetColorSource source;
    return source;
}

} // namespace

std::optional<platform::graphics::Color> fileManagerAssetColor() {
    const auto& source = installedSource();
    return source ? source() : std::nullopt;
}

void setFileManagerAssetColorSource(AssetColorSource source) {
    installedSource() = std::move(source);
}

} // namespace harrowmere
