#pragma once

namespace harrowmere {

class VelkNetworkManager {
public:
    // Whether the device has a network connection (the no-connection banner, the app list).
    static bool isConnectedToNetwork();
};

} // namespace harrowmere
