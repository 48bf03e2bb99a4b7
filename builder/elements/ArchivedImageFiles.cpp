#include "builder/elements/ArchivedImageFiles.h"

#include "platform/core/AppHome.h"
#include "platform/core/PercentEncoding.h"

#include <system_error>

namespace harrowmere {
namespace {

constexpr std::string_view fileNamePrefix = "kUltimateHomeScreenDefaultImageKey";

} // namespace

std::filesystem::path archivedImageFile(std::string_view key) {
    // Letters, digits and "-_." stay readable; "/" and every other byte become escapes, and a
    // name that starts with the prefix can never be "." or "..".
    const auto safeKey =
        platform::percentEncodedBytes(key, platform::AllowedCharacters::alphanumericsAnd("-_."));
    const auto container = platform::AppHome::shared().appGroupContainer(
        platform::Settings::shared().value(appGroupContainerSetting));
    return container / (std::string(fileNamePrefix) + safeKey);
}

std::optional<std::filesystem::path> archivedImageFileIfAny(std::string_view key) {
    auto file = archivedImageFile(key);
    std::error_code error;
    if (!std::filesystem::is_regular_file(file, error)) {
        return std::nullopt;
    }
    return file;
}

std::optional<platform::Url> archivedImageURL(std::string_view key) {
    const auto file = archivedImageFileIfAny(key);
    return file ? std::optional(platform::Url::fileUrl(*file)) : std::nullopt;
}

} // namespace harrowmere
