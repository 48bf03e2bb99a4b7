#include "foundation/ViewExtensions.h"

#include "platform/graphics/Canvas.h"
#include "platform/ui/application/Screen.h"
#include "platform/ui/controllers/LayoutRegistry.h"
#include "platform/ui/rendering/Renderer.h"
#include "platform/ui/views/Layer.h"

#include <string>

namespace harrowmere {

void performWithAction(const std::function<void(platform::ui::View&)>& action, platform::ui::View& view,
                       std::string_view text) {
    // A copy: the action may change the tree it is walking.
    const auto subviews = view.subviews();
    for (const auto& subview : subviews) {
        if (subview->description().find(text) != std::string::npos) {
            action(*subview);
        }
        performWithAction(action, *subview, text);
    }
}

std::optional<platform::graphics::Image> takeScreenshotOfView(const platform::ui::View& view,
                                                              const platform::ui::View& theView) {
    auto canvas =
        platform::graphics::Canvas::create(theView.frame().size, platform::ui::Screen::main().scale());
    if (!canvas) {
        return std::nullopt;
    }
    platform::ui::Renderer::drawInOwnCoordinates(view, *canvas);
    return std::move(*canvas).takeImage();
}

void roundWithCorners(platform::ui::View& view, platform::graphics::Corners corners) {
    constexpr double cornerRadius = 1.0;
    auto mask = std::make_shared<platform::ui::ShapeLayer>();
    mask->setFrame(view.bounds());
    mask->setPath(platform::graphics::Path::roundedRect(view.bounds(), cornerRadius, corners));
    view.layer().setMask(std::move(mask));
}

std::shared_ptr<platform::ui::View> getViewWithAClass(std::string_view nibName) {
    const auto objects = platform::ui::LayoutRegistry::shared().instantiateNib(std::string(nibName));
    if (objects.empty()) {
        return nullptr;
    }
    return std::dynamic_pointer_cast<platform::ui::View>(objects.front());
}

} // namespace harrowmere
