#pragma once

#include "platform/core/Result.h"

#include <filesystem>
#include <string_view>

namespace platform {

// Replaces the file at `path` with `contents` so that a crash at any moment leaves either
// the previous file or the new one, never part of either: the bytes go to a temporary file
// beside it whose name no other write uses, are flushed to the disk, and the temporary file is
// renamed over `path`. Writers racing on one path each replace it whole; the last rename
// wins. Nothing on success; on failure the previous file is untouched.
Result<void> writeFileAtomically(const std::filesystem::path& path, std::string_view contents);

// The same without waiting for the disk: every reader still sees the previous file or the new
// one whole, but after a crash of the system the file may be the previous one or empty. For a
// cache that checks what it reads back, where two flushes a store cost more than losing the
// last answers.
Result<void> writeFileAtomicallyUnflushed(const std::filesystem::path& path, std::string_view contents);

} // namespace platform
