#pragma once

#include "platform/graphics/Color.h"

#include <string_view>

namespace harrowmere {

// The colour of a configuration's colour text: "clear" in any letter case is transparent;
// otherwise the text, trimmed of white space, with one leading "#" dropped, is read as a
// hexadecimal RGB number. Never fails: unreadable text is opaque black.
platform::graphics::Color initWithHexString(std::string_view text);

} // namespace harrowmere
