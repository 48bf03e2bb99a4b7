/*
 * Puts the objects decoded from UISubviews into the view tree or into leftOut_ as a reason,
 * keeping archive order, so the views that survive stay stacked as before.
 */
#include "builder/screens/ArchivedCanvas.h"

#include "platform/core/KeyedUnarchiver.h"

namespace harrowmere {

void ArchivedCanvas::decodeSubviews(platform::KeyedUnarchiver& unarchiver) {
    for (auto& decoded : unarchiver.decodeEachObject("UISubviews")) {
        if (!decoded) {
            leftOut_.push_back(decoded.error().message());
        } else if (auto decoration = std::dynamic_pointer_cast<platform::ui::View>(*decoded)) {
            addSubview(decoration);
        } else {
            leftOut_.push_back("An archived subview is not a view.");
        }
    }
}

} // namespace harrowmere
