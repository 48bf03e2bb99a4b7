#include "games/NibBackedView.h"

#include "games/LayoutLoading.h"

namespace harrowmere {

void NibBackedView::loadLayout(std::string_view nibName) {
    view = firstViewOfNib(nibName, shared_from_this());
    view->setFrame(bounds());
    addSubview(view);
}

void NibBackedView::layoutSubviews() {
    if (view) {
        view->setFrame(bounds());
    }
}

} // namespace harrowmere
