#pragma once

#include "foundation/GIFAnimatable.h"
#include "platform/ui/views/ImageView.h"

namespace harrowmere {

// The image view that velk_setImage may play an animated GIF on.
class GIFImageView : public platform::ui::ImageView, public GIFAnimatable {
public:
    using ImageView::ImageView;
};

} // namespace harrowmere
