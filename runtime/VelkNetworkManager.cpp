#include "runtime/VelkNetworkManager.h"

#include "platform/net/Reachability.h"

namespace harrowmere {

bool VelkNetworkManager::isConnectedToNetwork() {
    return platform::net::Reachability::isConnectedToNetwork();
}

} // namespace harrowmere
