#pragma once

#include "platform/core/Object.h"

#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// Make-by-name: maps a class name (plain, or module-qualified such as "Harrowmere.X") to a
// factory. A name that was never registered makes nothing.
class ClassRegistry {
public:
    using Factory = std::function<std::shared_ptr<Object>()>;

    // The program's registry; tests may also use their own.
    static ClassRegistry& shared();

    // Registering a name again replaces its factory.
    void registerClass(std::string name, Factory factory);
    template <class T> void registerClass(std::string name) {
        registerClass(std::move(name), [] { return std::make_shared<T>(); });
    }

    std::shared_ptr<Object> make(std::string_view name) const;
    // The object made by `name` when it is a kind of T; nothing otherwise.
    template <class T> std::shared_ptr<T> makeKindOf(std::string_view name) const {
        return std::dynamic_pointer_cast<T>(make(name));
    }

    bool isRegistered(std::string_view name) const;
    // In name order.
    std::vector<std::string> names() const;

private:
    mutable std::mutex mutex_;
    std::map<std::string, Factory, std::less<>> factories_;
};

template <class T> bool isKindOf(const Object& object) {
    return dynamic_cast<const T*>(&object) != nullptr;
}

template <class T> bool isKindOf(const std::shared_ptr<const Object>& object) {
    return object != nullptr && isKindOf<T>(*object);
}

} // namespace platform
