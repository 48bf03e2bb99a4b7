#pragma once

#include "platform/core/Result.h"

#include <filesystem>

namespace platform::web {

// Where the engine keeps cookies, caches and local storage: the home's Library/WebKit/, held by
// a lock of this process's own. A second run that finds it locked takes a private folder for
// itself (gone when it ends) and says so in one console line.
struct WebDataFolder {
    std::filesystem::path data;
    std::filesystem::path caches;

    static Result<WebDataFolder> claim();
};

} // namespace platform::web
