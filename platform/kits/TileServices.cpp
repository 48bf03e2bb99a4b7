#include "platform/kits/TileServices.h"

namespace platform::kits {
namespace {

const Setting* ownSetting(MapType type) {
    switch (type) {
    case MapType::terrain:
        return &TileServices::terrainSetting;
    case MapType::satellite:
        return &TileServices::satelliteSetting;
    case MapType::hybrid:
        return &TileServices::hybridSetting;
    case MapType::normal:
    case MapType::none:
        break;
    }
    return nullptr;
}

} // namespace

std::optional<Result<TileTemplate>> TileServices::templateFor(MapType type) {
    if (type == MapType::none) {
        return std::nullopt;
    }
    auto& settings = Settings::shared();
    std::string text;
    if (const auto* own = ownSetting(type)) {
        text = settings.value(*own);
    }
    if (text.empty()) {
        text = settings.value(normalSetting);
    }
    if (text.empty()) {
        return std::nullopt;
    }
    return TileTemplate::parse(text);
}

std::string TileServices::attribution() {
    return Settings::shared().value(attributionSetting);
}

} // namespace platform::kits
