#include "platform/ui/PopoverPresentation.h"

#include "platform/ui/View.h"

namespace platform::ui {

std::optional<graphics::Rect> PopoverPresentation::anchorInWindow() const {
    const auto view = sourceView.lock();
    if (!view) {
        return std::nullopt;
    }
    return view->convertRectTo(sourceRect, nullptr);
}

} // namespace platform::ui
