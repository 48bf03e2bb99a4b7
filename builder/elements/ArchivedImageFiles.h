#pragma once

#include "platform/core/Settings.h"
#include "platform/core/Url.h"

#include <filesystem>
#include <optional>
#include <string_view>

namespace harrowmere {

// The app group whose container holds the pictures chosen for image variables.
inline constexpr platform::Setting appGroupContainerSetting{"app-group.container",
                                                            "vevud.udo.vozoru.radazever"};

// Where the picture of an image variable lives: the app group's container, the file named by
// the prefix "kUltimateHomeScreenDefaultImageKey" and the key. The key is encoded so that no
// key can name a file outside the container (the empty key names the prefix alone).
std::filesystem::path archivedImageFile(std::string_view key);

// The file, or its URL, when the file exists.
std::optional<std::filesystem::path> archivedImageFileIfAny(std::string_view key);
std::optional<platform::Url> archivedImageURL(std::string_view key);

} // namespace harrowmere
