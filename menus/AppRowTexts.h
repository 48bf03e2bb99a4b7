#pragma once

#include <string>

namespace harrowmere {

// The date of an app's row, "MM/dd/yyyy, hh:mm a" with "AM" and "PM", in the device's locale
// and time zone. The calendar year: the week-based year would show the next year for the last
// days of December.
std::string statusDateText(double secondsSince1970);

// "iTunes Version: " and the shortest decimal that reads back as the number, whole numbers
// with ".0" (3 gives "3.0").
std::string versionText(double version);

} // namespace harrowmere
