#pragma once

#include <compare>

namespace platform::ui {

// A row of a section of a table (or an item of a component of a picker).
struct IndexPath {
    int section = 0;
    int row = 0;

    friend auto operator<=>(const IndexPath&, const IndexPath&) = default;
};

} // namespace platform::ui
