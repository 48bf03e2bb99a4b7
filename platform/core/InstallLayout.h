#pragma once

#include <filesystem>
#include <optional>

namespace platform {

// The folder of the running executable; nothing when the system cannot say.
std::optional<std::filesystem::path> executableFolder();

// Where an installed program keeps its modules and its bundle: folders found from the
// executable's own, so that an installed tree runs wherever its prefix is.
std::filesystem::path installedModuleFolder(const std::filesystem::path& executableFolder);
std::filesystem::path installedBundleFolder(const std::filesystem::path& executableFolder);

} // namespace platform
