#pragma once

#include <string_view>

namespace harrowmere {

// The place screens' console failure line:
//   <type> Error: function: '<function>' line: '<line><closing>
// where the closing text begins with the quote that ends the line number, e.g. "'. Oops".
void placesErrorLine(std::string_view type, std::string_view function, std::string_view closing,
                     int line = __builtin_LINE());

} // namespace harrowmere
