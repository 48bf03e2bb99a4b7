#pragma once

#include <string_view>

namespace harrowmere {

// The place screens' console failure line:
//   <opening><function>' line: '<line><closing>
// where the opening names the type, e.g. "VelkNearMeHelper Error: function: '", and the closing
// begins with the quote that ends the line number, e.g. "'. Oops".
void placesErrorLine(std::string_view opening, std::string_view function, std::string_view closing,
                     int line = __builtin_LINE());

} // namespace harrowmere
