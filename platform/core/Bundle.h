#pragma once

#include "platform/core/Settings.h"

#include <filesystem>
#include <optional>
#include <string_view>

namespace platform {

// The bundle's folder; empty means the one found beside the executable or in the source tree.
inline constexpr Setting bundleSetting{"bundle", ""};

// The application bundle: the folder of resources that the program ships (data lists,
// layouts, images, scenes, "Downloaded Assets/").
class Bundle {
public:
    // The folder of the "bundle" setting (--bundle, HARROWMERE_BUNDLE); else "resources/"
    // beside the executable; else the bundle of the installed tree the executable is in; else,
    // for test programs and runs from the build folder, the "resources/" folder of the source
    // tree this was built from.
    static Bundle main();

    explicit Bundle(std::filesystem::path resourcePath) : resourcePath_(std::move(resourcePath)) {}

    const std::filesystem::path& resourcePath() const { return resourcePath_; }

    // The file or folder "<name>.<type>" ("<name>" when `type` is empty) at the top of the
    // bundle; nothing when it is missing or when the name is not one plain path component.
    std::optional<std::filesystem::path> pathForResource(std::string_view name,
                                                         std::string_view type = {}) const;

    // For names that come from a configuration: only a regular file that is inside the
    // bundle once links are followed. Names with a "/", "." and ".." never resolve.
    std::optional<std::filesystem::path> configuredFile(std::string_view name,
                                                        std::string_view type = {}) const;

    // Whether `file` (a path from outside, a configuration's file address) is a regular file
    // inside the bundle once links are followed.
    bool holdsFile(const std::filesystem::path& file) const;

    // The "Downloaded Assets" folder, when the bundle has one.
    std::optional<std::filesystem::path> downloadedAssetsFolder() const;
    // A file of that folder by the name of a configuration-host file, with the same rule as
    // configuredFile.
    std::optional<std::filesystem::path> downloadedAsset(std::string_view fileName) const;

    // For resources that the program itself must ship: the path, or a fatal error that names
    // the missing resource.
    std::filesystem::path requireResource(std::string_view name, std::string_view type = {}) const;

private:
    std::filesystem::path resourcePath_;
};

} // namespace platform
