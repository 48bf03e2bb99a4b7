#pragma once

namespace platform {
class ClassRegistry;
}

namespace harrowmere {

// Registers the free-form screen and the action-driven home screen under their item types.
void registerBuilderKinds(platform::ClassRegistry& registry);

} // namespace harrowmere
