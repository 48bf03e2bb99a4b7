#include "games/ProportionalView.h"

namespace harrowmere {

void ProportionalView::place(const std::shared_ptr<platform::ui::View>& view,
                             const platform::graphics::Rect& fractions) {
    addSubview(view);
    places_.emplace_back(view, fractions);
    setNeedsLayout();
}

void ProportionalView::layoutSubviews() {
    const double width = bounds().width();
    const double height = bounds().height();
    for (const auto& [placed, fractions] : places_) {
        if (const auto view = placed.lock()) {
            view->setFrame({fractions.origin.x * width, fractions.origin.y * height,
                            fractions.width() * width, fractions.height() * height});
        }
    }
}

} // namespace harrowmere
