/*
 * Formats the clock and battery texts that labels show, and keeps a clock label current through a
 * chain of delayed calls on the main run loop. Each update writes the text and posts the next one,
 * so one scheduling call starts the chain.
 */
#include "builder/elements/LiveLabelTexts.h"

#include "builder/elements/ElementViews.h"
#include "platform/core/LocalCalendar.h"
#include "platform/core/RunLoop.h"

#include <charconv>
#include <cstdio>

namespace harrowmere {

namespace {
constexpr double secondsPerMinute = 60;
}

std::string clockText(int hour, int minute) {
    // Hours 0 and 12 both show as 12; 13:05 becomes "1:05 PM".
    const int shownHour = hour % 12 == 0 ? 12 : hour % 12;
    char text[16];
    std::snprintf(text, sizeof text, "%d:%02d %s", shownHour, minute, hour < 12 ? "AM" : "PM");
    return text;
}

std::string currentClockText() {
    const auto now = platform::LocalCalendar::current().timeOfDay();
    return clockText(now.hour, now.minute);
}

std::string batteryText(double level) {
    // Written as a negation so that NaN also gives the empty text.
    if (!(level >= 0)) {
        return "";
    }
    // Narrowing to float drops the noise of the multiplication: 0.07 * 100 is slightly above 7 as
    // a double, but prints as "7" and ends as "7.0".
    const auto percent = static_cast<float>(level * 100);
    char digits[32];
    const auto written = std::to_chars(digits, digits + sizeof digits, percent);
    std::string text(digits, written.ptr);
    if (text.find_first_of(".e") == std::string::npos) {
        text += ".0";
    }
    return text;
}

void scheduleTimeLabelUpdate(const std::shared_ptr<UltimateLabel>& label, double seconds) {
    // The weak pointer lets the label go while a call is pending; that call then does nothing and
    // the chain ends.
    platform::RunLoop::main().postAfter(seconds, [weak = std::weak_ptr(label)] {
        if (const auto live = weak.lock()) {
            updateTimeLabel(live);
        }
    });
}

void updateTimeLabel(const std::shared_ptr<UltimateLabel>& label) {
    label->setText(currentClockText());
    scheduleTimeLabelUpdate(label, secondsPerMinute);
}

} // namespace harrowmere
