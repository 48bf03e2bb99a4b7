/*
 * Reads typed values out of an element dictionary. The readers here go through elementText, so its
 * rule of what counts as a value holds for numbers, colours, sizes and counts alike. The
 * converters then differ in how they treat bad text: some report nothing, others fall back or
 * clamp.
 */
#include "builder/elements/ElementKeys.h"

#include "builder/elements/DesignCanvas.h"
#include "foundation/HexColor.h"
#include "platform/core/Numbers.h"
#include "runtime/VelkHelper.h"

#include <algorithm>

namespace harrowmere {

namespace {
constexpr double fallbackFontSize = 14;
}

std::optional<std::string> elementText(const platform::Json& element, std::string_view key) {
    return platform::jsonText(element, key);
}

std::optional<double> elementNumber(const platform::Json& element, std::string_view key) {
    const auto text = elementText(element, key);
    return text ? platform::decimalNumber(*text) : std::nullopt;
}

bool elementLockFlag(const platform::Json& element, std::string_view key) {
    return elementText(element, key).has_value();
}

platform::graphics::Color elementColor(const platform::Json& element, std::string_view key,
                                       std::string_view fallback) {
    const auto text = elementText(element, key);
    // The fallback goes through the same hex parser as a configured colour, so it must be a text
    // that parser understands.
    return initWithHexString(text ? std::string_view(*text) : fallback);
}

std::optional<double> elementFontSize(const platform::Json& element, std::string_view key) {
    const auto text = elementText(element, key);
    if (!text) {
        return std::nullopt;
    }
    const auto size = platform::decimalNumber(*text);
    // Both limits are exclusive: "0", "-3" and "10000" give 14 points just as "abc" does, while
    // "9999.5" is kept.
    return size && *size > 0 && *size < 10000 ? *size : fallbackFontSize;
}

std::optional<platform::graphics::Rect> elementDesignFrame(const platform::Json& element,
                                                           const DesignFrameKeys& keys) {
    const auto width = elementNumber(element, keys.width);
    const auto height = elementNumber(element, keys.height);
    const auto top = elementNumber(element, keys.top);
    const auto left = elementNumber(element, keys.left);
    if (!width || !height || !top || !left) {
        return std::nullopt;
    }
    // elementFrame takes left and top first, unlike the order of the reads above; all four are
    // doubles, so a swap would compile unnoticed.
    return elementFrame(*left, *top, *width, *height);
}

std::optional<int> elementLoopCount(const platform::Json& element, std::string_view key) {
    const auto text = elementText(element, key);
    const auto count = text ? platform::wholeNumber(*text) : std::nullopt;
    if (!count) {
        return std::nullopt;
    }
    // 0 already plays without end; far larger counts mean the same.
    constexpr std::int64_t mostLoops = 1 << 30;
    // Clamping before the cast keeps the value within int: 2^30 fits. "-1" becomes 0 and so plays
    // without end.
    return static_cast<int>(std::clamp<std::int64_t>(*count, 0, mostLoops));
}

std::string legacyKey(std::string_view key) {
    std::string name(key);
    // On a tablet "left" becomes "leftIpad"; elsewhere the key is returned unchanged.
    if (VelkHelper::isIpad()) {
        name += "Ipad";
    }
    return name;
}

} // namespace harrowmere
