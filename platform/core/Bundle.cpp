#include "platform/core/Bundle.h"

#include "platform/core/FatalError.h"
#include "platform/core/InstallLayout.h"
#include "platform/core/Settings.h"

#include <string>

namespace platform {

namespace fs = std::filesystem;

namespace {

constexpr std::string_view downloadedAssetsName = "Downloaded Assets";

bool isPlainComponent(std::string_view name) {
    return !name.empty() && name != "." && name != ".." && name.find('/') == std::string_view::npos &&
           name.find('\0') == std::string_view::npos;
}

std::optional<std::string> fileName(std::string_view name, std::string_view type) {
    if (!isPlainComponent(name) || (!type.empty() && !isPlainComponent(type))) {
        return std::nullopt;
    }
    std::string result(name);
    if (!type.empty()) {
        result += '.';
        result += type;
    }
    return result;
}

bool isRegularFileInside(const fs::path& folder, const fs::path& path) {
    std::error_code error;
    const fs::path root = fs::canonical(folder, error);
    if (error) {
        return false;
    }
    const fs::path target = fs::canonical(path, error);
    if (error || !fs::is_regular_file(target, error)) {
        return false;
    }
    const fs::path relative = target.lexically_relative(root);
    return !relative.empty() && *relative.begin() != "..";
}

// A regular file named `name` in `folder`, also after following links: a link that leads out
// of the folder does not count.
std::optional<fs::path> regularFileInside(const fs::path& folder, std::string_view name,
                                          std::string_view type) {
    const std::optional<std::string> file = fileName(name, type);
    if (!file) {
        return std::nullopt;
    }
    if (!isRegularFileInside(folder, folder / *file)) {
        return std::nullopt;
    }
    return folder / *file;
}

bool isFolder(const fs::path& path) {
    std::error_code error;
    return fs::is_directory(path, error);
}

fs::path defaultResourcePath() {
    const fs::path executable = executableFolder().value_or(fs::path());
    const fs::path besideExecutable = executable / "resources";
    for (const fs::path& folder :
         {besideExecutable, installedBundleFolder(executable), fs::path(HARROWMERE_SOURCE_RESOURCES)}) {
        if (isFolder(folder)) {
            return folder;
        }
    }
    return besideExecutable;
}

} // namespace

Bundle Bundle::main() {
    if (std::optional<std::string> folder = Settings::shared().explicitValue(bundleSetting)) {
        return Bundle(std::move(*folder));
    }
    static const fs::path defaultPath = defaultResourcePath();
    return Bundle(defaultPath);
}

std::optional<fs::path> Bundle::pathForResource(std::string_view name, std::string_view type) const {
    const std::optional<std::string> file = fileName(name, type);
    if (!file) {
        return std::nullopt;
    }
    fs::path path = resourcePath_ / *file;
    std::error_code error;
    if (!fs::exists(path, error)) {
        return std::nullopt;
    }
    return path;
}

std::optional<fs::path> Bundle::configuredFile(std::string_view name, std::string_view type) const {
    return regularFileInside(resourcePath_, name, type);
}

bool Bundle::holdsFile(const fs::path& file) const {
    return isRegularFileInside(resourcePath_, file);
}

std::optional<fs::path> Bundle::downloadedAssetsFolder() const {
    std::optional<fs::path> folder = pathForResource(downloadedAssetsName);
    if (!folder || !isFolder(*folder)) {
        return std::nullopt;
    }
    return folder;
}

std::optional<fs::path> Bundle::downloadedAsset(std::string_view fileName) const {
    const std::optional<fs::path> folder = downloadedAssetsFolder();
    if (!folder) {
        return std::nullopt;
    }
    return regularFileInside(*folder, fileName, {});
}

fs::path Bundle::requireResource(std::string_view name, std::string_view type) const {
    std::optional<fs::path> path = pathForResource(name, type);
    if (!path) {
        std::string resource(name);
        if (!type.empty()) {
            resource += '.';
            resource += type;
        }
        fatalError("the bundle resource \"" + resource + "\" is missing from " + resourcePath_.string());
    }
    return std::move(*path);
}

} // namespace platform
