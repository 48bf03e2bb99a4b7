/*
 * Joins the pieces of a failure line and prints it; with the default argument, the number is that
 * of the line that makes the call.
 */
#include "places/PlacesConsole.h"

#include "platform/core/ConsoleLog.h"

#include <string>

namespace harrowmere {

void placesErrorLine(std::string_view opening, std::string_view function, std::string_view closing,
                     int line) {
    std::string text(opening);
    text += function;
    text += "' line: '";
    text += std::to_string(line);
    text += closing;
    platform::consoleLine(text);
}

} // namespace harrowmere
