#pragma once

#include "platform/ui/views/View.h"

#include <memory>
#include <string_view>

namespace harrowmere {

// A view whose content comes from a shipped layout loaded with the view as owner: the layout's
// top-level view fills it at every size.
class NibBackedView : public platform::ui::View {
public:
    // The layout's top-level view.
    std::shared_ptr<platform::ui::View> view;

    // A new view of that class with a zero frame and its layout loaded by its xibSetup.
    template <class Panel> static std::shared_ptr<Panel> made() {
        auto panel = std::make_shared<Panel>();
        panel->xibSetup();
        return panel;
    }

    void layoutSubviews() override;

protected:
    void loadLayout(std::string_view nibName);
};

} // namespace harrowmere
