#pragma once

#include "platform/core/Object.h"
#include "platform/graphics/Color.h"
#include "platform/graphics/Geometry.h"

#include <memory>
#include <optional>
#include <vector>

namespace platform::ui {

// The drawn look of a view (every view has one, reachable as view.layer()) or a free-standing
// layer added as a sublayer or used as a mask. A view's own layer takes its geometry from the
// view; frame() places sublayers and masks in their superlayer's (or masked view's) bounds.
class Layer : public platform::Object, public std::enable_shared_from_this<Layer> {
public:
    Layer() = default;
    explicit Layer(const graphics::Rect& frame) : frame_(frame) {}

    const graphics::Rect& frame() const { return frame_; }
    void setFrame(const graphics::Rect& frame) { frame_ = frame; }
    graphics::Rect bounds() const { return {{0, 0}, frame_.size}; }

    const std::optional<graphics::Color>& backgroundColor() const { return backgroundColor_; }
    void setBackgroundColor(std::optional<graphics::Color> color) { backgroundColor_ = color; }
    double opacity() const { return opacity_; }
    void setOpacity(double opacity) { opacity_ = opacity; }
    bool isHidden() const { return hidden_; }
    void setHidden(bool hidden) { hidden_ = hidden; }
    bool masksToBounds() const { return masksToBounds_; }
    void setMasksToBounds(bool masks) { masksToBounds_ = masks; }

    double cornerRadius() const { return cornerRadius_; }
    void setCornerRadius(double radius) { cornerRadius_ = radius; }
    double borderWidth() const { return borderWidth_; }
    void setBorderWidth(double width) { borderWidth_ = width; }
    const graphics::Color& borderColor() const { return borderColor_; }
    void setBorderColor(const graphics::Color& color) { borderColor_ = color; }

    // No shadow is drawn while the opacity is 0, the platform's default.
    const std::optional<graphics::Color>& shadowColor() const { return shadowColor_; }
    void setShadowColor(std::optional<graphics::Color> color) { shadowColor_ = color; }
    double shadowOpacity() const { return shadowOpacity_; }
    void setShadowOpacity(double opacity) { shadowOpacity_ = opacity; }
    double shadowRadius() const { return shadowRadius_; }
    void setShadowRadius(double radius) { shadowRadius_ = radius; }
    const graphics::Size& shadowOffset() const { return shadowOffset_; }
    void setShadowOffset(const graphics::Size& offset) { shadowOffset_ = offset; }

    // Only the mask's covered area (its alpha) of this layer stays visible.
    const std::shared_ptr<Layer>& mask() const { return mask_; }
    void setMask(std::shared_ptr<Layer> mask) { mask_ = std::move(mask); }

    const std::vector<std::shared_ptr<Layer>>& sublayers() const { return sublayers_; }
    std::shared_ptr<Layer> superlayer() const { return superlayer_.lock(); }
    // Adding a layer that has another superlayer moves it; adding this layer or one of its
    // ancestors is ignored, since it would make a cycle.
    void addSublayer(const std::shared_ptr<Layer>& layer);
    void insertSublayer(const std::shared_ptr<Layer>& layer, std::size_t index);
    void removeFromSuperlayer();

private:
    bool isSelfOrAncestor(const Layer* layer) const;

    graphics::Rect frame_;
    std::optional<graphics::Color> backgroundColor_;
    double opacity_ = 1;
    bool hidden_ = false;
    bool masksToBounds_ = false;
    double cornerRadius_ = 0;
    double borderWidth_ = 0;
    graphics::Color borderColor_ = graphics::colors::black;
    std::optional<graphics::Color> shadowColor_ = graphics::colors::black;
    double shadowOpacity_ = 0;
    double shadowRadius_ = 3;
    graphics::Size shadowOffset_{0, -3};
    std::shared_ptr<Layer> mask_;
    std::vector<std::shared_ptr<Layer>> sublayers_;
    std::weak_ptr<Layer> superlayer_;
};

} // namespace platform::ui
