#pragma once

#include "platform/core/FatalError.h"
#include "platform/ui/controllers/LayoutRegistry.h"
#include "platform/ui/views/View.h"

#include <memory>
#include <string>
#include <string_view>

namespace harrowmere {

// An outlet that a shipped layout connects. Using one that the layout left unconnected is a
// fault of the application's resources and stops the program, naming it.
template <class T> std::shared_ptr<T> connected(const std::weak_ptr<T>& outlet, std::string_view name) {
    auto object = outlet.lock();
    if (!object) {
        platform::fatalError("the layout did not connect the outlet " + std::string(name));
    }
    return object;
}

// The owner that a layout was instantiated for, which must be of the layout's own class.
template <class Owner, class Object>
std::shared_ptr<Owner> layoutOwner(const std::shared_ptr<Object>& owner, std::string_view layoutName) {
    auto typed = std::dynamic_pointer_cast<Owner>(owner);
    if (!typed) {
        platform::fatalError("the layout " + std::string(layoutName) +
                             " was loaded for an owner of another class");
    }
    return typed;
}

// The first top-level object of a shipped layout, which must be a T, with `owner`'s outlets
// connected.
template <class T = platform::ui::View>
std::shared_ptr<T> firstViewOfNib(std::string_view nibName,
                                  const std::shared_ptr<platform::Object>& owner = nullptr) {
    const auto objects = platform::ui::LayoutRegistry::shared().instantiateNib(std::string(nibName), owner);
    auto view = objects.empty() ? nullptr : std::dynamic_pointer_cast<T>(objects.front());
    if (!view) {
        platform::fatalError("the layout " + std::string(nibName) + " does not start with the view it must");
    }
    return view;
}

} // namespace harrowmere
