#pragma once

#include "platform/core/Object.h"
#include "platform/graphics/Image.h"
#include "platform/ui/views/DisplayChanges.h"

#include <memory>
#include <optional>
#include <string>

namespace platform::ui {

class View;

// One entry of a tab bar: a title over an icon, with another icon while it is selected.
class TabBarItem : public platform::Object {
public:
    TabBarItem() = default;
    TabBarItem(std::string title, std::optional<graphics::Image> image, int tag = 0)
        : title_(std::move(title)), image_(std::move(image)), tag_(tag) {}

    const std::string& title() const { return title_; }
    void setTitle(std::string title);
    const std::optional<graphics::Image>& image() const { return image_; }
    void setImage(std::optional<graphics::Image> image);
    // Unset: the image, tinted as selected.
    const std::optional<graphics::Image>& selectedImage() const { return selectedImage_; }
    void setSelectedImage(std::optional<graphics::Image> image);
    int tag() const { return tag_; }
    void setTag(int tag) {
        tag_ = tag;
        noteDisplayChange();
    }
    bool isEnabled() const { return enabled_; }
    void setEnabled(bool enabled) {
        enabled_ = enabled;
        noteDisplayChange();
    }

    // The bar showing the item, told to lay out again when the item changes.
    void setHostBar(std::weak_ptr<View> bar) {
        hostBar_ = std::move(bar);
        noteDisplayChange();
    }

private:
    void hostNeedsLayout() const;

    std::string title_;
    std::optional<graphics::Image> image_;
    std::optional<graphics::Image> selectedImage_;
    int tag_ = 0;
    bool enabled_ = true;
    std::weak_ptr<View> hostBar_;
};

} // namespace platform::ui
