#pragma once

#include "addons/EditableJson.h"

#include <memory>
#include <string>

namespace harrowmere {

// A place in the open JSON tree that screens and rows keep without owning it: found again from
// the root at every use, so that a container the tree no longer holds, or a tree that was
// replaced, reads as gone instead of pointing into freed memory.
struct JsonNodeRef {
    std::weak_ptr<EditableJson> root;
    EditableJson::json_pointer path;

    // The value at the place; nothing when the tree or the place is gone.
    EditableJson* resolve() const;
    JsonNodeRef member(const std::string& key) const;
    JsonNodeRef element(std::size_t index) const;
};

// Where a row writes its value: a member of an object, or an element of an array.
struct JsonSlot {
    JsonNodeRef container;
    std::string key;
    std::size_t index = 0;

    // Replaces the value in the slot; nothing happens when the container is gone or the
    // element no longer exists.
    void write(EditableJson value) const;
    JsonNodeRef node() const;
};

} // namespace harrowmere
