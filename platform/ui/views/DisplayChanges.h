#pragma once

#include <cstdint>

namespace platform::ui {

// What any view tree draws changes only through a setter of a view, its layer or an item a bar
// shows, a change to a tree, or a view's own animation step; each of those counts here, so that
// a window on the desktop redraws only when the count has moved since its last frame.
void noteDisplayChange();
std::uint64_t displayChangeCount();

} // namespace platform::ui
