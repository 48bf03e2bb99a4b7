#include "menus/AppRowTexts.h"

#include "platform/core/Locale.h"

#include <charconv>
#include <cmath>
#include <unicode/dtfmtsym.h>
#include <unicode/locid.h>
#include <unicode/smpdtfmt.h>
#include <unicode/unistr.h>

namespace harrowmere {

std::string statusDateText(double secondsSince1970) {
    UErrorCode status = U_ZERO_ERROR;
    const icu::Locale locale(platform::currentLocaleIdentifier().c_str());
    icu::SimpleDateFormat format(icu::UnicodeString::fromUTF8("MM/dd/yyyy, hh:mm a"), locale, status);
    if (U_FAILURE(status)) {
        return {};
    }
    icu::DateFormatSymbols symbols(*format.getDateFormatSymbols());
    const icu::UnicodeString amPm[] = {icu::UnicodeString::fromUTF8("AM"),
                                       icu::UnicodeString::fromUTF8("PM")};
    symbols.setAmPmStrings(amPm, 2);
    format.setDateFormatSymbols(symbols);
    icu::UnicodeString text;
    format.format(secondsSince1970 * 1000.0, text);
    std::string result;
    return text.toUTF8String(result);
}

std::string versionText(double version) {
    char buffer[64];
    const auto written = std::to_chars(std::begin(buffer), std::end(buffer), version);
    std::string number(buffer, written.ptr);
    if (std::isfinite(version) && number.find_first_of(".e") == std::string::npos) {
        number += ".0";
    }
    return "iTunes Version: " + number;
}

} // namespace harrowmere
