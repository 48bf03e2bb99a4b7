#pragma once

#include "platform/graphics/Geometry.h"
#include "platform/ui/views/View.h"

#include <memory>
#include <utility>
#include <vector>

namespace harrowmere {

// The games' layouts keep their look at every size: each placed subview takes a fixed share of
// this view's bounds (x and width as fractions of the width, y and height of the height), set
// again by every layout pass. Subviews that are not placed keep their own frames, or the frames
// their constraints give them.
class ProportionalView : public platform::ui::View {
public:
    using View::View;

    // Adds the view as a subview and keeps its place.
    void place(const std::shared_ptr<platform::ui::View>& view, const platform::graphics::Rect& fractions);

    void layoutSubviews() override;

private:
    std::vector<std::pair<std::weak_ptr<platform::ui::View>, platform::graphics::Rect>> places_;
};

} // namespace harrowmere
