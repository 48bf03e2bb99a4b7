#pragma once

namespace platform {
class ClassRegistry;
}
namespace platform::ui {
class LayoutRegistry;
}

namespace harrowmere {

// Registers the place screens under the item types that configurations use, and their
// layouts in the shared layout registry.
void registerPlaceKinds(platform::ClassRegistry& registry);

// The layouts the place screens load by name.
void registerPlaceLayouts(platform::ui::LayoutRegistry& registry);

} // namespace harrowmere
