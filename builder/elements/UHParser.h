#pragma once

#include "builder/elements/UltimateScreenHelper.h"

namespace harrowmere {

class VelkItem;

// The element parser of the second key set: a JSON list of element objects under "elements"
// ("elementsipad" on tablets) in the screen item, with plain keys ("text", "width", "image").
// Buttons carry no built-in action; they act through their action groups.
class UHParser : public UltimateScreenHelper {
public:
    // Nothing when the item has no such list of objects; the screen then keeps what it had.
    std::optional<ElementViews> parseElements(const VelkItem& item);

    std::shared_ptr<platform::ui::View> createUltimateLabel(const platform::Json& element,
                                                            const platform::graphics::Rect& frame) override;
    std::shared_ptr<platform::ui::View> createUltimateButton(const platform::Json& element,
                                                             const platform::graphics::Rect& frame) override;
    std::shared_ptr<platform::ui::View>
    createUltimateImageView(const platform::Json& element, const platform::graphics::Rect& frame) override;
    std::shared_ptr<platform::ui::View>
    createUltimateTextField(const platform::Json& element, const platform::graphics::Rect& frame) override;
    std::shared_ptr<platform::ui::View> createWebView(const platform::Json& element,
                                                      const platform::graphics::Rect& frame) override;
    std::shared_ptr<platform::ui::View> createFaceTimeView(const platform::Json& element,
                                                           const platform::graphics::Rect& frame) override;
    std::shared_ptr<platform::ui::View> create3DObject(const platform::Json& element,
                                                       const platform::graphics::Rect& frame) override;
    // Its frame is its own "frame" text in design units, scaled without truncation.
    std::shared_ptr<platform::ui::View> createCustomScreen(const platform::Json& element,
                                                           const platform::graphics::Rect& frame) override;

protected:
    std::optional<platform::graphics::Rect> elementFrameOf(const platform::Json& element) const override;
};

} // namespace harrowmere
