#pragma once

#include "platform/web/WebEngineModule.h"

namespace platform::web {

// The engine of this process, started by the first web view that asks: its module loaded, GLib's
// main context run by the main loop, a display, the sandbox where the machine allows it, and the
// web data folder. Nothing, after one console line, when any of that fails; web views then show
// their pages as text. Main thread only.
WebEngineModule* sharedWebEngine();

} // namespace platform::web
