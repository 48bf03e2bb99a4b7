#pragma once

namespace platform {
class ClassRegistry;
}

namespace harrowmere {

// Registers the runtime's own action classes under their item types: "Quor_refreshApp",
// "VelkRandomScreen", "VelkWeatherScreen", "VelkStoreReview" and "Dax_AlertView".
void registerRuntimeActions(platform::ClassRegistry& registry);

} // namespace harrowmere
