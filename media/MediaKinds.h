#pragma once

namespace platform {
class ClassRegistry;
}

namespace harrowmere {

// Registers the media screens and the direct video action under the item types that
// configurations use, and their layouts under the names they are loaded by.
void registerMediaKinds(platform::ClassRegistry& registry);

} // namespace harrowmere
