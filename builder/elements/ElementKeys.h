#pragma once

#include "platform/core/JsonAccess.h"
#include "platform/graphics/Color.h"
#include "platform/graphics/Geometry.h"

#include <optional>
#include <string>
#include <string_view>

namespace harrowmere {

// How builders read an element dictionary: only a JSON text is a value, numbers and colours
// included; a value of any other type counts as missing.

std::optional<std::string> elementText(const platform::Json& element, std::string_view key);
// A text that is one number as a whole.
std::optional<double> elementNumber(const platform::Json& element, std::string_view key);
// A text of any content locks, "false" and the empty text included.
bool elementLockFlag(const platform::Json& element, std::string_view key);
// "clear" when missing.
platform::graphics::Color elementColor(const platform::Json& element, std::string_view key,
                                       std::string_view fallback);
// Only when the key holds a text: its number, or 14 points when it is no number.
std::optional<double> elementFontSize(const platform::Json& element, std::string_view key);

// The names of an element's four design numbers.
struct DesignFrameKeys {
    std::string left;
    std::string top;
    std::string width;
    std::string height;
};
// The element's frame by the design-canvas rule, or nothing when one of the four is no
// number text or the frame cannot be made (elementFrame).
std::optional<platform::graphics::Rect> elementDesignFrame(const platform::Json& element,
                                                           const DesignFrameKeys& keys);

// A GIF's loop count from a whole-number text.
std::optional<int> elementLoopCount(const platform::Json& element, std::string_view key);

// The first key set reads every key of an element with "Ipad" appended on tablets.
std::string legacyKey(std::string_view key);

} // namespace harrowmere
