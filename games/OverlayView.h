#pragma once

#include "platform/ui/views/Label.h"
#include "platform/ui/views/View.h"

#include <memory>
#include <optional>

namespace harrowmere {

enum class OverlayMode { overlayLeft, overlayRight };

// The tint over a swipe card: blue with TRUTH for a drag to the left, red with DARE to the
// right.
class OverlayView : public platform::ui::View {
public:
    explicit OverlayView(const platform::graphics::Rect& frame = {});

    std::shared_ptr<platform::ui::Label> label = std::make_shared<platform::ui::Label>();

    const std::optional<OverlayMode>& overlayMode() const { return overlayMode_; }
    // Recolours and relabels the overlay.
    void setOverlayMode(OverlayMode mode);

    void layoutSubviews() override;

private:
    std::optional<OverlayMode> overlayMode_;
};

} // namespace harrowmere
