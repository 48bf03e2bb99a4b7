#include "foundation/VelkCircleView.h"

namespace harrowmere {

void VelkCircleView::layoutSubviews() {
    View::layoutSubviews();
    layer().setCornerRadius(frame().size.height / 2);
}

void VelkCircleImageView::layoutSubviews() {
    ImageView::layoutSubviews();
    layer().setCornerRadius(frame().size.height / 2);
}

} // namespace harrowmere
