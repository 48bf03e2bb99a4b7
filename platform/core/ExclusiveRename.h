#pragma once

#include "platform/core/Result.h"

#include <filesystem>

namespace platform {

// Moves the file at `from` to `to` unless something is already at `to`, in one step that no
// other process can come between: two processes placing files never take one name, and
// neither replaces the other's. True when moved, false when `to` was taken (`from` stays).
// Both must be on one file system.
Result<bool> renameUnlessTaken(const std::filesystem::path& from, const std::filesystem::path& to);

} // namespace platform
