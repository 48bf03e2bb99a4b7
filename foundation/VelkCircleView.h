#pragma once

#include "platform/ui/views/ImageView.h"
#include "platform/ui/views/View.h"

namespace harrowmere {

// Views that keep their layer's corner radius at half their height: square ones are circles.
class VelkCircleView : public platform::ui::View {
public:
    using View::View;
    void layoutSubviews() override;
};

class VelkCircleImageView : public platform::ui::ImageView {
public:
    using ImageView::ImageView;
    void layoutSubviews() override;
};

} // namespace harrowmere
