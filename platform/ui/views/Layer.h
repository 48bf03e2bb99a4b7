#pragma once

#include "platform/core/Object.h"
#include "platform/graphics/Canvas.h"
#include "platform/graphics/Color.h"
#include "platform/graphics/ContentMode.h"
#include "platform/graphics/Geometry.h"
#include "platform/graphics/Image.h"
#include "platform/graphics/Path.h"
#include "platform/ui/events/PropertyAnimation.h"
#include "platform/ui/events/RecordedTransition.h"
#include "platform/ui/views/DisplayChanges.h"

#include <memory>
#include <optional>
#include <vector>

namespace platform::ui {

// The drawn look of a view (every view has one, reachable as view.layer()) or a free-standing
// layer added as a sublayer or used as a mask. frame() places sublayers and masks in their
// superlayer's (or masked view's) bounds; a view's own layer mirrors the view's frame, which
// stays the one to set.
class Layer : public platform::Object, public std::enable_shared_from_this<Layer> {
public:
    Layer() = default;
    explicit Layer(const graphics::Rect& frame) : frame_(frame) {}

    const graphics::Rect& frame() const { return frame_; }
    void setFrame(const graphics::Rect& frame) {
        frame_ = frame;
        noteDisplayChange();
    }
    graphics::Rect bounds() const { return {{0, 0}, frame_.size}; }

    const std::optional<graphics::Color>& backgroundColor() const { return backgroundColor_; }
    void setBackgroundColor(std::optional<graphics::Color> color) {
        backgroundColor_ = color;
        noteDisplayChange();
    }
    double opacity() const { return opacity_; }
    void setOpacity(double opacity) {
        opacity_ = opacity;
        noteDisplayChange();
    }
    bool isHidden() const { return hidden_; }
    void setHidden(bool hidden) {
        hidden_ = hidden;
        noteDisplayChange();
    }
    bool masksToBounds() const { return masksToBounds_; }
    void setMasksToBounds(bool masks) {
        masksToBounds_ = masks;
        noteDisplayChange();
    }

    double cornerRadius() const { return cornerRadius_; }
    void setCornerRadius(double radius) {
        cornerRadius_ = radius;
        noteDisplayChange();
    }
    double borderWidth() const { return borderWidth_; }
    void setBorderWidth(double width) {
        borderWidth_ = width;
        noteDisplayChange();
    }
    const graphics::Color& borderColor() const { return borderColor_; }
    void setBorderColor(const graphics::Color& color) {
        borderColor_ = color;
        noteDisplayChange();
    }

    // No shadow is drawn while the opacity is 0, the platform's default.
    const std::optional<graphics::Color>& shadowColor() const { return shadowColor_; }
    void setShadowColor(std::optional<graphics::Color> color) {
        shadowColor_ = color;
        noteDisplayChange();
    }
    double shadowOpacity() const { return shadowOpacity_; }
    void setShadowOpacity(double opacity) {
        shadowOpacity_ = opacity;
        noteDisplayChange();
    }
    double shadowRadius() const { return shadowRadius_; }
    void setShadowRadius(double radius) {
        shadowRadius_ = radius;
        noteDisplayChange();
    }
    const graphics::Size& shadowOffset() const { return shadowOffset_; }
    void setShadowOffset(const graphics::Size& offset) {
        shadowOffset_ = offset;
        noteDisplayChange();
    }

    // A bitmap drawn in the bounds, placed by the contents mode (a view's content mode).
    const std::optional<graphics::Image>& contents() const { return contents_; }
    void setContents(std::optional<graphics::Image> image) {
        contents_ = std::move(image);
        noteDisplayChange();
    }
    graphics::ContentMode contentsMode() const { return contentsMode_; }
    void setContentsMode(graphics::ContentMode mode) {
        contentsMode_ = mode;
        noteDisplayChange();
    }

    // Only the mask's covered area (its alpha) of this layer stays visible.
    const std::shared_ptr<Layer>& mask() const { return mask_; }
    void setMask(std::shared_ptr<Layer> mask) {
        mask_ = std::move(mask);
        noteDisplayChange();
    }

    const std::vector<std::shared_ptr<Layer>>& sublayers() const { return sublayers_; }
    std::shared_ptr<Layer> superlayer() const { return superlayer_.lock(); }
    // Adding a layer that has another superlayer moves it; adding this layer or one of its
    // ancestors is ignored, since it would make a cycle.
    void addSublayer(const std::shared_ptr<Layer>& layer);
    void insertSublayer(const std::shared_ptr<Layer>& layer, std::size_t index);
    void removeFromSuperlayer();

    // Plays the transition when the layer next changes; it is recorded here, and counts as a
    // running animation of this layer for its duration.
    void addTransition(LayerTransition transition, std::string key);
    const std::vector<LayerTransition>& transitions() const { return transitions_; }
    // Plays the animation from now; one added under a key already in use replaces that one's
    // record.
    void addAnimation(PropertyAnimation animation, std::string key);
    const PropertyAnimation* animationForKey(const std::string& key) const;
    // Ends every running animation of this layer at once; their completions are told they did
    // not finish.
    void removeAllAnimations();
    bool hasAnimations() const;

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
    std::optional<graphics::Image> contents_;
    graphics::ContentMode contentsMode_ = graphics::ContentMode::scaleToFill;
    std::shared_ptr<Layer> mask_;
    std::vector<std::shared_ptr<Layer>> sublayers_;
    std::weak_ptr<Layer> superlayer_;
    std::vector<LayerTransition> transitions_;
    std::vector<PropertyAnimation> animations_;
};

// A layer that draws a path: filled, stroked or both. As a mask, its filled area is what shows.
class ShapeLayer : public Layer {
public:
    using Layer::Layer;

    const graphics::Path& path() const { return path_; }
    void setPath(graphics::Path path) {
        path_ = std::move(path);
        noteDisplayChange();
    }
    const std::optional<graphics::Color>& fillColor() const { return fillColor_; }
    void setFillColor(std::optional<graphics::Color> color) {
        fillColor_ = color;
        noteDisplayChange();
    }
    graphics::FillRule fillRule() const { return fillRule_; }
    void setFillRule(graphics::FillRule rule) {
        fillRule_ = rule;
        noteDisplayChange();
    }
    const std::optional<graphics::Color>& strokeColor() const { return strokeColor_; }
    void setStrokeColor(std::optional<graphics::Color> color) {
        strokeColor_ = color;
        noteDisplayChange();
    }
    double lineWidth() const { return lineWidth_; }
    void setLineWidth(double width) {
        lineWidth_ = width;
        noteDisplayChange();
    }

private:
    graphics::Path path_;
    std::optional<graphics::Color> fillColor_ = graphics::colors::black;
    graphics::FillRule fillRule_ = graphics::FillRule::nonZero;
    std::optional<graphics::Color> strokeColor_;
    double lineWidth_ = 1;
};

} // namespace platform::ui
