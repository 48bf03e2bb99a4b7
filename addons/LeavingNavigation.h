#pragma once

namespace platform::ui {
class ViewController;
}

namespace harrowmere {

// Whether the controller is being taken off its navigation stack (going back), as asked while it
// disappears; a controller merely covered by another stays on the stack.
bool isLeavingItsNavigationStack(const platform::ui::ViewController& controller);

} // namespace harrowmere
