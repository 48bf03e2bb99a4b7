#include "runtime/DocumentsDirectory.h"

#include "platform/core/AppHome.h"
#include "platform/core/ProcessState.h"

#include <filesystem>
#include <map>
#include <mutex>

namespace harrowmere {

const platform::Url& documentsDirectoryURL() {
    // One URL per home, kept for the run, so that a reference handed out stays valid while the
    // run's home changes (tests change it).
    struct UrlsByHome {
        std::mutex mutex;
        std::map<std::filesystem::path, platform::Url> byHome;
    };
    auto& urls = platform::ProcessState::current().member<UrlsByHome>();
    const auto documents = platform::AppHome::shared().documents();
    const std::lock_guard lock(urls.mutex);
    return urls.byHome.try_emplace(documents, platform::Url::fileUrl(documents)).first->second;
}

} // namespace harrowmere
