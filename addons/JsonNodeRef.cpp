/*
 * Walks a stored path from a weakly held root at each use, and lets a slot replace a value there
 * without owning the tree.
 */
#include "addons/JsonNodeRef.h"

namespace harrowmere {

EditableJson* JsonNodeRef::resolve() const {
    const auto tree = root.lock();
    // The test has to come first, because operator[] with a path would create a missing member
    // instead of reporting it.
    if (tree == nullptr || !tree->contains(path)) {
        return nullptr;
    }
    return &(*tree)[path];
}

JsonNodeRef JsonNodeRef::member(const std::string& key) const {
    return {root, path / key};
}

JsonNodeRef JsonNodeRef::element(std::size_t index) const {
    return {root, path / index};
}

void JsonSlot::write(EditableJson value) const {
    auto* holder = container.resolve();
    if (holder == nullptr) {
        return;
    }
    // An index at or past the end is dropped, since operator[] would grow the array with nulls.
    if (holder->is_object()) {
        (*holder)[key] = std::move(value);
    } else if (holder->is_array() && index < holder->size()) {
        (*holder)[index] = std::move(value);
    }
}

JsonNodeRef JsonSlot::node() const {
    auto* holder = container.resolve();
    return holder != nullptr && holder->is_object() ? container.member(key) : container.element(index);
}

} // namespace harrowmere
