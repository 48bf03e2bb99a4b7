#pragma once

namespace platform {
class ClassRegistry;
}
namespace platform::ui {
class LayoutRegistry;
}

namespace harrowmere {

// Registers the classified-listing screens under the item types that configurations use, and
// their layouts in the shared layout registry.
void registerClassifiedKinds(platform::ClassRegistry& registry);

// The layouts the classified-listing screens load by name.
void registerClassifiedLayouts(platform::ui::LayoutRegistry& registry);

} // namespace harrowmere
