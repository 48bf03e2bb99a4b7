#pragma once

#include "platform/core/Settings.h"

struct ifaddrs;

namespace platform::net {

// Whether the machine has a network connection. The setting "network.reachability" forces
// the answer ("online" or "offline"; anything else leaves it to the machine's interfaces).
// It changes only what is answered here: requests, to loopback or elsewhere, still go out.
class Reachability {
public:
    static constexpr Setting overrideSetting{"network.reachability", ""};

    static bool isConnectedToNetwork();

    // True when one interface is up, running, not the loopback, and has an IPv4 or IPv6
    // address.
    static bool hasUsableInterface(const ifaddrs* interfaces);
};

} // namespace platform::net
