#pragma once

#include "platform/graphics/Geometry.h"

#include <optional>
#include <string>

namespace harrowmere::program::fixtures {

// The line of a view-tree dump that shows a text beginning so, and the line of the view it
// lies in (the nearest line above it that is indented less); both empty when no line shows it.
struct DumpedText {
    std::string line;
    std::string container;
};
DumpedText lineShowing(const std::string& dump, const std::string& text);

// The rectangle written "(X,Y WxH)" right after the marker in a dump line.
std::optional<platform::graphics::Rect> rectAfter(const std::string& line, const std::string& marker);

} // namespace harrowmere::program::fixtures
