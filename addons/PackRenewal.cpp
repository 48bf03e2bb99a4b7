#include "addons/PackRenewal.h"

#include "addons/ManifestManager.h"

namespace harrowmere {

void PackRenewal::renew(const platform::Url& folder) {
    ManifestManager::renamePackInFolder(folder);
    if (const auto failure = ManifestManager::refreshIdentifiersInFolder(folder)) {
        reasons_.push_back(folder.lastPathComponent() + ": " + failure->message);
    } else {
        renewedAny_ = true;
    }
}

std::string PackRenewal::reasons() const {
    std::string joined;
    for (const auto& reason : reasons_) {
        joined += (joined.empty() ? "" : "; ") + reason;
    }
    return joined;
}

} // namespace harrowmere
