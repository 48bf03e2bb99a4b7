/*
 * Works out the main screen's size and scale from the settings at each call and keeps nothing, so
 * a changed setting or idiom shows at the next call. Width and height fall back separately: a
 * width set alone is paired with the idiom's default height.
 */
#include "platform/ui/application/Screen.h"

#include "platform/core/ProcessState.h"
#include "platform/core/Settings.h"
#include "platform/ui/application/Device.h"

#include <charconv>
#include <cmath>
#include <optional>
#include <string>

namespace platform::ui {

namespace {

// A positive finite number, or nothing for an empty or malformed setting.
std::optional<double> positiveNumber(const Setting& setting) {
    const std::string text = Settings::shared().value(setting);
    double number = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
    // from_chars stops at the first character it can't use, so the end check is what refuses
    // "375pt"; it also reads "inf" and "nan", hence isfinite.
    if (text.empty() || error != std::errc{} || end != text.data() + text.size() || !std::isfinite(number) ||
        number <= 0) {
        return std::nullopt;
    }
    return number;
}

} // namespace

Screen& Screen::main() {
    return ProcessState::current().member<Screen>([] { return new Screen; });
}

graphics::Rect Screen::bounds() const {
    const bool pad = Device::current().isPad();
    const double width = positiveNumber(screenWidthSetting).value_or(pad ? 768 : 375);
    const double height = positiveNumber(screenHeightSetting).value_or(pad ? 1024 : 667);
    return {0, 0, width, height};
}

double Screen::scale() const {
    return positiveNumber(screenScaleSetting).value_or(defaultScale);
}

} // namespace platform::ui
