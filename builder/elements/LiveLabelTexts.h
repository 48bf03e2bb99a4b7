#pragma once

#include <memory>
#include <optional>
#include <string>

namespace harrowmere {

class UltimateLabel;

// A 12-hour clock: "12:07 AM" just after midnight, "12:05 PM" just after noon, "1:00 PM".
std::string clockText(int hour, int minute);
// The clock text of the local calendar now.
std::string currentClockText();

// The battery level in percent with at least one decimal ("75.0"), or the empty text when
// the level is unknown (negative).
std::string batteryText(double level);

// Writes the current clock text into the label at the start of each minute while the label
// exists; the first write is the one at the next whole minute.
void scheduleTimeLabelUpdate(const std::shared_ptr<UltimateLabel>& label, double seconds);
void updateTimeLabel(const std::shared_ptr<UltimateLabel>& label);

} // namespace harrowmere
