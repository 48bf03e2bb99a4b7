#pragma once

#include "platform/ui/views/View.h"

#include <memory>
#include <type_traits>

namespace platform::ui {

// A weak handle to a view at its own class, for work scheduled on the run loop that must do
// nothing once the view has gone.
template <class ViewClass> std::weak_ptr<ViewClass> weakView(ViewClass& view) {
    static_assert(std::is_base_of_v<View, ViewClass>);
    return std::static_pointer_cast<ViewClass>(view.shared_from_this());
}

} // namespace platform::ui
