/*
 * Renames each folder's pack, then refreshes its identifiers, and collects the outcome. Only the
 * refresh decides between success and a recorded reason, since the rename reports nothing back.
 */
#include "addons/PackRenewal.h"

#include "addons/ManifestManager.h"

namespace harrowmere {

void PackRenewal::renew(const platform::Url& folder) {
    ManifestManager::renamePackInFolder(folder);
    if (const auto refreshed = ManifestManager::refreshIdentifiersInFolder(folder); !refreshed) {
        reasons_.push_back(folder.lastPathComponent() + ": " + refreshed.error().message());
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
