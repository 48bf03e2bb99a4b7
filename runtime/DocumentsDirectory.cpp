#include "runtime/DocumentsDirectory.h"

#include "platform/core/AppHome.h"

#include <filesystem>
#include <map>
#include <mutex>

namespace harrowmere {

const platform::Url& documentsDirectoryURL() {
    // One URL per home, kept for the process, so that a reference handed out stays valid; the
    // program has one home, tests give each case its own.
    static std::mutex mutex;
    static std::map<std::filesystem::path, platform::Url> byHome;
    const auto documents = platform::AppHome::shared().documents();
    const std::lock_guard lock(mutex);
    return byHome.try_emplace(documents, platform::Url::fileUrl(documents)).first->second;
}

} // namespace harrowmere
