#pragma once

#include <string>

namespace platform {

// Common base of every reference type: items, controllers, views, managers.
class Object {
public:
    virtual ~Object() = default;

    // The class name without namespaces, e.g. "VelkItem"; from the dynamic type by default.
    virtual std::string className() const;

    // "<ClassName: 0x…>"; views add their frame. Used by the console error line.
    virtual std::string description() const;
};

} // namespace platform
