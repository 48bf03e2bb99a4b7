#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace platform {

// The whole of the regular file at `path`, byte for byte; nothing when it is missing, is
// not a regular file, or cannot be read.
std::optional<std::string> readFileContents(const std::filesystem::path& path);

} // namespace platform
