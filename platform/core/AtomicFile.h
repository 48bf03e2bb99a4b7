#pragma once

#include "platform/core/Result.h"

#include <filesystem>
#include <optional>
#include <string_view>

namespace platform {

// Replaces the file at `path` with `contents` so that a crash at any moment leaves either
// the previous file or the new one, never part of either: the bytes go to "<path>.tmp",
// are flushed to the disk, and the temporary file is renamed over `path`. Nothing on
// success; on failure the previous file is untouched.
std::optional<Failure> writeFileAtomically(const std::filesystem::path& path, std::string_view contents);

} // namespace platform
