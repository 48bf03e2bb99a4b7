#pragma once

namespace platform {
class ClassRegistry;
}

namespace harrowmere {

// Registers the menus, lists and information screens under the item types that
// configurations use.
void registerMenuKinds(platform::ClassRegistry& registry);

} // namespace harrowmere
