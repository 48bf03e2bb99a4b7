#pragma once

#include "platform/core/JsonAccess.h"
#include "platform/core/Settings.h"
#include "platform/graphics/Geometry.h"

#include <memory>
#include <string>

namespace platform::ui {
class View;
class Label;
class Button;
class WebView;
} // namespace platform::ui

namespace harrowmere {

// The names one key set gives the look of labels and buttons.
struct LookKeys {
    std::string backgroundColor;
    std::string fontColor;
    std::string fontSize;
    std::string alpha;
};

// Background "clear" and text colour "#000000" unless given; the font only when a size text
// is given; the alpha only when it is a number.
void applyLabelLook(platform::ui::Label& label, const platform::Json& element, const LookKeys& keys);
void applyButtonLook(platform::ui::Button& button, const platform::Json& element, const LookKeys& keys);
// The alpha of a number text; other values leave it alone.
void applyAlpha(platform::ui::View& view, const platform::Json& element, const std::string& key);

inline constexpr platform::Setting webElementDefaultPageSetting{"web-element.default-page",
                                                                "http://www.google.com"};

// A page element already loading: the configured address percent-encoded, else the default
// page (a setting); an address that makes no URL leaves it blank.
std::shared_ptr<platform::ui::View> makeWebElement(const platform::Json& element,
                                                   const std::string& addressKey,
                                                   const platform::graphics::Rect& frame);

} // namespace harrowmere
