#include "platform/core/InstallLayout.h"

#include "platform/core/InstallLayout.generated.h"

#include <system_error>

namespace platform {

namespace fs = std::filesystem;

std::optional<fs::path> executableFolder() {
    std::error_code error;
    const fs::path executable = fs::read_symlink("/proc/self/exe", error);
    if (error) {
        return std::nullopt;
    }
    return executable.parent_path();
}

fs::path installedModuleFolder(const fs::path& executableFolder) {
    return (executableFolder / HARROWMERE_INSTALLED_MODULE_FOLDER).lexically_normal();
}

fs::path installedBundleFolder(const fs::path& executableFolder) {
    return (executableFolder / HARROWMERE_INSTALLED_BUNDLE_FOLDER).lexically_normal();
}

} // namespace platform
