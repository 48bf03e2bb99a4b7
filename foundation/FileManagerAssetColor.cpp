#include "foundation/FileManagerAssetColor.h"

#include "platform/core/ProcessState.h"

namespace harrowmere {
namespace {

AssetColorSource& installedSource() {
    struct Holder {
        AssetColorSource source;
    };
    return platform::ProcessState::current().member<Holder>().source;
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
