#pragma once

#include "platform/ui/views/View.h"

#include <functional>

namespace platform::ui {

// The view of a container controller: its layout pass places the children's views and bars,
// which only the container knows how to do.
class ContainerView : public View {
public:
    using View::View;

    void setLayoutHandler(std::function<void()> handler) { layoutHandler_ = std::move(handler); }
    void layoutSubviews() override {
        if (layoutHandler_) {
            layoutHandler_();
        }
    }

private:
    std::function<void()> layoutHandler_;
};

} // namespace platform::ui
