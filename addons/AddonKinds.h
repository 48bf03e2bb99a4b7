#pragma once

namespace platform {
class ClassRegistry;
}

namespace harrowmere {

// Registers the add-on workshop under the item types that configurations use, and its layouts.
void registerAddonKinds(platform::ClassRegistry& registry);

} // namespace harrowmere
