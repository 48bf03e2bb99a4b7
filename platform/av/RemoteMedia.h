#pragma once

#include "platform/core/Url.h"

#include <filesystem>
#include <string_view>

namespace platform::av {

// Whether the media behind `url` must be downloaded before it can be played: an http(s) address.
bool isRemoteMedia(const Url& url);

// A fresh file name in the home's temporary folder for a download, starting with `prefix`.
std::filesystem::path temporaryMediaDownloadPath(std::string_view prefix);

} // namespace platform::av
