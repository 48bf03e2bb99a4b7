#include "platform/net/Reachability.h"

#include <ifaddrs.h>
#include <net/if.h>
#include <sys/socket.h>

namespace platform::net {

bool Reachability::isConnectedToNetwork() {
    const std::string forced = Settings::shared().value(overrideSetting);
    if (forced == "online") {
        return true;
    }
    if (forced == "offline") {
        return false;
    }
    ifaddrs* interfaces = nullptr;
    if (::getifaddrs(&interfaces) != 0) {
        return false;
    }
    const bool connected = hasUsableInterface(interfaces);
    ::freeifaddrs(interfaces);
    return connected;
}

bool Reachability::hasUsableInterface(const ifaddrs* interfaces) {
    constexpr unsigned int required = IFF_UP | IFF_RUNNING;
    for (const ifaddrs* entry = interfaces; entry != nullptr; entry = entry->ifa_next) {
        if ((entry->ifa_flags & required) != required || (entry->ifa_flags & IFF_LOOPBACK) != 0 ||
            entry->ifa_addr == nullptr) {
            continue;
        }
        const int family = entry->ifa_addr->sa_family;
        if (family == AF_INET || family == AF_INET6) {
            return true;
        }
    }
    return false;
}

} // namespace platform::net
