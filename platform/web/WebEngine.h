#pragma once

#include <string>

namespace platform::web {

// The X display the engine draws with in a window run: the program's own. Unset, the engine
// starts a private X server of its own when the first web view is made. Main thread, before
// the first web view.
void setWebEngineDisplay(std::string display);

} // namespace platform::web
