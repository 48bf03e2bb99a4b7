#pragma once

#include "platform/graphics/Color.h"
#include "platform/graphics/Image.h"
#include "platform/ui/views/Control.h"
#include "platform/ui/views/DisplayChanges.h"

#include <map>
#include <memory>
#include <optional>
#include <string>

namespace platform::ui {

class ImageView;
class Label;

// Custom buttons draw what they are given (white titles by default); system buttons draw their
// titles in the tint colour and dim them while pressed.
enum class ButtonType { Custom, System };
enum class ContentHorizontalAlignment { Center, Left, Right, Fill };
enum class ContentVerticalAlignment { Center, Top, Bottom, Fill };

// A control showing a title and an image, each chosen by the control's state: what was set for
// exactly the current state, else what was set for the normal state. The title label and image
// view are subviews made when first needed; the background image is stretched over the bounds.
class Button : public Control {
public:
    explicit Button(ButtonType type = ButtonType::Custom);
    explicit Button(const graphics::Rect& frame, ButtonType type = ButtonType::Custom);

    ButtonType buttonType() const { return type_; }

    // The value for exactly the state, else the normal state's. Any state value may hold a
    // value, application and reserved ones included; only the live state is shown.
    std::optional<std::string> title(ControlState state) const;
    void setTitle(std::optional<std::string> title, ControlState state);
    std::optional<graphics::Color> titleColor(ControlState state) const;
    void setTitleColor(std::optional<graphics::Color> color, ControlState state);
    std::optional<graphics::Image> image(ControlState state) const;
    void setImage(std::optional<graphics::Image> image, ControlState state);
    std::optional<graphics::Image> backgroundImage(ControlState state) const;
    void setBackgroundImage(std::optional<graphics::Image> image, ControlState state);

    std::optional<std::string> currentTitle() const { return title(state()); }
    graphics::Color currentTitleColor() const;
    std::optional<graphics::Image> currentImage() const { return image(state()); }
    std::optional<graphics::Image> currentBackgroundImage() const { return backgroundImage(state()); }

    // Made (and added) on first use; the title's font is the title label's.
    const std::shared_ptr<Label>& titleLabel();
    const std::shared_ptr<ImageView>& imageView();

    const graphics::EdgeInsets& contentEdgeInsets() const { return contentInsets_; }
    void setContentEdgeInsets(const graphics::EdgeInsets& insets);
    const graphics::EdgeInsets& titleEdgeInsets() const { return titleInsets_; }
    void setTitleEdgeInsets(const graphics::EdgeInsets& insets);
    const graphics::EdgeInsets& imageEdgeInsets() const { return imageInsets_; }
    void setImageEdgeInsets(const graphics::EdgeInsets& insets);
    ContentHorizontalAlignment contentHorizontalAlignment() const { return horizontalAlignment_; }
    void setContentHorizontalAlignment(ContentHorizontalAlignment alignment);
    ContentVerticalAlignment contentVerticalAlignment() const { return verticalAlignment_; }
    void setContentVerticalAlignment(ContentVerticalAlignment alignment);
    // Pressed custom buttons darken their image unless this is off.
    bool adjustsImageWhenHighlighted() const { return adjustsImageWhenHighlighted_; }
    void setAdjustsImageWhenHighlighted(bool adjusts) {
        adjustsImageWhenHighlighted_ = adjusts;
        noteDisplayChange();
    }

    void setEnabled(bool enabled) override;
    void setSelected(bool selected) override;
    void setHighlighted(bool highlighted) override;

    void layoutSubviews() override;
    graphics::Size sizeThatFits(graphics::Size size) const override;
    void draw(graphics::Canvas& canvas) const override;

private:
    template <class Value>
    static std::optional<Value> lookup(const std::map<ControlState, Value>& values, ControlState state);
    void contentChanged();
    graphics::Size titleSize() const;
    graphics::Size imageSize() const;

    ButtonType type_;
    std::map<ControlState, std::string> titles_;
    std::map<ControlState, graphics::Color> titleColors_;
    std::map<ControlState, graphics::Image> images_;
    std::map<ControlState, graphics::Image> backgroundImages_;
    std::shared_ptr<Label> titleLabel_;
    std::shared_ptr<ImageView> imageView_;
    graphics::EdgeInsets contentInsets_;
    graphics::EdgeInsets titleInsets_;
    graphics::EdgeInsets imageInsets_;
    ContentHorizontalAlignment horizontalAlignment_ = ContentHorizontalAlignment::Center;
    ContentVerticalAlignment verticalAlignment_ = ContentVerticalAlignment::Center;
    bool adjustsImageWhenHighlighted_ = true;
};

} // namespace platform::ui
