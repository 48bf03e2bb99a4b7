#pragma once

#include "platform/core/KeyedArchiver.h"
#include "platform/core/KeyedUnarchiver.h"
#include "platform/graphics/Color.h"

#include <optional>
#include <string_view>

namespace platform::ui {

// A colour in a keyed archive: its four components, each brought within 0–1 when read back.
void encodeColor(KeyedArchiver& archiver, std::string_view key, const graphics::Color& color);
std::optional<graphics::Color> decodeColor(const KeyedUnarchiver& unarchiver, std::string_view key);

} // namespace platform::ui
