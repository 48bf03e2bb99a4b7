/*
 * Finds lines in the text dump of a view tree, reading the nesting from leading spaces, and parses
 * rectangles out of them.
 */
#include "tests/app/program/DumpLines.h"

#include <cstdio>
#include <sstream>
#include <vector>

namespace harrowmere::program::fixtures {
namespace {

// A line of spaces only, or an empty one, gives npos and so counts as the deepest.
std::size_t indentationOf(const std::string& line) {
    return line.find_first_not_of(' ');
}

} // namespace

DumpedText lineShowing(const std::string& dump, const std::string& text) {
    std::istringstream lines(dump);
    // The lines above, each less indented than the one after it: the views the next line lies in.
    std::vector<std::string> enclosing;
    std::string line;
    while (std::getline(lines, line)) {
        // With indentations 2, 4 and 4, the third line removes the second and keeps the first as
        // its container.
        while (!enclosing.empty() && indentationOf(enclosing.back()) >= indentationOf(line)) {
            enclosing.pop_back();
        }
        if (line.find("\"" + text) != std::string::npos) {
            return {line, enclosing.empty() ? std::string() : enclosing.back()};
        }
        enclosing.push_back(line);
    }
    return {};
}

std::optional<platform::graphics::Rect> rectAfter(const std::string& line, const std::string& marker) {
    const auto at = line.find(marker);
    platform::graphics::Rect rect;
    // The marker is checked first, as npos is no usable offset, and all four numbers must parse.
    if (at == std::string::npos ||
        std::sscanf(line.c_str() + at + marker.size(), "(%lf,%lf %lfx%lf)", &rect.origin.x, &rect.origin.y,
                    &rect.size.width, &rect.size.height) != 4) {
        return std::nullopt;
    }
    return rect;
}

} // namespace harrowmere::program::fixtures
