#pragma once

namespace platform {
class ClassRegistry;
}

namespace harrowmere {

// Registers the party games under the item types that configurations use, and their layouts
// under the names the games load them by.
void registerGameKinds(platform::ClassRegistry& registry);

} // namespace harrowmere
