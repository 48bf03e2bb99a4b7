#pragma once

#include "platform/core/Result.h"

#include <filesystem>

namespace platform::web {

// A folder of this run's own (mode 0700) for what must not be shared (an X server's
// authorisation), under $XDG_RUNTIME_DIR when set, else the temporary folder; made on the first
// call and removed when the process exits normally.
Result<std::filesystem::path> privateRuntimeFolder();

} // namespace platform::web
