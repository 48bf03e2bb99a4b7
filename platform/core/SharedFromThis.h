#pragma once

#include <concepts>
#include <memory>
#include <type_traits>

// An object's own shared and weak pointers, typed as the object's own class. A base class enables
// shared_from_this once for the whole hierarchy below it, so the pointer it hands out is typed as
// that base; a derived class that hands itself to a delegate or a callback needs it at its own
// type. The downcast is sound because it is to the type of the object given, never to a type the
// caller names.
namespace platform {

// A class that derives, publicly and once, from the std::enable_shared_from_this of itself or of
// one of its bases.
template <class T>
concept SharesFromThis = requires(T& object) {
    typename decltype(object.shared_from_this())::element_type;
    requires std::derived_from<std::remove_cv_t<T>,
                               std::enable_shared_from_this<std::remove_cv_t<
                                   typename decltype(object.shared_from_this())::element_type>>>;
};

// Throws std::bad_weak_ptr, as shared_from_this does, while no shared pointer owns the object (in
// its constructor, or when it was not made to be shared).
template <SharesFromThis T> std::shared_ptr<T> sharedFrom(T& object) {
    return std::static_pointer_cast<T>(object.shared_from_this());
}

template <SharesFromThis T> std::weak_ptr<T> weakFrom(T& object) {
    return sharedFrom(object);
}

} // namespace platform
