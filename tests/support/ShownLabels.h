#pragma once

#include <string_view>

namespace platform::ui {
class View;
}

namespace testsupport {

// Whether a label in the tree under `root`, neither it nor an ancestor up to `root` hidden,
// shows exactly the text.
bool showsLabel(const platform::ui::View& root, std::string_view text);

} // namespace testsupport
