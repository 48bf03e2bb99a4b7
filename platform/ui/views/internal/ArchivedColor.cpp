#include "platform/ui/views/internal/ArchivedColor.h"

#include <algorithm>
#include <cmath>

namespace platform::ui {

void encodeColor(KeyedArchiver& archiver, std::string_view key, const graphics::Color& color) {
    archiver.encodeDoubles(key, {color.red, color.green, color.blue, color.alpha});
}

std::optional<graphics::Color> decodeColor(const KeyedUnarchiver& unarchiver, std::string_view key) {
    const auto values = unarchiver.decodeDoubles(key, 4);
    if (!values) {
        return std::nullopt;
    }
    const auto component = [&](std::size_t index) {
        const double value = (*values)[index];
        return std::isfinite(value) ? std::clamp(value, 0.0, 1.0) : 0.0;
    };
    return graphics::Color{component(0), component(1), component(2), component(3)};
}

} // namespace platform::ui
